#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

class EnemySpawner;
class LevelSettings;
class ZombieSpecialFatSettings;

// The AI state of one fat zombie, shared by the fat and its state machine: the spawn's records, its
// health, spray and blast damage, and the animator commands. Made by the fat when it is created and
// refreshed at every activation.
class ZombieSpecialFatBlackboard final : public Blackboard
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

    engine::Ref<ZombieSpecialFatSettings> settings;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;
    engine::Ref<EnemySpawner> spawner;
    engine::Ref<LevelSettings> levelSettings;
    float health = 0.0f;
    // The spray's damage.
    float damage = 0.0f;
    // The death blast's damage.
    float explosionDamage = 0.0f;
    // The fat has exploded.
    bool isDead = false;
    // Layer 0 is in, or blends into, a state tagged "ATTACK".
    bool isAttackAnimation = false;
    std::int32_t spawnPointID = -1;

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
