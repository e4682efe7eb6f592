#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "game/core/Singleton.h"
#include "game/world/DropItemSettings.h"
#include "game/world/Item.h"
#include "game/world/TemplatePool.h"

namespace Vexmoor {

class LevelSettings;

namespace detail {
// The drop table's rules, shared by every spawner kind (BaseItemSpawner.cpp).
int RandomDropRow(std::span<const DropItemSettings::ItemData> items);
bool IsDropRowAvailable(const DropItemSettings::ItemData& data);
} // namespace detail

// The pools of pickups of the loaded level, one per item kind (START_POOL_SIZE copies to begin with; a
// pool grows when all its copies are out), keyed by the kind's instance id, and the weighted choice of the
// drop table. Main thread only.
template <class T> class BaseItemSpawner : public Singleton<T>
{
public:
    static constexpr int START_POOL_SIZE = 4;
    static constexpr std::size_t CACHE_CAPACITY = 32;

    // Builds the pools of the level for its scene; the level director waits for it.
    virtual engine::Routine Initialize(LevelSettings* settings, engine::Scene scene) = 0;

    // The index of a weighted random row among those available whose item is set: r drawn in [0, sum of
    // their rates], the first such row whose rate exceeds what is left of r. -1 for no such row, and when
    // r lands on the sum itself.
    static int RandomItem(std::span<const DropItemSettings::ItemData> items)
    {
        return detail::RandomDropRow(items);
    }
    // The row is enabled and, for an ammunition box, the player has its weapon among the level's enabled
    // weapons (no player: not available).
    static bool IsAvailable(const DropItemSettings::ItemData& data)
    {
        return detail::IsDropRowAvailable(data);
    }

    // Destroys every copy of every pool and forgets the kinds.
    void Clear() { m_cache.clear(); }
    // The kind's pool, null when it has none.
    Pool<Item>* PoolOf(const ItemSettings& item) const
    {
        auto found = m_cache.find(item.GetInstanceID());
        return found != m_cache.end() ? &found->second->pool() : nullptr;
    }

protected:
    BaseItemSpawner() { m_cache.reserve(CACHE_CAPACITY); }

    void OnDestroyed() override
    {
        Clear();
        Singleton<T>::OnDestroyed();
    }

    std::unordered_map<std::int32_t, std::unique_ptr<TemplatePool<Item>>> m_cache;
};

} // namespace Vexmoor
