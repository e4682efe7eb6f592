#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/enemies/SpawnEnemy.h"

namespace Vexmoor {

// How an enemy kind behaves towards its targets; its meaning lies with the kinds.
enum class ZombieAttitude : std::int32_t
{
    Normal = 0,
    Easy = 1,
    Hard = 2,
    Extreme = 3,
};

// How an enemy kind patrols; its meaning lies with the kinds.
enum class ZombiePatrolType : std::int32_t
{
    Default = 0,
    FollowPlayer = 1,
    TravelScene = 2,
};

// One wave of a ConfigSpawner step. The spawn order: `sequential` (rows in array order, each its own
// count) wins over `predefined` (weighted rows, each at most its own count); otherwise weighted rows
// until `count` kills complete the wave. Loading refuses a negative `count` or `max` (a content error
// naming the field); 0 is allowed.
struct Wave
{
    // Kills that complete a default wave; pool size per row for predefined and sequential waves.
    int count = 10;
    // Most enemies alive at once (this wave's and earlier waves' survivors).
    int max = 7;
    bool predefined = false;
    bool sequential = false;
    // Restart the same wave when it completes.
    bool loop = false;
    bool forceAggresive = false;
    bool forcePeaseful = false;
    bool forceSpawnAnimation = false;
    ZombieAttitude attitude = ZombieAttitude::Normal;
    ZombiePatrolType patrolType = ZombiePatrolType::Default;
    // Seconds between two spawns.
    float spawnDelay = 0.5f;
    float patrolRefreshTime = 5.0f;
    float spawnAnimationSpeed = 0.0f;
    std::vector<SpawnEnemy> spawnEnemies;
    // When set, every enemy of the wave arrives by parachute.
    engine::Ref<engine::Template> parachute;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::ZombieAttitude>
{
    static constexpr EnumEntry entries[] = {{"Normal", 0}, {"Easy", 1}, {"Hard", 2}, {"Extreme", 3}};
};
template <> struct engine::EnumNames<Vexmoor::ZombiePatrolType>
{
    static constexpr EnumEntry entries[] = {{"Default", 0}, {"FollowPlayer", 1}, {"TravelScene", 2}};
};
