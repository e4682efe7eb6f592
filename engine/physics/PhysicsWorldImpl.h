#pragma once

// The physics world's state over Bullet, shared by the physics module's sources only (never included
// by other modules: engine users see the component and facade headers).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/jobs/JobHandle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Collider;
class CharacterController;
class Rigidbody;
class Joint;
class GameObject;
class Transform;
class PhysicsWorld;
} // namespace engine

namespace engine::detail {

struct BodyRecord;
struct JointRecord;
struct PhysicsWorldImpl;

inline btVector3 ToBt(const Vector3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v)
{
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}

// What a Bullet collision object's user pointer names.
enum class OwnerKind : std::uint8_t
{
    Collider, // a collision object of its own (static, trigger, mesh, character controller)
    Body,     // a rigidbody whose compound shape holds its solid colliders
};

struct PhysicsOwner
{
    explicit PhysicsOwner(OwnerKind kindValue) : kind(kindValue) {}
    OwnerKind kind;
};

// Layer and world bookkeeping of one collider in the world.
struct ColliderRecord : PhysicsOwner
{
    ColliderRecord() : PhysicsOwner(OwnerKind::Collider) {}

    PhysicsWorldImpl* world = nullptr;
    Collider* collider = nullptr;
    CharacterController* controller = nullptr; // set for a character controller
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::int32_t id = 0; // the collider's instance id: creation order
    bool trigger = false;
    bool mesh = false;
    int layer = 0; // as of the last step (pairs are refiltered when it changes)

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> meshBase; // a mesh's unscaled shape (shape scales it)
    std::unique_ptr<btTriangleMesh> meshData;
    std::unique_ptr<btConvexShape> sweepShape;       // a controller's capsule grown by the skin width
    btTransform offset = btTransform::getIdentity(); // shape pose in the transform's unscaled frame
    Vector3 scale = Vector3::one();                  // the world scale the shape was built for
    bool shapeStale = false;                         // the scale changed: rebuild with the body
    float volume = 0.0f;

    std::unique_ptr<btCollisionObject> object; // standalone: a collision object of its own
    BodyRecord* body = nullptr;                // attached rigidbody
    int childIndex = -1;                       // place in the body's compound (-1: standalone)
    int syncIndex = -1;                        // place in the world's standalone list
    std::uint32_t version = 0;                 // transform version last pushed (body children)

    // Per-query scratch: which query last saw this collider and where its hit went.
    std::uint32_t queryStamp = 0;
    int queryIndex = -1;
    // The object's layer when the pending raycast batch was scheduled: the batch job reads this in
    // place of the game object, which the main thread may change while the job runs.
    int batchLayer = 0;
};

// A kinematic body reads its next pose from here at each step.
struct PoseMotionState : btMotionState
{
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& worldTrans) const override { worldTrans = pose; }
    void setWorldTransform(const btTransform& worldTrans) override { pose = worldTrans; }
};

struct BodyRecord : PhysicsOwner
{
    BodyRecord() : PhysicsOwner(OwnerKind::Body) {}

    PhysicsWorldImpl* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::int32_t id = 0;

    PoseMotionState motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRecord*> children;       // solid colliders, in compound order
    std::vector<ColliderRecord*> followers;      // triggers and meshes that move with the body
    std::vector<JointRecord*> joints;            // joints that use this body
    btVector3 centerOfMass = btVector3(0, 0, 0); // in the transform's unscaled frame
    bool direct = false; // the body's shape is its single collider's shape, not the compound
    bool kinematic = false;
    bool inWorld = false;
    bool detectCollisions = true;
    std::uint32_t version = 0;
    std::optional<btVector3> movePosition; // body-frame target of MovePosition (transform origin)
    std::optional<btQuaternion> moveRotation;
    bool moved = false; // a kinematic body moved by MovePosition/MoveRotation in this step
    btVector3 preStepVelocity = btVector3(0, 0, 0);
    int depth = 0;

    btTransform Frame(const btTransform& transformPose) const
    {
        return transformPose * btTransform(btQuaternion::getIdentity(), centerOfMass);
    }
};

struct JointRecord
{
    PhysicsWorldImpl* world = nullptr;
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    bool dirty = true;
    bool broken = false;
};

// One collider pair touching (or overlapping, for triggers) after a step.
struct PairState
{
    std::uint64_t key = 0; // lower id in the high half
    Ref<Collider> a;       // the collider with the lower id
    Ref<Collider> b;
    bool trigger = false;
    int firstPoint = 0; // in the step's contact points, seen from a
    int pointCount = 0;
    Vector3 impulse;          // on a
    Vector3 relativeVelocity; // b's velocity minus a's
};

enum class PairEvent : std::uint8_t
{
    Enter,
    Stay,
    Exit,
};

struct PendingPairEvent
{
    PairEvent event;
    int pair; // index into the current pairs (enter, stay) or the previous ones (exit)
};

struct QueryFilter
{
    int layerMask = ~0;
    bool hitTriggers = true;
    bool batchLayers = false; // test ColliderRecord::batchLayer, not the game object's layer
};

// One candidate hit of a query, before it is turned into a RaycastHit.
struct QueryHit
{
    ColliderRecord* record = nullptr;
    float fraction = 0.0f;
    Vector3 point;
    Vector3 normal;
    bool startInside = false;
};

struct PhysicsWorldImpl
{
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();

    // Registration.
    void AddCollider(Collider& collider);
    void RemoveCollider(ColliderRecord& record);
    void RebuildCollider(Collider& collider); // shape settings changed
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(BodyRecord& record);
    void ApplyBodySettings(BodyRecord& record); // mass, kinematic, drag, ... changed
    void AddJoint(Joint& joint);
    void RemoveJoint(JointRecord& record);
    void ForgetCollider(std::int32_t id);
    BodyRecord* FindBody(Transform& transform);
    // Makes the collider part of `body` (null: static) and puts it in the world.
    void Attach(ColliderRecord& record, BodyRecord* body, bool rebuild);
    void Detach(ColliderRecord& record, bool rebuild);
    void MakeStandalone(ColliderRecord& record);
    // Rebuilds the compound, centre of mass and mass properties from the body's colliders.
    void RebuildBody(BodyRecord& record);

    // Filtering.
    bool LayersCollide(int layer1, int layer2) const { return (layerMatrix[layer1] >> layer2) & 1u; }
    bool Ignored(std::int32_t id1, std::int32_t id2) const;
    bool CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const;
    bool ShouldPair(const PhysicsOwner* owner0, const PhysicsOwner* owner1) const;
    void Refilter(PhysicsOwner& owner);
    void RefilterAll();
    static ColliderRecord* Resolve(const btCollisionObject* object, int childIndex);
    bool Accept(const ColliderRecord& record, const QueryFilter& filter) const;
    QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction triggers) const;

    // Transforms and steps.
    // Pushes script-moved transforms; before a step also layer changes, moves and joints.
    void Sync(bool forStep);
    void SyncTransforms();
    void SyncForStep();
    void Step(float dt);
    void WriteBack();
    void BuildJoints();
    void CheckJointBreaks();
    void GatherPairs();
    void DeliverPairEvents();

    // The raycast batch. While a batch job is pending it reads the Bullet world and the records from
    // a worker, so every main-thread entry here that reads or changes them (and PhysicsWorld::Current)
    // calls CompleteBatch first. PrepareBatch (main thread) completes the previous batch, pushes moved
    // transforms and takes the layers the job tests. CastBatchRay (the job) touches no shared
    // scratch: no sync, no stamps, no hit list.
    void CompleteBatch();
    void PrepareBatch();
    bool CastBatchRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                      const QueryFilter& filter, RaycastHit& out);
    JobHandle pendingBatch;
    bool batchPending = false;

    // Queries.
    std::uint32_t NextStamp();
    bool CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                 const QueryFilter& filter, bool all);
    bool CastShape(const btConvexShape& shape, const btTransform& from, const Vector3& direction,
                   float maxDistance, const QueryFilter& filter, bool all);
    // Colliders overlapping the shape at the pose, collected into `overlaps` (unsorted).
    void Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                 bool firstOnly);
    void FillHit(const QueryHit& hit, float length, RaycastHit& out) const;
    int FillAll(float length, std::span<RaycastHit> results);

    // The character controller.
    CollisionFlags MoveController(ColliderRecord& record, const Vector3& motion);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    struct PairFilterCallback : btOverlapFilterCallback
    {
        PhysicsWorldImpl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    } pairFilter;

    // Colliders with collision objects of their own, with the transform version last pushed (kept
    // side by side so that the scan before every query touches one transform per collider).
    struct SyncSlot
    {
        Transform* transform;
        std::uint32_t version;
        ColliderRecord* record;
    };
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<SyncSlot> standalone;
    std::uint64_t syncedEpoch = 0; // transform epoch of the last full scan (when transforms have one)
    bool epochValid = false;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;

    std::uint32_t layerMatrix[32];
    bool queriesHitTriggers = true;
    std::unordered_set<std::uint64_t> ignoredPairs;
    btVector3 gravity = btVector3(0.0f, -9.81f, 0.0f);
    float lastStep = 0.0f;

    // Contacts and triggers.
    struct RawPoint
    {
        std::uint64_t key;
        ColliderRecord* a; // lower id
        ColliderRecord* b;
        bool trigger;
        ContactPoint point; // seen from a
        float impulse;
        int order;
    };
    std::vector<RawPoint> rawPoints;
    std::vector<ContactPoint> contactPoints;
    std::vector<ContactPoint> viewPoints;
    std::vector<PairState> pairs;
    std::vector<PairState> previousPairs;
    std::vector<PendingPairEvent> events;
    bool delivering = false;

    // Query scratch.
    std::uint32_t queryStamp = 0;
    std::vector<QueryHit> hits;
    std::vector<ColliderRecord*> overlaps;
    btCollisionObject probe;
    btSphereShape pointShape{1e-4f};

    // Write-back scratch.
    std::vector<BodyRecord*> moving;
    std::vector<Collider*> attachScratch;
};

// The key of a collider pair: the lower id in the high half.
inline std::uint64_t PairKey(std::int32_t id1, std::int32_t id2)
{
    std::uint32_t low = static_cast<std::uint32_t>(id1 < id2 ? id1 : id2);
    std::uint32_t high = static_cast<std::uint32_t>(id1 < id2 ? id2 : id1);
    return (static_cast<std::uint64_t>(low) << 32) | high;
}

btTransform TransformPose(const Transform& transform);
// Where the collider's shape is in the world now (from its transform).
btTransform ColliderWorldPose(const ColliderRecord& record);

} // namespace engine::detail
