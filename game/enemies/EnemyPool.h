#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/IEnemy.h"

namespace Vexmoor {

struct LevelAction;
class SceneSettings;

// The enemy instances of a level scene: for every enemy kind that the level's waves name, a fixed
// set of copies of the kind's template, made inactive in the level scene while the level loads, so
// that nothing is instantiated during play. An instance is in use exactly while its object is
// active: a spawn activates a free one, and deactivating it (by whoever) returns it. The pools never
// grow; when every instance of a kind is in use, Get answers null.
//
// Sizing: each ConfigSpawner step from the start index, for each row of its wave, asks for the wave's
// `count` copies of the row's kind (predefined and sequential waves) or its `max` (default waves); a
// kind's pool holds the largest number asked for it. Building takes two frames per kind.
class EnemyPool
{
public:
    // The per-kind tally of how many copies a level needs, keyed by the settings asset's instance id,
    // in order of first appearance in the waves.
    class EnemyCounter
    {
    public:
        // One kind's largest count so far.
        class Counter
        {
        public:
            Counter(EnemySettings* enemy, int count) : m_enemy(enemy), m_count(count) {}

            // Keeps the larger of the stored count and `count` (the tally is a maximum, not a sum).
            void Add(int count) { m_count = count > m_count ? count : m_count; }
            EnemySettings* Enemy() const { return m_enemy.get(); }
            int Count() const { return m_count; }

        private:
            engine::Ref<EnemySettings> m_enemy;
            int m_count;
        };

        EnemyCounter();

        // Creates the kind's counter, or keeps the larger count. A null kind is ignored.
        void Add(EnemySettings* enemy, int count);
        // The (settings, count) pairs in order of first appearance.
        std::vector<std::pair<EnemySettings*, int>> GetCounters() const;

    private:
        std::vector<Counter> m_counters;
        std::unordered_map<std::int32_t, std::size_t> m_index;
    };

    // Copies of one template, in creation order.
    template <class T> class Pool
    {
    public:
        // Makes `count` copies of the template; each copy's T (found on its root object) goes through
        // `onCreate`, then its object is deactivated. Throws engine::ArgumentException when the
        // template's root has no T (a ContentException escapes for a broken template).
        Pool(const engine::Template& prefab, int count, const std::function<void(T&)>& onCreate);

        // The first instance whose object is inactive, activated; null when all are in use.
        T* Get();
        void ReleaseAll();
        int Count() const { return static_cast<int>(m_cache.size()); }
        T* At(int index) const { return m_cache.at(static_cast<std::size_t>(index)).get(); }

    private:
        std::vector<engine::Ref<T>> m_cache;
    };

    // Gathers the sizes from the actions from `startIndex` on; creates nothing yet. The instances go
    // to `scene`'s loaded scene.
    EnemyPool(std::span<const LevelAction> actions, int startIndex, SceneSettings* scene);
    ~EnemyPool();

    // Builds the pools, one kind per two frames: the kind's Preload, a frame, the copies, a frame.
    // Throws engine::ArgumentException when two kinds share one template.
    engine::Routine Initialize();

    // A free instance of the kind, activated; null when every instance is in use. Throws
    // engine::KeyNotFoundException when the kind (or its template) has no pool.
    IEnemy* Get(const EnemySettings* settings);
    // Deactivates every instance of every pool.
    void ReleaseAll();

    const EnemyCounter& Counter() const { return m_counter; }
    // The pool of a template, or null.
    Pool<IEnemy>* PoolOf(const engine::Template* prefab);
    int PoolCount() const { return static_cast<int>(m_buffer.size()); }

private:
    void AddPool(EnemySettings& settings, int count);

    std::unordered_map<std::int32_t, std::unique_ptr<Pool<IEnemy>>> m_buffer;
    EnemyCounter m_counter;
    engine::Ref<SceneSettings> m_scene;
};

} // namespace Vexmoor
