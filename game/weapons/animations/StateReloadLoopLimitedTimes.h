#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Vexmoor::Weapons {
class IRelodableWeapon;
}

namespace Vexmoor::Weapons::Animations {

// On a looping reload state (one shell per loop): the reloadable weapon that owns the animator (the
// first on the animator's object or its parents, found on entering) refills once at the start of the
// state and once at the start of each new loop, while the layer is not in a transition.
class StateReloadLoopLimitedTimes : public engine::StateMachineBehaviour
{
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;

    IRelodableWeapon* relodableWeapon() const;

private:
    int m_lastReloadloop = -1;
    engine::Ref<engine::Component> m_relodableWeapon;
};

} // namespace Vexmoor::Weapons::Animations
