/*
 * The frame tick drives the timer, and its elapse is what opens the gate and fires a waiting
 * press. Intialize has to run first: without a timer DisableShot still closes the gate, but
 * nothing times its reopening.
 */
#include "game/weapons/WeaponPendingShotController.h"

#include "engine/runtime/Time.h"

namespace Vexmoor::Weapons {

void WeaponPendingShotController::SetWaitTime(float time)
{
    m_waitTime = time;
    if (m_timer) m_timer->duration = time;
}

void WeaponPendingShotController::Intialize()
{
    // A wait set before this call reaches the timer through m_waitTime; later changes go to it
    // directly.
    m_timer = std::make_unique<Timer>(m_waitTime, false, nullptr);
    m_timer->OnElapsed.Add(this, &WeaponPendingShotController::OnShotEnableTimer);
}

void WeaponPendingShotController::DisableShot()
{
    m_isShotEnable = false;
    if (m_timer && !m_timer->IsActive()) m_timer->Start();
}

void WeaponPendingShotController::ForceEnabledShoot()
{
    m_isShotEnable = true;
    m_isPendingShot = false;
    if (m_timer) m_timer->Stop();
}

void WeaponPendingShotController::OnShotEnableTimer()
{
    const bool pending = m_isPendingShot;
    m_isShotEnable = true;
    if (pending) OnShoot.Invoke();
    m_isPendingShot = false;
}

void WeaponPendingShotController::OnFrame()
{
    if (m_timer) m_timer->Update(engine::Time::deltaTime());
}

} // namespace Vexmoor::Weapons
