/*
 * Wraps small collider, contact and rigidbody queries as stateless helpers.
 */
#include "game/core/ColliderExtensions.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Vexmoor {

CapsuleColliderDirection ColliderExtensions::GetDirection(const engine::CapsuleCollider& capsule)
{
    // The cast checks nothing, so the enum values must stay equal to the engine's axis numbers.
    return static_cast<CapsuleColliderDirection>(capsule.direction());
}

void ColliderExtensions::SetDirection(engine::CapsuleCollider& capsule, CapsuleColliderDirection direction)
{
    capsule.SetDirection(static_cast<int>(direction));
}

bool CollisionExtensions::CompareTag(const engine::Collision& contact, std::string_view tag)
{
    return contact.gameObject != nullptr && contact.gameObject->CompareTag(tag);
}

bool RigidbodyExtensions::IsStationary(const engine::Rigidbody& body)
{
    // Comparing squares avoids a square root; the limit corresponds to a speed of about 0.707, not
    // 0.5.
    return body.velocity().sqrMagnitude() < 0.5f;
}

} // namespace Vexmoor
