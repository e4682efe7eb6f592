#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/ScriptCalls.h"

namespace engine::detail {

class BodyRegistry;

// The joint components in the world and their Bullet constraints. A joint's constraint is built before
// a step once both its bodies are in the world (and rebuilt when its settings changed or a body was
// rebuilt); after the step, joints whose force or torque passed their limit break: the constraint goes,
// OnJointBreak(breakForce) reaches the scripts of the joint's object, and the component is destroyed.
//
// A removed joint's record is kept for the next joint added, so that a joint switched off and on (or a
// ragdoll's joints destroyed and made again) takes no new record.
class JointRegistry
{
public:
    JointRegistry(btDiscreteDynamicsWorld& world, ScriptCalls& calls);
    ~JointRegistry();
    JointRegistry(const JointRegistry&) = delete;
    JointRegistry& operator=(const JointRegistry&) = delete;

    void Add(Joint& joint, PhysicsWorldImpl& owner);
    void Remove(JointRecord& record);
    // Takes down the constraints that use the body (they are built again before the next step).
    void TearDownJointsOf(BodyRecord& body);

    // Builds the constraints that are missing or out of date (a dormant body they use enters the world).
    void BuildPending(BodyRegistry& bodies);
    // Breaks the joints over their limits and reports them.
    void BreakOverloaded();

    // Whether a constraint was taken down since the last call (its bodies may have nothing left to do in
    // the world).
    bool TakeReleased() { return std::exchange(m_released, false); }

    // Joints with a live constraint.
    int liveCount() const;
    // Takes every constraint out of the world and lets go of the joints (before the bodies go).
    void Clear();

private:
    struct Broken
    {
        Ref<Joint> joint;
        float force;
    };

    // The bodies the joint ties: its own, and the connected one (null: the world). False while either is
    // missing (a dormant body counts as there), or the connected body is gone or is its own.
    static bool ResolveBodies(Joint& joint, BodyRecord*& a, BodyRecord*& b);
    // The constraint's frames in both bodies (and the connected anchor, when it is automatic).
    static void PlaceFrames(Joint& joint, const btRigidBody& bodyA, const btRigidBody& bodyB,
                            btTransform& frameA, btTransform& frameB);
    void TearDown(JointRecord& record);
    void Build(JointRecord& record, BodyRegistry& bodies);

    btDiscreteDynamicsWorld& m_world;
    ScriptCalls& m_calls;
    std::vector<std::unique_ptr<JointRecord>> m_joints;
    RecordPool<JointRecord> m_spare;
    std::vector<Broken> m_broken; // the joints broken in this step, until they are reported
    bool m_released = false;
};

} // namespace engine::detail
