#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "game/world/BaseItemSpawner.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class Item;
class ItemSettings;
class LevelSettings;

// The pickups of the loaded level scene: one pool per item kind of the level's drop table and of
// m_defaultItems (the knife pickup thrown knives leave, for one), built when the level director loads a
// scene, and the drops themselves: a random row of the level's table, or a given kind, hopping from a start
// point to a landing point. Only kinds that were pooled are ever dropped.
//
// Every drop acts on the current spawner; a drop asked of no spawner, of a level without a drop table or of
// a table with no row to offer (none enabled, none with an item, or only ammunition of weapons the player
// lacks) is logged as an error and drops nothing.
class ItemSpawner final : public BaseItemSpawner<ItemSpawner>
{
public:
    ItemSpawner();
    ~ItemSpawner() override;

    // Remembers the level; when it has a drop table, destroys the pools of the previous one and makes, two
    // frames each, the pool of every row's kind (enabled or not) and then of every default kind (a kind
    // already pooled, or without a template, is skipped; a template without an Item is logged). A null
    // level ends at once; a level without a table keeps the pools it finds.
    engine::Routine Initialize(LevelSettings* settings, engine::Scene scene) override;

    // Drops a random item of the running level's drop table from `source` to `destination` (the hop's
    // sideways and upward bulges along `right` and `up`). Answers the item dropped, or null.
    static Item* Drop(const engine::Vector3& source, const engine::Vector3& destination,
                      const engine::Vector3& right, const engine::Vector3& up);
    // Drops an item of that kind: taken from its pool (a new copy when all are out), its settings set, then
    // hopping from `source`, or put at `destination` at once without a drop animation. Nothing for a null
    // kind, before a level was set, or for a kind without a pool. Answers the item dropped, or null.
    static Item* Drop(ItemSettings* item, const engine::Vector3& source, const engine::Vector3& destination,
                      const engine::Vector3& right, const engine::Vector3& up);

    // The level of the last Initialize.
    LevelSettings* Settings() const { return m_settings.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Routine MakePool(engine::Ref<ItemSettings> item, engine::Scene scene);
    Item* DropKind(ItemSettings& item, const engine::Vector3& source, const engine::Vector3& destination,
                   const engine::Vector3& right, const engine::Vector3& up);

    std::vector<engine::Ref<ItemSettings>> m_defaultItems;
    engine::Ref<LevelSettings> m_settings;
};

} // namespace Vexmoor
