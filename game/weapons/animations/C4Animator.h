#pragma once

#include <cstdint>

#include "engine/animation/StateMachineBehaviour.h"
#include "game/weapons/animations/WeaponAnimation.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Weapons::Animations {

// The C4's driver: the triggers "StartThrow" (the wind-up with the charge in hand), "Throw", "rise" and
// "BombRise" (the throw), the bools "Detonate" and "BombInHand". The C4 has no weapon-out animation.
class C4Animator final : public WeaponAnimation
{
public:
    static constexpr std::int32_t ID_START_THROW = engine::StringToHash("StartThrow");
    static constexpr std::int32_t ID_THROW = engine::StringToHash("Throw");
    static constexpr std::int32_t ID_BOMB_RISE = engine::StringToHash("BombRise");
    static constexpr std::int32_t ID_DETONATE = engine::StringToHash("Detonate");
    static constexpr std::int32_t ID_BOMB_IN_HAND = engine::StringToHash("BombInHand");

    // "BombInHand", when the animator runs a controller on an active object.
    void SetBombInHand(bool inHand);
    void StartThrow();
    void Throw();
    void Detonate();
    // "Detonate" false again once the detonation clip has set the charge off, so that the next charge out
    // waits for its own press.
    void EndDetonate();
    void ExecuteWeaponOut() override {}
};

// On the C4's throw state: once a visit, when layer 0's normalised time passes normalizedShootTime, the C4
// on the animator's object or above it throws its charge.
class StateDropC4Bomb final : public engine::StateMachineBehaviour
{
public:
    float normalizedShootTime = 0.5f;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    bool m_throwed = false;
};

} // namespace Vexmoor::Weapons::Animations
