/*
 * Builds the enemy copies a level needs ahead of play and hands them out by activating them. The
 * constructor only scans the actions into m_counter; Initialize then turns each tally entry into a
 * Pool, stored under its template's instance id. Get and PoolOf search by that same id, so a kind
 * can be spawned only after Initialize has reached it. No separate list of taken instances exists:
 * the active state of each object is the record.
 */
#include "game/enemies/EnemyPool.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/level/LevelAction.h"
#include "game/level/SceneSettings.h"

namespace Vexmoor {

namespace {
// Initial room of the pool table and of the tally (the kinds of one level).
constexpr std::size_t POOL_CAPACITY = 16;
constexpr std::size_t COUNTER_CAPACITY = 10;

std::string NameOf(const engine::Object* object)
{
    return object != nullptr ? object->name() : std::string("null");
}
} // namespace

EnemyPool::EnemyCounter::EnemyCounter()
{
    m_counters.reserve(COUNTER_CAPACITY);
    m_index.reserve(COUNTER_CAPACITY);
}

void EnemyPool::EnemyCounter::Add(EnemySettings* enemy, int count)
{
    if (!engine::IsAlive(enemy)) return;
    // m_index maps an instance id to a position in m_counters. Entries are only appended, so the
    // positions stay valid.
    auto found = m_index.find(enemy->GetInstanceID());
    if (found != m_index.end()) {
        // Requests of 5 and then 3 leave 5, not 8.
        m_counters[found->second].Add(count);
        return;
    }
    // The size before the append is the new entry's position, so this line must come before the
    // emplace_back.
    m_index.emplace(enemy->GetInstanceID(), m_counters.size());
    m_counters.emplace_back(enemy, count);
}

std::vector<std::pair<EnemySettings*, int>> EnemyPool::EnemyCounter::GetCounters() const
{
    std::vector<std::pair<EnemySettings*, int>> counters;
    counters.reserve(m_counters.size());
    for (const Counter& counter : m_counters)
        counters.emplace_back(counter.Enemy(), counter.Count());
    return counters;
}

template <class T>
EnemyPool::Pool<T>::Pool(const engine::Template& prefab, int count, const std::function<void(T&)>& onCreate)
{
    // A negative count would become a huge size when cast, so it reserves nothing, and the loop
    // below then makes no copies.
    m_cache.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::Instantiate(prefab);
        T* instance = object->GetComponent<T>();
        if (instance == nullptr) {
            // The copy is destroyed before the throw, or it would stay behind in the scene with no
            // pool holding it.
            engine::DestroyImmediate(object);
            throw engine::ArgumentException("EnemyPool: the template " + prefab.name() +
                                            " has no enemy on its root object");
        }
        if (onCreate) onCreate(*instance);
        object->SetActive(false);
        m_cache.emplace_back(instance);
    }
}

template <class T> T* EnemyPool::Pool<T>::Get()
{
    for (const engine::Ref<T>& entry : m_cache) {
        T* instance = entry.get();
        // A destroyed instance is skipped and not replaced, so the pool then has one fewer to
        // give.
        if (instance != nullptr && !instance->gameObject()->activeInHierarchy()) {
            // Activation is what claims the instance; a caller that ends up not using it must
            // deactivate it again.
            instance->gameObject()->SetActive(true);
            return instance;
        }
    }
    return nullptr;
}

template <class T> void EnemyPool::Pool<T>::ReleaseAll()
{
    for (const engine::Ref<T>& entry : m_cache)
        if (T* instance = entry.get()) instance->gameObject()->SetActive(false);
}

// The member functions are defined in this source file, so a pool of another type needs its own
// instantiation here.
template class EnemyPool::Pool<IEnemy>;

EnemyPool::EnemyPool(std::span<const LevelAction> actions, int startIndex, SceneSettings* scene)
    : m_scene(scene)
{
    m_buffer.reserve(POOL_CAPACITY);
    for (std::size_t i = startIndex > 0 ? static_cast<std::size_t>(startIndex) : 0; i < actions.size(); ++i) {
        const LevelAction& action = actions[i];
        if (action.type != ActionType::ConfigSpawner) continue;
        const Wave& wave = action.spawnConfig;
        // A default wave with count 20 and max 5 asks for 5 copies per row, since the spawner
        // keeps at most max alive; a predefined one asks for 20.
        const int count = wave.predefined || wave.sequential ? wave.count : wave.max;
        for (const SpawnEnemy& row : wave.spawnEnemies)
            m_counter.Add(row.enemy.get(), count);
    }
}

EnemyPool::~EnemyPool() = default;

engine::Routine EnemyPool::Initialize()
{
    m_buffer.clear();
    const std::vector<std::pair<EnemySettings*, int>> counters = m_counter.GetCounters();
    for (const auto& entry : counters) {
        // Held as a Ref across the wait, so that an asset destroyed in that frame is noticed by
        // the check after it.
        const engine::Ref<EnemySettings> settings(entry.first);
        const int count = entry.second;
        settings->Preload();
        co_await engine::NextFrame();
        if (!settings) continue;
        AddPool(*settings, count);
        co_await engine::NextFrame();
    }
}

void EnemyPool::AddPool(EnemySettings& settings, int count)
{
    const engine::Template* prefab = settings.prefab.get();
    if (prefab == nullptr)
        throw engine::ArgumentException("EnemyPool: the enemy " + settings.name() + " has no template");
    // Without this check the emplace below would silently keep the first pool, and both kinds
    // would draw from it.
    if (m_buffer.count(prefab->GetInstanceID()) != 0)
        throw engine::ArgumentException("EnemyPool: the template " + prefab->name() +
                                        " already has a pool (each enemy kind needs its own template)");
    const engine::Ref<SceneSettings> scene = m_scene;
    auto onCreate = [scene](IEnemy& enemy) {
        const SceneSettings* level = scene.get();
        if (level != nullptr && level->Instance().isLoaded()) enemy.MoveToScene(level->Instance());
    };
    m_buffer.emplace(prefab->GetInstanceID(), std::make_unique<Pool<IEnemy>>(*prefab, count, onCreate));
}

EnemyPool::Pool<IEnemy>* EnemyPool::PoolOf(const engine::Template* prefab)
{
    if (prefab == nullptr) return nullptr;
    auto found = m_buffer.find(prefab->GetInstanceID());
    return found != m_buffer.end() ? found->second.get() : nullptr;
}

IEnemy* EnemyPool::Get(const EnemySettings* settings)
{
    Pool<IEnemy>* pool = settings != nullptr ? PoolOf(settings->prefab.get()) : nullptr;
    if (pool == nullptr)
        throw engine::KeyNotFoundException("EnemyPool: no pool for the enemy " + NameOf(settings));
    return pool->Get();
}

void EnemyPool::ReleaseAll()
{
    for (auto& entry : m_buffer)
        entry.second->ReleaseAll();
}

} // namespace Vexmoor
