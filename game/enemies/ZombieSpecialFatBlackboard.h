#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "game/enemies/SpecialZombieBlackboard.h"

namespace Vexmoor {

class ZombieSpecialFatSettings;

// The AI state of one fat zombie (SpecialZombieBlackboard's, `damage` being the spray's), its blast's
// damage and attack animation, and the animator commands. Made by the fat when it is created and
// refreshed at every activation.
class ZombieSpecialFatBlackboard final : public SpecialZombieBlackboard<ZombieSpecialFatSettings>
{
public:
    // The animator's hashes of the parameter names: "speed" (float), "attack" (trigger), "run" (bool).
    struct AnimatorParameters
    {
        static constexpr std::int32_t SPEED = engine::StringToHash("speed");
        static constexpr std::int32_t ATTACK = engine::StringToHash("attack");
        static constexpr std::int32_t RUN = engine::StringToHash("run");
    };

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t ATTACK = engine::StringToHash("ATTACK");
        static constexpr std::int32_t IDLE = engine::StringToHash("IDLE");
        static constexpr std::int32_t RUN = engine::StringToHash("RUN");
    };

    ZombieSpecialFatBlackboard();
    ~ZombieSpecialFatBlackboard() override;

    // The death blast's damage.
    float explosionDamage = 0.0f;
    // Layer 0 is in, or blends into, a state tagged "ATTACK".
    bool isAttackAnimation = false;

    // Health and both damages 0, isDead and isAttackAnimation false, spawnPointID -1. The base
    // blackboard's fields and the spawn's records stay as they are (a spawn sets them).
    void Refresh() override;

    // "run" true.
    void AnimatorGoToRun();
    // Fires "attack"; "run" false.
    void AnimatorGoToAttack();
    // "run" false.
    void AnimatorGoToIdle();
};

} // namespace Vexmoor
