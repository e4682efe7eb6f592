#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/ai/TargetManager.h"
#include "game/core/Pool.h"
#include "game/core/Singleton.h"
#include "game/enemies/EnemyPool.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/Wave.h"

namespace Vexmoor {

class EnemySettings;
class LevelSettings;
class Parachute;
class SceneSettings;
struct LevelAction;

// Brings enemies into a running level in waves. The level director makes one per level scene (on a
// new object "Enemy Spawner", which also carries the level's TargetManager), lets it build its pools
// while the level loads (Initialize), then drives it from the level script: SetWaveConfig hands it a
// wave, UnPause switches spawning on after a delay, Pause switches it off, Spawn brings in a placed
// boss, and a waiting step listens to OnCompleted.
//
// Each frame (the spawn timer advances whatever the game status; the rest runs only while the game
// plays):
//  - removal pass: dead enemies that report RedyToRemove are deactivated (back to their pool);
//    enemies that are gone or whose objects are inactive leave the active and pending lists (no kill
//    is counted for them);
//  - spawn pass, while spawning is on and a wave is set: when no enemy of the wave is active and the
//    spawn order reports the wave complete, OnCompleted is raised (the wave restarts when it loops,
//    else the spawner goes idle); otherwise, unless active + pending enemies reach the wave's `max`, a
//    default wave's active + kills reach its `count`, or the spawn delay has not passed, a spawn point is
//    chosen (SpawnPointManager), the next row of the spawn order is drawn and a free instance of the
//    row's kind is taken from the pool and spawned with a copy of the spawn record. Without a point (no
//    point in the inner circle around the player) the attempt ends before the row is drawn and the next
//    comes after the spawn delay. With every instance in use nothing spawns (the row and the delay are
//    used up).
//
// Spawn orders: sequential (rows in order, each its own count; rows whose count has run out are
// skipped and the wave is complete when none remains), predefined (weighted rows, each at most its own
// count; complete when every count has run out) and default (weighted rows; complete at `count` kills).
//
// A spawn that throws is logged (and reported to the crash reporter); its instance (and its parachute)
// go back to their pools and it joins no list. Main thread only.
class EnemySpawner final : public Singleton<EnemySpawner>
{
public:
    using RequiredComponents = engine::Requires<TargetManager>;

    // Initial room of the enemy lists.
    static constexpr std::size_t LIST_CAPACITY = 30;
    // Copies of a parachute wave's parachute.
    static constexpr int PARACHUTE_COUNT = 5;

    // The spawn order of a wave.
    class ISpawner
    {
    public:
        virtual ~ISpawner() = default;
        virtual bool IsCompleted(int kills) const = 0;
        // The next row to spawn, or null.
        virtual const SpawnEnemy* NextSpawn() = 0;
    };

    EnemySpawner();
    ~EnemySpawner() override;

    // The set-up run while the level loads (the level director waits for it): the pools from the
    // actions from `startIndex` on, the parachute pool of the first ConfigSpawner wave that has one,
    // the Preload of every SpawnBoss step's kind, and the base spawn record (this spawner, the player,
    // the level, the travel points active in the loaded scenes, the registry on this object, the
    // difficulty of the GameManager, neutral without one). `actions` is read before the first wait.
    engine::Routine Initialize(LevelSettings* levelSettings, SceneSettings* sceneSettings,
                               std::span<const LevelAction> actions, int startIndex);

    // Applies a wave: kills 0, first spawn at the next update, the spawn order, the active enemies moved
    // to the pending list, and the wave's flags, attitude and patrol in the base record.
    void SetWaveConfig(const Wave& wave);
    // Stops a pending switch-on and starts a new one that switches spawning on after `delay` seconds
    // of game time.
    void UnPause(float delay);
    // Switches spawning off and cancels a pending switch-on; the wave, its counters and the living
    // enemies stay.
    void Pause();
    // Spawns a placed boss at its own place with these multipliers, from the base record as it is (the
    // last wave spawn's flags, patrol, parachute, spawn point and forced target included), with the
    // spawn colour animation when asked. The boss joins no list: it neither blocks spawning nor counts
    // as a kill.
    void Spawn(IEnemy* enemy, EnemySettings* settings, float health, float damage, float speed, float scale,
               bool spawnAnimation, float spawnAnimationSpeed);
    // Takes the enemy out of play: off the pending list; off the active list with a kill counted. With
    // `force` its object is deactivated at once, else it waits in the removal list (once, however often
    // it is removed) until RedyToRemove.
    void Remove(IEnemy* enemy, bool force);
    // Calls action on every pending enemy, then on every active one, in list order.
    void ForEach(const std::function<void(IEnemy&)>& action) const;
    // Activates and at once deactivates a placed boss, so that its creation work happens while loading.
    void PreloadBoss(IEnemy* enemy);

    engine::Event<> OnCompleted;

    bool IsCompleted() const { return m_isCompleted; }
    bool IsActive() const { return m_isActive; }
    int GetKills() const { return m_kills; }
    int GetPendingCount() const { return static_cast<int>(m_pendingEnemies.size()); }
    int GetActiveCount() const { return static_cast<int>(m_activeEnemies.size()); }
    int GetRemoveCount() const { return static_cast<int>(m_removeEnemies.size()); }
    // The current wave, or null when idle.
    const Wave* GetWaveSettings() const { return m_waveSettings ? &*m_waveSettings : nullptr; }
    const SpawnInfo& GetSpawnInfo() const { return m_spawnInfo; }
    EnemyPool* GetPool() const { return m_pool.get(); }

    void OnFrame() override;

protected:
    void OnDestroyed() override;

private:
    class SequentialSpawner;
    class PredefinedSpawner;
    class DefaultSpawner;

    void RemovalPass();
    void SpawnPass();
    void SpawnOne(const SpawnEnemy& row);
    bool ChoosePoint();
    engine::Routine SwitchOnAfter(float delay);
    void BuildParachutes(const engine::Template& parachute, SceneSettings* scene);

    std::vector<engine::Ref<IEnemy>> m_pendingEnemies;
    std::vector<engine::Ref<IEnemy>> m_activeEnemies;
    std::vector<engine::Ref<IEnemy>> m_removeEnemies;
    std::unique_ptr<EnemyPool> m_pool;
    std::unique_ptr<Pool<Parachute>> m_parachutes;
    engine::Ref<Parachute> m_parachutePrefab;
    int m_kills = 0;
    float m_time = 0.0f;
    bool m_isActive = false;
    bool m_isCompleted = false;
    bool m_isParachute = false;
    std::unique_ptr<ISpawner> m_spawner;
    SpawnInfo m_spawnInfo;
    std::optional<Wave> m_waveSettings;
    engine::RoutineHandle m_unPauseCoroutine;
};

} // namespace Vexmoor
