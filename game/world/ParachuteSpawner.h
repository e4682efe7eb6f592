#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/core/Singleton.h"
#include "game/world/Parachute.h"
#include "game/world/TemplatePool.h"

namespace Vexmoor {

class ItemSpawnPoint;
class ParachuteSettings;

// The parachute drops of a level scene (the level director makes one per scene, on a new object "Parachute
// Spawner" in the level scene, and waits on its Initialize). At every game start it runs one series per
// settings entry over the active ItemSpawnPoints of the loaded scenes: a series draws its number N once from
// `count`, then N times (forever when `unlimited`) waits a time drawn from `time` (scaled game time) and
// drops one parachute of a template chosen at random, from a pool of 4, at a point chosen by weight; an N of
// 0 or less drops none. A series ends by its count, by Stop, or with the spawner; a series with no point to
// drop at logs an error and ends. A template without a Parachute is logged when its pool is made and skipped
// at its drops. The pools go with the spawner.
class ParachuteSpawner final : public Singleton<ParachuteSpawner>
{
public:
    static constexpr int POOL_SIZE = 4;

    ParachuteSpawner();
    ~ParachuteSpawner() override;

    // Keeps the series, waits one frame, then makes the pool of every template they name (once each).
    engine::Routine Initialize(std::vector<engine::Ref<ParachuteSettings>> settings);
    // Stops every running series.
    void Stop();
    // The listener of the global GameStart: starts the series.
    void OnGameStart();

    // The series running now.
    int RunningCount() const;
    // The template's pool, null when it has none.
    Pool<Parachute>* PoolOf(const engine::Template& parachute) const;

protected:
    // Listens to GameStart.
    void OnCreate() override;
    // Stops listening, and destroys the pools.
    void OnDestroyed() override;

private:
    engine::Routine Series(engine::Ref<ParachuteSettings> settings);
    void DropOne(const ParachuteSettings& settings);

    std::unordered_map<std::int32_t, std::unique_ptr<TemplatePool<Parachute>>> m_parachutes;
    std::vector<engine::Ref<ParachuteSettings>> m_settings;
    std::vector<engine::Ref<ItemSpawnPoint>> m_points;
    std::vector<engine::RoutineHandle> m_series;
};

} // namespace Vexmoor
