#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/scene/TransformChangeLog.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::detail {

class JointRegistry;

// The colliders and rigidbodies in the world and their Bullet objects. A collider joins the nearest
// rigidbody on its object or its ancestors: its solid shape becomes a child of the body's compound (or
// the body's shape itself when it is the only one, centred), while triggers and meshes get a kinematic
// collision object of their own that follows the body. Without a body a collider is a static object.
// Adding or removing a body moves the colliders below it between owners. Removed records are kept, reset,
// for the next ones added (RecordPool).
//
// Collision objects of their own enter Bullet's broadphase together, at InsertEntering (the pose sync
// calls it before every query and step): added one at a time, between a scene's own allocations, they
// scatter Bullet's tree over the heap and slow every ray after. Each gets its bounds the way Bullet's
// own update computes them (grown by the contact threshold), so that a query answers the same for an
// object that never moved and for one that did, and the same as a plain Bullet world of the shapes.
class BodyRegistry
{
public:
    // A collider with a collision object of its own and the transform version last pushed.
    struct SyncSlot
    {
        Transform* transform;
        std::uint32_t version;
        ColliderRecord* record;
    };

    // The records of the colliders and bodies on one transform.
    using Owners = std::vector<PhysicsOwner*>;

    BodyRegistry(btDiscreteDynamicsWorld& world, Broadphase& broadphase, JointRegistry& joints);
    ~BodyRegistry();
    BodyRegistry(const BodyRegistry&) = delete;
    BodyRegistry& operator=(const BodyRegistry&) = delete;

    void AddCollider(Collider& collider, PhysicsWorldImpl& owner);
    void RemoveCollider(ColliderRecord& record);
    // The collider's shape settings changed: it is taken out and put back.
    void RebuildCollider(Collider& collider, PhysicsWorldImpl& owner);

    void AddBody(Rigidbody& rigidbody, PhysicsWorldImpl& owner);
    void RemoveBody(BodyRecord& record);
    // Mass, kinematic, drag, gravity use, constraints, detection or material changed.
    void ApplyBodySettings(BodyRecord& record);
    // Rebuilds the compound, centre of mass and mass properties from the body's colliders.
    void RebuildBody(BodyRecord& record);
    // The collider's shape no longer fits its transform's scale: a standalone one is rebuilt at once, a
    // body's child with its body.
    void RebuildStandaloneShape(ColliderRecord& record);

    // The body has a MovePosition or MoveRotation for the next step: it is listed until the step has
    // written it back.
    void NoteMove(BodyRecord& record);
    std::span<BodyRecord* const> pendingMoves() const { return m_pendingMoves; }
    // Empties the list, whose walker has cleared each record's `movePending` and `moved`.
    void ForgetPendingMoves();
    // The dynamic bodies in the world.
    std::span<BodyRecord* const> dynamicBodies() const { return m_dynamic; }
    // The kinematic body's pose (or the velocity Bullet gives it) may have changed since the last step:
    // it is listed for the next step to save its motion. The step drops what it finds still.
    void NoteKinematicMotion(BodyRecord& record)
    {
        if (record.motionListed) return;
        record.motionListed = true;
        m_kinematicMotions.push_back(&record);
    }
    std::vector<BodyRecord*>& kinematicMotions() { return m_kinematicMotions; }
    // Brings a body's broadphase leaf up to its pose. A kinematic body that uses its collider's shape
    // directly has a leaf that holds its bounding sphere wherever it turns, so it is left as it is until
    // the body's origin leaves its margin: neither the shape nor the proxy is read then. Any other
    // body's bounds are worked out by Bullet.
    void UpdateBounds(BodyRecord& record);
    // False when a pair's two objects are too far apart for a contact: one is a kinematic body with a
    // leaf of its own (see UpdateBounds), and the box of its sphere where the body is now lies off the
    // other's bounds by more than a contact's threshold. A pair of such a body is found by its leaf,
    // which is larger than the body; any other pair may meet. The other's bounds are its proxy's box,
    // which its moves keep up to date (grown by the threshold, as Bullet grows bounds).
    static bool PairMayTouch(const btBroadphaseProxy& proxy0, const btBroadphaseProxy& proxy1);

    // Writes the pose the world gave the body to its transform. The transform's own change is not
    // listed when the body and its solid colliders there are all that follow it: the caller brings
    // their versions up to date. What moves below it is listed as ever.
    void WriteTransform(BodyRecord& record, const Vector3& position, const Quaternion& rotation);

    // A dormant body enters the world (a joint is about to use it).
    void Wake(BodyRecord& record);
    // Bodies in the world that have nothing there to do any more (their last joint went) leave it.
    void SettleDormant();

    // Makes Bullet pair the owner's objects again (the filter's answer for them changed).
    void Refilter(PhysicsOwner& owner);
    void RefilterAll();

    // Puts the collision objects added since the last call into the broadphase, in the order added.
    void InsertEntering();

    btVector3 gravity() const { return m_gravity; }
    void SetGravity(const btVector3& gravity);
    // The fixed step that damping is worked out for; bodies are updated when it changes.
    void SetStepLength(float dt);

    std::span<const std::unique_ptr<ColliderRecord>> colliders() const { return m_colliders; }
    std::span<const std::unique_ptr<BodyRecord>> bodies() const { return m_bodies; }
    std::span<SyncSlot> standalone() { return m_standalone; }
    // The transforms with records to follow them that moved since the last call (valid until the
    // next), and the records on each.
    std::span<const TransformChangeLog::Entry> TakeMoved() { return m_moved.Take(); }
    static const Owners& OwnersOf(const TransformChangeLog::Entry& moved)
    {
        return *static_cast<const Owners*>(moved.tag);
    }

private:
    BodyRecord* FindBody(Transform& transform) const;
    // Makes the collider part of `body` (null: static) and puts it in the world.
    void Attach(ColliderRecord& record, BodyRecord* body, bool rebuild);
    void Detach(ColliderRecord& record, bool rebuild);
    void MakeStandalone(ColliderRecord& record);
    void LeaveStandalone(ColliderRecord& record);
    static bool InWorld(const btCollisionObject& object);
    void InsertNow(btCollisionObject& object);
    // Puts the body in the world, or keeps it dormant when it has nothing to do there.
    void AddBodyToWorld(BodyRecord& record);
    void RemoveBodyFromWorld(BodyRecord& record);
    static bool WantsWorld(const BodyRecord& record);
    void Enter(BodyRecord& record);
    void GoDormant(BodyRecord& record);
    void ComputeCenterOfMass(BodyRecord& record);
    void BuildCompound(BodyRecord& record);
    void AddOwner(Transform& transform, PhysicsOwner& owner);
    void ForgetOwner(Transform& transform, PhysicsOwner& owner);
    // Watches the transform while a record on it follows it.
    void Rewatch(Transform& transform);
    // Only the body and its solid colliders are on its transform. The answer is kept on the record until
    // the next change of what is on a transform or of where a collider belongs.
    bool FollowsAlone(BodyRecord& record) const;
    static bool OwnsTransformAlone(const BodyRecord& record);
    void OwnershipChanged() { ++m_ownership; }

    btDiscreteDynamicsWorld& m_world;
    Broadphase& m_broadphase;
    JointRegistry& m_joints;
    std::vector<std::unique_ptr<ColliderRecord>> m_colliders;
    std::vector<std::unique_ptr<BodyRecord>> m_bodies;
    RecordPool<ColliderRecord> m_spareColliders;
    RecordPool<BodyRecord> m_spareBodies;
    std::vector<SyncSlot> m_standalone;
    std::unordered_map<Transform*, Owners> m_owners; // the log's tags point at these (nodes stay put)
    std::uint64_t m_ownership = 1;                   // counts the changes FollowsAlone depends on
    TransformChangeLog m_moved;
    std::vector<ColliderRecord*> m_entering; // standalone objects not in the broadphase yet
    btVector3 m_gravity = btVector3(0.0f, -9.81f, 0.0f);
    float m_stepLength = 0.0f; // 0: no step yet
    std::vector<Collider*> m_attachScratch;
    std::vector<ColliderRecord*> m_memberScratch;
    std::vector<BodyRecord*> m_pendingMoves;
    std::vector<BodyRecord*> m_dynamic;
    std::vector<BodyRecord*> m_kinematicMotions;
};

} // namespace engine::detail
