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
    // The animator's hashes of the parameter names: "walk" (bool), "walk-speed" and "attack-speed"
    // (floats), "attack", "died" and "hit" (triggers), "hit-id", "die-id" and "attack-id" (ints).
    struct AnimatorParameters
    {
        static constexpr std::int32_t WALK = engine::StringToHash("walk");
        static constexpr std::int32_t WALK_SPEED = engine::StringToHash("walk-speed");
        static constexpr std::int32_t ATTACK_SPEED = engine::StringToHash("attack-speed");
        static constexpr std::int32_t ATTACK = engine::StringToHash("attack");
        static constexpr std::int32_t DIED = engine::StringToHash("died");
        static constexpr std::int32_t HIT = engine::StringToHash("hit");
        static constexpr std::int32_t HIT_ID = engine::StringToHash("hit-id");
        static constexpr std::int32_t DIE_ID = engine::StringToHash("die-id");
        static constexpr std::int32_t ATTACK_ID = engine::StringToHash("attack-id");
    };

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t IDLE = engine::StringToHash("IDLE");
        static constexpr std::int32_t ATTACK = engine::StringToHash("ATTACK");
        static constexpr std::int32_t WALK = engine::StringToHash("WALK");
        static constexpr std::int32_t DIED = engine::StringToHash("DIED");
        static constexpr std::int32_t HIT = engine::StringToHash("HIT");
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
