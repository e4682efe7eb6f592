#pragma once

// What the physics world keeps about each collider, rigidbody and joint in it. These records are the
// bridge between the components and Bullet; the physics module's parts read and write them, other
// modules never see them (they include Bullet).

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class CharacterController;
class Rigidbody;
class Joint;
class GameObject;
class Transform;
} // namespace engine

namespace engine::detail {

class PhysicsWorldImpl;
struct BodyRecord;
struct JointRecord;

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

// One collider in the world: its shape, where it sits, and what it belongs to. What a step reads of a
// body's collider comes first, within 64 bytes.
struct ColliderRecord : PhysicsOwner
{
    // How much of the record, from its start, a step reads of a body's collider.
    static constexpr std::size_t STEP_BYTES = 64;

    ColliderRecord() : PhysicsOwner(OwnerKind::Collider) {}
    // Back to a new record's state (its Bullet objects go).
    void Reset() { *this = ColliderRecord(); }

    bool trigger = false;
    bool mesh = false;
    bool shapeStale = false;   // the scale changed: rebuild with the body
    int layer = 0;             // as of the last step (pairs are refiltered when it changes)
    std::int32_t id = 0;       // the collider's instance id: creation order
    std::uint32_t version = 0; // transform version last pushed (body children)
    int childIndex = -1;       // place in the body's compound (-1: standalone)
    int syncIndex = -1;        // place in the registry's standalone list
    Transform* transform = nullptr;
    BodyRecord* body = nullptr;                // attached rigidbody
    CharacterController* controller = nullptr; // set for a character controller
    std::unique_ptr<btCollisionObject> object; // standalone: a collision object of its own
    PhysicsWorldImpl* world = nullptr;

    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> meshBase; // a mesh's unscaled shape (shape scales it)
    std::unique_ptr<btTriangleMesh> meshData;
    std::unique_ptr<btConvexShape> sweepShape;       // a controller's capsule grown by the skin width
    btTransform offset = btTransform::getIdentity(); // shape pose in the transform's unscaled frame
    Vector3 scale = Vector3::one();                  // the world scale the shape was built for
    float volume = 0.0f;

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

// One rigidbody in the world: the Bullet body and the colliders that make its shape. What a step reads
// and writes of a kinematic body comes first, within 240 bytes: a crowd has thousands of them.
struct BodyRecord : PhysicsOwner
{
    // How much of the record, from its start, a step reads and writes of a kinematic body.
    static constexpr std::size_t STEP_BYTES = 240;

    BodyRecord() : PhysicsOwner(OwnerKind::Body) {}
    // Back to a new record's state (its Bullet objects go), its lists empty but keeping their storage.
    void Reset()
    {
        std::vector<ColliderRecord*> keptChildren = std::move(children);
        std::vector<ColliderRecord*> keptFollowers = std::move(followers);
        std::vector<JointRecord*> keptJoints = std::move(joints);
        *this = BodyRecord();
        keptChildren.clear();
        keptFollowers.clear();
        keptJoints.clear();
        children = std::move(keptChildren);
        followers = std::move(keptFollowers);
        joints = std::move(keptJoints);
    }

    bool kinematic = false;
    bool inWorld = false;
    // Kept out of Bullet's world while it has nothing there to do: kinematic, without a collider and a
    // joint. It costs no broadphase update and no step; its Bullet pose is refreshed as it re-enters.
    bool dormant = false;
    bool moved = false;        // a kinematic body moved by MovePosition/MoveRotation in this step
    bool movePending = false;  // listed in the registry's pending moves
    bool motionListed = false; // listed in the registry's kinematic motions
    bool direct = false;       // the body's shape is its single collider's shape, not the compound
    bool detectCollisions = true;
    // Whether the body and its solid colliders are all that is on its transform, as of the registry's
    // ownership change numbered `followsAloneAt` (0: never asked).
    bool followsAlone = false;
    std::uint32_t version = 0;
    int depth = 0;
    std::int32_t id = 0;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::uint64_t followsAloneAt = 0;
    std::vector<ColliderRecord*> children;              // solid colliders, in compound order
    const std::vector<PhysicsOwner*>* owners = nullptr; // every record on its transform (the registry's)
    PhysicsWorldImpl* world = nullptr;
    btVector3 centerOfMass = btVector3(0, 0, 0); // in the transform's unscaled frame
    PoseMotionState motion;
    // A kinematic body's broadphase leaf: a cube about `leafCenter` that holds the sphere of
    // `leafRadius` about the body's origin (its bounds whatever its rotation) while the origin stays
    // within the kinematic leaves' margin of the centre. 0: not placed yet; below 0: the leaf holds
    // Bullet's bounds.
    btVector3 leafCenter = btVector3(0, 0, 0);
    btScalar leafRadius = 0;
    std::optional<btVector3> movePosition; // body-frame target of MovePosition (transform origin)
    std::optional<btQuaternion> moveRotation;

    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRecord*> followers; // triggers and meshes that move with the body
    std::vector<JointRecord*> joints;       // joints that use this body
    btVector3 preStepVelocity = btVector3(0, 0, 0);

    // The body's frame (at its centre of mass) for a transform pose: turned as the transform, about
    // the centre.
    btTransform Frame(const btTransform& transformPose) const
    {
        return btTransform(transformPose.getBasis(), transformPose(centerOfMass));
    }
    // The transform pose for a body frame.
    btTransform TransformPoseOf(const btTransform& frame) const
    {
        return btTransform(frame.getBasis(), frame(-centerOfMass));
    }
};

// One joint component in the world and its constraint, while it has one.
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

    // Back to a new record's state (its constraint goes).
    void Reset() { *this = JointRecord(); }
};

// The records a registry removed, reset, kept for the next ones it adds: a component switched off and on
// again (or destroyed and made again) takes no new record.
template <class Record> class RecordPool
{
public:
    // A fresh record: a kept one, or a new one when none is kept.
    std::unique_ptr<Record> Take()
    {
        if (m_spare.empty()) return std::make_unique<Record>();
        std::unique_ptr<Record> record = std::move(m_spare.back());
        m_spare.pop_back();
        return record;
    }

    // Takes the record out of `records` (keeping their order), resets it (Record::Reset) and keeps it.
    void Keep(std::vector<std::unique_ptr<Record>>& records, const Record& record)
    {
        for (auto it = records.begin(); it != records.end(); ++it) {
            if (it->get() != &record) continue;
            (*it)->Reset();
            m_spare.push_back(std::move(*it));
            records.erase(it);
            return;
        }
    }

private:
    std::vector<std::unique_ptr<Record>> m_spare;
};

// The key of a collider pair: the lower id in the high half.
inline std::uint64_t PairKey(std::int32_t id1, std::int32_t id2)
{
    std::uint32_t low = static_cast<std::uint32_t>(id1 < id2 ? id1 : id2);
    std::uint32_t high = static_cast<std::uint32_t>(id1 < id2 ? id2 : id1);
    return (static_cast<std::uint64_t>(low) << 32) | high;
}

// The collider behind a collision object, or behind one child of a body's compound (-1: the body's only
// collider). Null for objects that are no collider (query probes).
ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex);

// Where the collider's shape is in the world now (from its transform).
btTransform ColliderWorldPose(const ColliderRecord& record);

} // namespace engine::detail
