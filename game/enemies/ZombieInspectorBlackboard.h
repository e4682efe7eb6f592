#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "game/enemies/MeleeZombieBlackboard.h"

namespace Vexmoor {

class ZombieInspectorSettings;

// The AI state of one inspector zombie (MeleeZombieBlackboard's) and its animator's names.
class ZombieInspectorBlackboard final : public MeleeZombieBlackboard<ZombieInspectorSettings>
{
public:
    // The animator's hashes of the parameter names: "walk" (bool), "walk-speed" and "attack-speed"
    // (floats), "attack", "died" and "hit" (triggers), "hit-id", "die-id", "attack-id" and "walk-id"
    // (ints), and "attack-count" (int, read only: the number of attack variants the animator holds).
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
        static constexpr std::int32_t WALK_ID = engine::StringToHash("walk-id");
        static constexpr std::int32_t ATTACK_COUNT = engine::StringToHash("attack-count");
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

    // The animator holds three hit variants.
    static constexpr int HIT_VARIANTS = 3;

    ZombieInspectorBlackboard();
    ~ZombieInspectorBlackboard() override;

    // n = "attack-count"; "walk" false, "attack-id" a random 0 .. n - 1 (0 when n is 0 or less), fires
    // "attack".
    void AnimatorGoToAttack();
    // "walk" false, "hit-id" a random 0 .. 2, fires "hit".
    void AnimatorGoToHit();
};

} // namespace Vexmoor
