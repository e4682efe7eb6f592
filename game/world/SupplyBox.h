#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/core/MinMax.h"
#include "game/level/Trigger.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ItemThrower;

// A supply crate, the load of a parachute: closed (its opening animator off) until the player walks into
// its trigger sphere, which starts the opening; an event of the opening animation calls DropItems, which
// throws m_count (2 to 5 by default) random pickups of the level's drop table through the crate's item
// thrower and puts the crate away. Anything but the player leaves it closed. Tag "Item", layer ITEM, a
// kinematic rigidbody.
class SupplyBox final : public Trigger<engine::SphereCollider>
{
public:
    SupplyBox();
    ~SupplyBox() override;

    bool IsOpening() const;
    // Throws the pickups, then deactivates the crate.
    void DropItems();

    // The trigger's reset; tag "Item", layer ITEM, a kinematic rigidbody.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // The opening animator off.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnZoneEnter(engine::Collider& other) override;
    void OnZoneStay(engine::Collider& /*other*/) override {}
    void OnZoneExit(engine::Collider& /*other*/) override {}

private:
    void SetOpening(bool opening);

    engine::Ref<engine::Animator> m_animator;
    MinMax m_count{2.0f, 5.0f};
    engine::Ref<ItemThrower> m_itemThrower;
};

} // namespace Vexmoor
