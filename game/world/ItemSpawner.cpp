/*
 * Builds a pool per pickup kind and serves drops from those pools. Initialize stores the level and
 * fills the cache over several frames, keyed by the kind's instance ID; both Drop overloads then
 * find the current spawner, settle on a kind and hand over to DropKind, which takes a copy from
 * the pool and starts its hop. Initialize has to come first, since a drop needs both the stored
 * level and a pool.
 */
#include "game/world/ItemSpawner.h"

#include <exception>
#include <span>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/level/LevelSettings.h"
#include "game/world/DropItemSettings.h"
#include "game/world/Item.h"
#include "game/world/ItemDropAnimation.h"
#include "game/world/ItemSettings.h"

namespace Vexmoor {

ItemSpawner::ItemSpawner() = default;
ItemSpawner::~ItemSpawner() = default;

void ItemSpawner::VisitFields(engine::FieldVisitor& visitor)
{
    BaseItemSpawner<ItemSpawner>::VisitFields(visitor);
    engine::Field(visitor, "m_defaultItems", m_defaultItems);
}

engine::Routine ItemSpawner::Initialize(LevelSettings* settings, engine::Scene scene)
{
    if (settings == nullptr) co_return;
    m_settings = settings;
    const engine::Ref<DropItemSettings> table = settings->drops.items;
    if (!table) co_return;
    Clear();
    // The table is tested on each turn because MakePool waits for frames, during which it can go
    // away.
    for (std::size_t i = 0; table && i < table->items.size(); ++i)
        co_await MakePool(table->items[i].item, scene);
    for (std::size_t i = 0; i < m_defaultItems.size(); ++i)
        co_await MakePool(m_defaultItems[i], scene);
}

engine::Routine ItemSpawner::MakePool(engine::Ref<ItemSettings> item, engine::Scene scene)
{
    if (!item || m_cache.contains(item->GetInstanceID())) co_return;
    co_await engine::NextFrame();
    // The kind may have been destroyed while the routine waited.
    if (!item) co_return;
    if (const engine::Template* prefab = item->Prefab()) {
        // A failing template costs only its own kind; the routine goes on to the next.
        try {
            m_cache.emplace(item->GetInstanceID(),
                            std::make_unique<TemplatePool<Item>>(*prefab, START_POOL_SIZE, scene, "Item"));
        } catch (const std::exception& error) {
            engine::Debug::LogError("ItemSpawner: the pickup " + item->name() +
                                    " is left out: " + error.what());
        }
    }
    co_await engine::NextFrame();
}

Item* ItemSpawner::Drop(const engine::Vector3& source, const engine::Vector3& destination,
                        const engine::Vector3& right, const engine::Vector3& up)
{
    ItemSpawner* spawner = Instance();
    if (spawner == nullptr) {
        engine::Debug::LogError("ItemSpawner: no item spawner to drop an item from");
        return nullptr;
    }
    const LevelSettings* level = spawner->m_settings.get();
    if (level == nullptr) {
        engine::Debug::LogError("ItemSpawner: no level to drop an item of");
        return nullptr;
    }
    const DropItemSettings* table = level->drops.items.get();
    if (table == nullptr) {
        engine::Debug::LogError("ItemSpawner: the level " + level->name() + " has no drop table");
        return nullptr;
    }
    // RandomItem answers a negative row when nothing can be offered, so the row is checked before
    // it becomes an index.
    const int row = RandomItem(std::span<const DropItemSettings::ItemData>(table->items));
    if (row < 0) {
        engine::Debug::LogError("ItemSpawner: the drop table " + table->name() + " has no item to drop");
        return nullptr;
    }
    return spawner->DropKind(*table->items[static_cast<std::size_t>(row)].item, source, destination, right,
                             up);
}

Item* ItemSpawner::Drop(ItemSettings* item, const engine::Vector3& source, const engine::Vector3& destination,
                        const engine::Vector3& right, const engine::Vector3& up)
{
    ItemSpawner* spawner = Instance();
    if (spawner == nullptr) {
        engine::Debug::LogError("ItemSpawner: no item spawner to drop an item from");
        return nullptr;
    }
    // Unlike in the random drop, a missing kind or level is passed over without a log entry.
    if (item == nullptr || !spawner->m_settings) return nullptr;
    return spawner->DropKind(*item, source, destination, right, up);
}

Item* ItemSpawner::DropKind(ItemSettings& item, const engine::Vector3& source,
                            const engine::Vector3& destination, const engine::Vector3& right,
                            const engine::Vector3& up)
{
    auto found = m_cache.find(item.GetInstanceID());
    // A kind can lack a pool because it was never listed, its template failed, or Initialize has
    // not reached it yet.
    if (found == m_cache.end()) return nullptr;
    Item* dropped = found->second->Get();
    dropped->SetSettings(&item);
    if (ItemDropAnimation* hop = dropped->DropAnimation()) {
        hop->Play(source, destination, right, up);
    } else {
        dropped->transform()->SetPosition(destination);
        // Without a hop the pickup rests at once, so its spacing is switched on here.
        if (engine::Behaviour* spacer = dropped->Spacer()) spacer->SetEnabled(true);
    }
    return dropped;
}

} // namespace Vexmoor
