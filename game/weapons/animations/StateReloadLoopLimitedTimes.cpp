/*
 * Loads the weapon once for each new loop the update sees while the reload state plays. Entry
 * finds the weapon and resets the loop record that the updates advance.
 */
#include "game/weapons/animations/StateReloadLoopLimitedTimes.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "game/weapons/IRelodableWeapon.h"

namespace Vexmoor::Weapons::Animations {

IRelodableWeapon* StateReloadLoopLimitedTimes::relodableWeapon() const
{
    return dynamic_cast<IRelodableWeapon*>(m_relodableWeapon.get());
}

void StateReloadLoopLimitedTimes::OnStateEnter(engine::Animator& animator,
                                               const engine::AnimatorStateInfo& /*stateInfo*/,
                                               int /*layerIndex*/)
{
    // The reference holds a component, so the interface is cast across here and back in
    // relodableWeapon().
    m_relodableWeapon =
        dynamic_cast<engine::Component*>(animator.GetComponentInParent<IRelodableWeapon>(true));
    // Starting below zero lets loop 0 count, since 0 > -1.
    m_lastReloadloop = -1;
}

void StateReloadLoopLimitedTimes::OnStateUpdate(engine::Animator& animator,
                                                const engine::AnimatorStateInfo& stateInfo, int layerIndex)
{
    // Returns before the loop is recorded, so a loop reached during a blend can still load once
    // the blend ends.
    if (animator.IsInTransition(layerIndex)) return;
    const int loop = static_cast<int>(std::floor(stateInfo.normalizedTime));
    if (loop <= m_lastReloadloop) return;
    m_lastReloadloop = loop;
    if (IRelodableWeapon* weapon = relodableWeapon()) weapon->RealReloadMagazine();
}

} // namespace Vexmoor::Weapons::Animations
