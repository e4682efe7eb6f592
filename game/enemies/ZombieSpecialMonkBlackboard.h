#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "game/enemies/MeleeZombieBlackboard.h"

namespace Vexmoor {

class ZombieSpecialMonkSettings;

// The AI state of one monk zombie (MeleeZombieBlackboard's) and its animator's names.
class ZombieSpecialMonkBlackboard final : public MeleeZombieBlackboard<ZombieSpecialMonkSettings>
{
public:
    // The animator's hashes of the parameter names (MeleeAnimatorParameters: "walk", "walk-speed",
    // "attack-speed", "attack", "died", "hit", "hit-id", "die-id", "attack-id") and, inherited, of the
    // state tags (AnimatorTags: "IDLE", "ATTACK", "WALK", "DIED", "HIT").
    struct AnimatorParameters : MeleeAnimatorParameters
    {
    };

    // The animator holds two attack and two hit variants.
    static constexpr int ATTACK_VARIANTS = 2;
    static constexpr int HIT_VARIANTS = 2;

    ZombieSpecialMonkBlackboard();
    ~ZombieSpecialMonkBlackboard() override;

    // "walk" false, "attack-id" a random 0 or 1, fires "attack".
    void AnimatorGoToAttack();
    // "walk" false, "hit-id" a random 0 or 1, fires "hit".
    void AnimatorGoToHit();
};

} // namespace Vexmoor
