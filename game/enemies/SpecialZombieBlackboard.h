#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"
#include "game/enemies/SpawnInfo.h"

namespace Vexmoor {

class EnemySpawner;
class LevelSettings;

// The AI state that the zombie kinds with a single body hit volume share (SpecialZombie): the spawn's
// records, the health, the kind's damage, the body hit volume and whether the life's death has run. S is
// the kind's settings asset. Each kind's blackboard decides what its refresh clears.
template <class S> class SpecialZombieBlackboard : public Blackboard
{
public:
    using Settings = S;

    engine::Ref<S> settings;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;
    engine::Ref<EnemySpawner> spawner;
    engine::Ref<LevelSettings> levelSettings;
    float health = 0.0f;
    // The kind's damage: the spray's, the blast's or the bite's.
    float damage = 0.0f;
    // The life's death has run (a blast, the kill report, or Kill).
    bool isDead = false;
    std::int32_t spawnPointID = -1;

    // The spawn's records and stats: the kind's settings, the record's spawner, level and spawn point, the
    // health as the record scales the settings' and the damage as it scales `baseDamage` (the settings'
    // damage of the kind's blow).
    void TakeSpawnRecord(const SpawnInfo& spawnInfo, S& kind, float baseDamage)
    {
        settings = &kind;
        spawner = spawnInfo.spawner;
        levelSettings = spawnInfo.levelSettings;
        health = spawnInfo.GetHealth(kind.health);
        damage = spawnInfo.GetDamage(baseDamage);
        spawnPointID = spawnInfo.spawnPointID;
    }

protected:
    SpecialZombieBlackboard() = default;

    // Health and damage 0, isDead false, spawnPointID -1.
    void ClearLife()
    {
        health = 0.0f;
        damage = 0.0f;
        isDead = false;
        spawnPointID = -1;
    }
};

} // namespace Vexmoor
