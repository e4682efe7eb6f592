#pragma once

#include "engine/animation/StateMachineBehaviour.h"

namespace Vexmoor::Weapons::Animations {

// On the states that end a borrowed weapon's use (a throw): leaving the state switches the player back
// to the weapon held before (nothing when there is none).
class StateWeaponBack : public engine::StateMachineBehaviour
{
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

} // namespace Vexmoor::Weapons::Animations
