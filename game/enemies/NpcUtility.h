#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/core/ColliderExtensions.h"
#include "game/core/IDamage.h"
#include "game/core/IHittable.h"
#include "game/enemies/HitColliderSettings.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

// Builders of the hit volumes that follow a character's bones. A volume lives on its own object,
// named "Hit Collider", at the root of the owner's scene (outside the character's hierarchy, so that
// deactivating the character does not deactivate it); it copies its target's position, rotation and
// world scale each physics step. Main thread only.
class NpcUtility
{
public:
    NpcUtility() = delete;

    static constexpr std::string_view HIT_COLLIDER_NAME = "Hit Collider";

    // A volume from a shape record: a box record gives a DynamicHitBox, a capsule record a
    // DynamicHitCapsule, any other a DynamicHitSphere, with the record's shape, following the record's
    // target, owned by `owner`, on `layer`, in the scene of the owner's object.
    static IDynamicHitCollider<IDamage>* CreateHitCollider(const HitColliderSettings& setting,
                                                           IHittable<IDamage>* owner, int layer);
    // The same, shaped like the box, capsule or sphere collider of `source` and following `source`.
    // Throws engine::MissingReferenceException when `source` has none of these colliders.
    static IDynamicHitCollider<IDamage>* CreateHitCollider(engine::GameObject& source,
                                                           IHittable<IDamage>* owner, int layer);

    // Adds to `target`, in this order, the collider U, a rigidbody (kinematic, without gravity, with
    // discrete collision detection) and the volume T, and returns T. The volume's creation finds the
    // collider and the rigidbody already there.
    template <class T, class U> static T* AddHitComponents(engine::GameObject& target)
    {
        target.AddComponent<U>();
        engine::Rigidbody* body = target.GetComponent<engine::Rigidbody>();
        if (body == nullptr) body = target.AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
        return target.AddComponent<T>();
    }

    template <class T>
    static T* CreateHitBox(engine::GameObject& target, const engine::Vector3& center,
                           const engine::Vector3& size)
    {
        T* volume = AddHitComponents<T, engine::BoxCollider>(target);
        volume->SetCenter(center);
        volume->SetSize(size);
        return volume;
    }

    template <class T>
    static T* CreateHitCapsule(engine::GameObject& target, CapsuleColliderDirection direction,
                               const engine::Vector3& center, float height, float radius)
    {
        T* volume = AddHitComponents<T, engine::CapsuleCollider>(target);
        volume->SetDirection(direction);
        volume->SetCenter(center);
        volume->SetRadius(radius);
        volume->SetHeight(height);
        return volume;
    }

    template <class T>
    static T* CreateHitSphere(engine::GameObject& target, const engine::Vector3& center, float radius)
    {
        T* volume = AddHitComponents<T, engine::SphereCollider>(target);
        volume->SetCenter(center);
        volume->SetRadius(radius);
        return volume;
    }
};

} // namespace Vexmoor
