/*
 * Hands a touched pickup to its settings and puts it away once they accept. OnZoneEnter asks
 * IsTarget first and OnPick second, and a true result deactivates the object, which in turn brings
 * control to OnDeactivate.
 */
#include "game/world/Item.h"

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/core/LayersAndTags.h"
#include "game/world/ItemDropAnimation.h"
#include "game/world/ItemSettings.h"

namespace Vexmoor {

Item::Item() = default;
Item::~Item() = default;

void Item::VisitFields(engine::FieldVisitor& visitor)
{
    Actor::VisitFields(visitor);
    engine::Field(visitor, "m_spacer", m_spacer);
    engine::Field(visitor, "m_dropAnimation", m_dropAnimation);
}

void Item::OnZoneEnter(engine::Collider& other)
{
    ItemSettings* settings = m_settings.get();
    if (settings == nullptr || !settings->IsTarget(other)) return;
    // A false result leaves the item active, so a later entry can try again.
    if (settings->OnPick(*other.gameObject(), *this)) gameObject()->SetActive(false);
}

void Item::OnDeactivate()
{
    // Switched off here as well because an item can be put away while resting, when its spacer may
    // be running.
    if (engine::Behaviour* spacer = m_spacer.get()) spacer->SetEnabled(false);
    Actor::OnDeactivate();
}

void Item::OnEditorReset()
{
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (engine::SphereCollider* sphere = GetComponent<engine::SphereCollider>()) sphere->SetIsTrigger(true);
    gameObject()->SetLayer(LayersAndTags::Layers::ITEM);
    gameObject()->SetTag(std::string(LayersAndTags::Tags::ITEM));
}

} // namespace Vexmoor
