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
    // The animator's hashes of the parameter names: MeleeAnimatorParameters' ("walk", "walk-speed",
    // "attack-speed", "attack", "died", "hit", "hit-id", "die-id", "attack-id"), "walk-id" (int) and
    // "attack-count" (int, read only: the number of attack variants the animator holds). The state tags
    // are AnimatorTags' ("IDLE", "ATTACK", "WALK", "DIED", "HIT").
    struct AnimatorParameters : MeleeAnimatorParameters
    {
        static constexpr std::int32_t WALK_ID = engine::StringToHash("walk-id");
        static constexpr std::int32_t ATTACK_COUNT = engine::StringToHash("attack-count");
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
