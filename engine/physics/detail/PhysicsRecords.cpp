/*
 * Finds the collider behind a Bullet object through the record its user pointer names, and works
 * out where a collider's shape stands in the world.
 */
#include "engine/physics/detail/PhysicsRecords.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex)
{
    if (object == nullptr) return nullptr;
    auto* owner = static_cast<PhysicsOwner*>(object->getUserPointer());
    if (owner == nullptr) return nullptr;
    if (owner->kind == OwnerKind::Collider) return static_cast<ColliderRecord*>(owner);
    auto* body = static_cast<BodyRecord*>(owner);
    // Without a valid child index only a lone collider is certain; among several the answer is
    // null.
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size()))
        return body->children.size() == 1 ? body->children.front() : nullptr;
    return body->children[static_cast<std::size_t>(childIndex)];
}

btTransform ColliderWorldPose(const ColliderRecord& record)
{
    if (record.controller != nullptr) {
        // A controller's capsule stands upright whatever the object's rotation.
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(ToBt(record.transform->TransformPoint(record.controller->center())));
        return pose;
    }
    // The offset is applied first, in the transform's unscaled frame, and then the transform's
    // pose.
    return TransformPose(*record.transform) * record.offset;
}

} // namespace engine::detail
