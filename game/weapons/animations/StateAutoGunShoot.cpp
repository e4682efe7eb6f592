/*
 * Fires the gun from the progress of its looping animation. Entering the state resets the loop
 * record, and each update compares the current loop with it.
 */
#include "game/weapons/animations/StateAutoGunShoot.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/FieldVisitor.h"
#include "game/weapons/Gun.h"

namespace Vexmoor::Weapons::Animations {

void StateAutoGunShoot::OnStateEnter(engine::Animator& /*animator*/,
                                     const engine::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/)
{
    m_firedCicle = 0;
}

void StateAutoGunShoot::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                      int /*layerIndex*/)
{
    const float time = stateInfo.normalizedTime;
    const float whole = std::floor(time);
    const int cycle = static_cast<int>(whole);
    // With a shoot time of 0.3, time 0.5 is still loop 0 and fires nothing, 1.2 is too early in
    // loop 1, 1.35 fires and records 1, and 1.6 is then refused.
    if (time - whole > normalizedShootTime && cycle > m_firedCicle) {
        if (Gun* gun = animator.GetComponentInParent<Gun>(true)) gun->BeginRealShoot();
        m_firedCicle = cycle;
    }
}

void StateAutoGunShoot::VisitFields(engine::FieldVisitor& visitor)
{
    engine::StateMachineBehaviour::VisitFields(visitor);
    engine::Field(visitor, "normalizedShootTime", normalizedShootTime);
}

} // namespace Vexmoor::Weapons::Animations
