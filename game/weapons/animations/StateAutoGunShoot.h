#pragma once

#include "engine/animation/StateMachineBehaviour.h"

namespace Vexmoor::Weapons::Animations {

// On a looping shoot state of an automatic gun's controller: once per loop from the second loop on,
// when the state's normalised time passes the authored point of the loop, the gun that owns the
// animator (the first gun on the animator's object or its parents) fires a real shot.
class StateAutoGunShoot : public engine::StateMachineBehaviour
{
public:
    // The point (0..1) of each loop at which a shot fires.
    float normalizedShootTime = 0.0f;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    int m_firedCicle = 0;
};

} // namespace Vexmoor::Weapons::Animations
