/*
 * Opens a crate by switching its animator on and empties it when DropItems is called. The
 * animator's enabled flag is the sole record of the opening, so there is no second state to keep
 * in step. Activation and deactivation both switch it off, which leaves a reused crate closed.
 */
#include "game/world/SupplyBox.h"

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/core/LayersAndTags.h"
#include "game/world/ItemThrower.h"

namespace Vexmoor {

SupplyBox::SupplyBox() = default;
SupplyBox::~SupplyBox() = default;

void SupplyBox::VisitFields(engine::FieldVisitor& visitor)
{
    Trigger<engine::SphereCollider>::VisitFields(visitor);
    engine::Field(visitor, "m_animator", m_animator);
    engine::Field(visitor, "m_count", m_count);
    engine::Field(visitor, "m_itemThrower", m_itemThrower);
}

bool SupplyBox::IsOpening() const
{
    const engine::Animator* animator = m_animator.get();
    return animator != nullptr && animator->enabled();
}

void SupplyBox::SetOpening(bool opening)
{
    if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(opening);
}

void SupplyBox::OnActivate()
{
    SetOpening(false);
}

void SupplyBox::OnDeactivate()
{
    SetOpening(false);
}

void SupplyBox::OnZoneEnter(engine::Collider& other)
{
    if (IsPlayer(other)) SetOpening(true);
}

void SupplyBox::DropItems()
{
    // The count is drawn once, before the loop, so the bound stays fixed while items drop. A crate
    // without a thrower drops nothing but is still put away.
    const int count = m_count.RandomInt();
    if (ItemThrower* thrower = m_itemThrower.get())
        for (int i = 0; i < count; ++i)
            thrower->Drop();
    gameObject()->SetActive(false);
}

void SupplyBox::OnEditorReset()
{
    gameObject()->SetTag(std::string(LayersAndTags::Tags::ITEM));
    gameObject()->SetLayer(LayersAndTags::Layers::ITEM);
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

} // namespace Vexmoor
