/*
 * Counts shots and blocks the shot animation after a run of quick ones. A one-shot timer,
 * restarted by each shot, calls ResetCounter when it elapses.
 */
#include "game/weapons/animations/DesertEagleAnimator.h"

#include "engine/runtime/Time.h"
#include "game/level/Game.h"

namespace Vexmoor::Weapons::Animations {

DesertEagleAnimator::DesertEagleAnimator()
{
    m_resetTimer.duration = RESET_TIME;
    m_resetTimer.autoReset = false;
    m_resetTimer.OnElapsed.Add(this, &DesertEagleAnimator::ResetCounter);
}

void DesertEagleAnimator::Shoot()
{
    m_resetTimer.Start();
    if (m_animator) m_animator->SetInteger(ID_SHOT_COUNTER, m_shotCounter);
    SemiAutoGunRelodableAnimator::Shoot();
    ++m_shotCounter;
    // The fourth shot raises the count from 3 to 4, above FREE_SHOTS, so the bool is set after
    // that shot's base call.
    if (m_shotCounter > FREE_SHOTS && m_animator) m_animator->SetBool(ID_BLOCK_SHOT_ANIMATION, true);
}

void DesertEagleAnimator::Rise()
{
    ResetCounter();
    SemiAutoGunRelodableAnimator::Rise();
}

void DesertEagleAnimator::ResetCounter()
{
    m_shotCounter = 0;
    if (!m_animator) return;
    m_animator->SetInteger(ID_SHOT_COUNTER, 0);
    m_animator->SetBool(ID_BLOCK_SHOT_ANIMATION, false);
}

void DesertEagleAnimator::OnFrame()
{
    SemiAutoGunRelodableAnimator::OnFrame();
    // Time outside play does not count towards the pause.
    if (Game::IsPlaying()) m_resetTimer.Update(engine::Time::deltaTime());
}

} // namespace Vexmoor::Weapons::Animations
