#pragma once

#include <memory>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;
class CharacterController;
struct RaycastCommand;

namespace detail {
class PhysicsWorldImpl;
}

// The physics world of one Runtime, shared by all loaded scenes, made on first use. Components enter it
// when they become active and enabled and leave it when they are disabled, deactivated or destroyed.
// Each physics step: transforms moved by scripts are pushed, the world is simulated for the fixed step,
// dynamic poses are written back to their transforms, broken joints are reported, then trigger and
// contact callbacks reach the scripts of both objects (and of their rigidbodies' objects).
//
// Callbacks go to every behaviour of an active object, enabled or not, so that a script can enable
// itself in response. A trigger reports pairs with colliders that move (a rigidbody or a character
// controller on either side); a solid contact needs a dynamic body on one side. A script may destroy
// anything from a callback, its own scene included: what died is skipped by the rest of the callbacks.
//
// A collider that leaves the world inside a trigger (disabled, deactivated) reports the exit on the
// next step, to both sides. One that is destroyed inside a trigger reports it at once, while it is
// being destroyed, to the scripts of the other side only, so that zone counts stay right; a script hears
// that exit only if it heard the enter. Once the runtime shuts down no callback is delivered.
class PhysicsWorld final : public Subsystem
{
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current Runtime's world, made when it does not exist yet.
    static PhysicsWorld& Current();

    void OnPhysicsStep(float fixedDeltaTime) override;
    void OnShutdown() override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore);
    bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2) const;
    void SyncTransforms();

    // Queries (see Physics). A hit pointer may be null for a yes/no answer.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers, std::span<RaycastHit> results);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
    int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers, std::span<RaycastHit> results);
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                 const Vector3& direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                 RaycastHit* hit);
    int BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                   const Vector3& direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers, std::span<RaycastHit> results);
    bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                     float maxDistance, int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
    int OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                      std::span<Collider*> results);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                   int layerMask, QueryTriggerInteraction triggers, std::span<Collider*> results);
    int OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                       QueryTriggerInteraction triggers, std::span<Collider*> results);

    // Number of colliders, rigidbodies and live joints in the world (for tests and diagnostics).
    int colliderCount() const;
    int rigidbodyCount() const;
    int jointCount() const;
    // The rigidbodies the simulation works on: a kinematic body without an enabled collider and a
    // joint (a parked ragdoll bone) is left out of it and only follows its transform, at no cost.
    int simulatedBodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend class CharacterController;
    friend struct RaycastCommand;

    std::unique_ptr<detail::PhysicsWorldImpl> m_impl;
};

} // namespace engine
