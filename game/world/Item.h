#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Behaviour.h"
#include "game/core/Actor.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ItemDropAnimation;
class ItemSettings;

// A pickup lying in the world (a health pack, coins, an ammunition box, a thrown knife). Its object carries
// a kinematic rigidbody without gravity, a trigger sphere collider, the item's spacer and its drop
// animation; layer ITEM, tag "Item". It is taken when a collider whose tag its settings accept enters the
// sphere and the settings give it (a player pickup needs the player on the collider's object or its active
// children): it then deactivates, back into the item spawner's pool. An item never dropped has no settings
// and is never taken. Its settings keep their last value while it sits in the pool; the spawner sets them
// at every drop.
class Item final : public Actor
{
public:
    Item();
    ~Item() override;

    ItemSettings* Settings() const { return m_settings.get(); }
    void SetSettings(ItemSettings* settings) { m_settings = settings; }
    // The hop of a drop (may be null: the item is put at its landing point at once).
    ItemDropAnimation* DropAnimation() const { return m_dropAnimation.get(); }
    // The item's spacer (its ItemSpacer), switched off while the item hops or is put away.
    engine::Behaviour* Spacer() const { return m_spacer.get(); }

    void OnZoneEnter(engine::Collider& other) override;

    // A kinematic rigidbody without gravity, a trigger sphere, layer ITEM, tag "Item".
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Switches the spacer off.
    void OnDeactivate() override;

private:
    engine::Ref<ItemSettings> m_settings;
    engine::Ref<engine::Behaviour> m_spacer;
    engine::Ref<ItemDropAnimation> m_dropAnimation;
};

} // namespace Vexmoor
