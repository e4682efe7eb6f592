#pragma once

// The physics world behind PhysicsWorld, for the physics module's sources only (it includes Bullet).

#include <btBulletDynamicsCommon.h>

#include "engine/jobs/JobHandle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/BodyRegistry.h"
#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/CollisionFilter.h"
#include "engine/physics/detail/ContactReporter.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/JointRegistry.h"
#include "engine/physics/detail/PoseSync.h"
#include "engine/physics/detail/ScriptCalls.h"
#include "engine/physics/detail/WorldQueries.h"

namespace engine::detail {

// The Bullet world and the parts that run it: the registry of colliders and bodies, the joints, the
// pose sync with the transforms, the contact tracker and its reporter, the queries. Components and the
// facades enter through the members below.
//
// A pending raycast batch reads the Bullet world and the records from a worker. Every entry that reads
// or changes them on the main thread completes it first (PhysicsWorld::Current does too).
class PhysicsWorldImpl
{
public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    // Components entering, changing and leaving the world.
    void AddCollider(Collider& collider);
    void RemoveCollider(ColliderRecord& record);
    void RebuildCollider(Collider& collider);
    // The collider is being destroyed (still alive): trigger exits it owes are paid, its ignored pairs go.
    void ColliderDestroyed(Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(BodyRecord& record);
    void ApplyBodySettings(BodyRecord& record);
    void RebuildBody(BodyRecord& record);
    void NoteMove(BodyRecord& record) { m_registry.NoteMove(record); }
    void AddJoint(Joint& joint);
    void RemoveJoint(JointRecord& record);

    // One physics step: push script moves, build joints, simulate, write poses back, break joints,
    // then deliver trigger and contact callbacks. A step asked for from inside a callback is ignored.
    void Step(float dt);
    // The world shuts down: no more callbacks.
    void Shutdown();
    void SyncTransforms();

    // Settings.
    btVector3 gravity() const { return m_registry.gravity(); }
    void SetGravity(const btVector3& gravity);
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit);
    const CollisionFilter& filter() const { return m_filter; }
    void SetLayersCollide(int layer1, int layer2, bool collide);
    void SetIgnored(Collider& collider1, Collider& collider2, bool ignore);

    // Queries from the main thread: transforms are pushed first, the buffers are the world's own.
    QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction triggers) const;
    WorldQueries& PrepareQuery();
    QueryBuffers& buffers() { return m_buffers; }

    // Raycast batches: Prepare (main thread) completes the previous batch, pushes moved transforms and
    // takes the layers the job tests; the job casts through batchQueries(); Track keeps its handle.
    void CompleteBatch();
    void PrepareBatch();
    void TrackBatch(JobHandle handle);
    const WorldQueries& batchQueries() const { return m_queries; }

    // What the character controller moves through.
    btCollisionWorld& collisionWorld() { return m_world; }
    Broadphase& broadphase() { return m_broadphase; }
    ScriptCalls& scriptCalls() { return m_calls; }

    int colliderCount() const { return static_cast<int>(m_registry.colliders().size()); }
    int rigidbodyCount() const { return static_cast<int>(m_registry.bodies().size()); }
    int simulatedBodyCount() const;
    int jointCount() const { return m_joints.liveCount(); }

private:
    void RecordPreStepVelocities();

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    Broadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    DynamicsWorld m_world;

    CollisionFilter m_filter;
    ScriptCalls m_calls;
    JointRegistry m_joints;
    BodyRegistry m_registry;
    PoseSync m_sync;
    ContactTracker m_tracker;
    ContactReporter m_reporter;
    WorldQueries m_queries;
    QueryBuffers m_buffers;

    JobHandle m_pendingBatch;
    bool m_batchPending = false;
    bool m_queriesHitTriggers = true;
    bool m_stepping = false;
};

} // namespace engine::detail
