#pragma once

#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The Ak47's driver: the reloadable automatic gun's, and the bayonet stab: the trigger "attack" and
// the state tag "ATTACK".
class Ak47Animator final : public AutoGunRelodableAnimator
{
public:
    static constexpr std::int32_t ID_ATTACK = engine::StringToHash("attack");
    static constexpr std::int32_t ID_TAG_ATTACK = engine::StringToHash("ATTACK");

    // Fires "attack" unless a stab plays already.
    void BayonetAttack();
    // Layer 0 is in (or moving to) a state tagged ATTACK.
    bool IsAttacking() const { return IsStateOrNextTagged(ID_TAG_ATTACK); }
};

} // namespace Vexmoor::Weapons::Animations
