#include "engine/physics/detail/PoseSync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Prefetch.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

constexpr std::size_t RESERVED_MOVING = 64;
// How many records ahead the walks over a crowd's bodies start loading the next ones.
constexpr std::size_t AHEAD = 4;

// Bullet's save of a kinematic body's motion (btRigidBody::saveKinematicState), with the pose at hand:
// the body takes it, with the velocity that took it there from its last save. Bullet's own asks the
// motion state for it, through a field of the body that nothing else of the step reads.
void SaveMotion(btRigidBody& body, const btTransform& pose, btScalar timeStep)
{
    if (timeStep == 0) return;
    btVector3 linear;
    btVector3 angular;
    btTransformUtil::calculateVelocity(body.getInterpolationWorldTransform(), pose, timeStep, linear,
                                       angular);
    body.setWorldTransform(pose);
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    body.setInterpolationLinearVelocity(linear);
    body.setInterpolationAngularVelocity(angular);
    body.setInterpolationWorldTransform(pose);
}

int DepthOf(const Transform* transform)
{
    int depth = 0;
    for (const Transform* t = transform->parent(); t != nullptr; t = t->parent())
        ++depth;
    return depth;
}

} // namespace

PoseSync::PoseSync(btDiscreteDynamicsWorld& world, BodyRegistry& registry)
    : m_world(world), m_registry(registry)
{
    m_moving.reserve(RESERVED_MOVING);
}

void PoseSync::PushMovedTransforms()
{
    m_registry.InsertEntering();
    RefilterChangedLayers();
    for (const TransformChangeLog::Entry& moved : m_registry.TakeMoved()) {
        for (PhysicsOwner* owner : BodyRegistry::OwnersOf(moved)) {
            if (owner->kind == OwnerKind::Body) {
                auto& body = static_cast<BodyRecord&>(*owner);
                PushBodyPose(body);
                PushChildren(body);
                continue;
            }
            auto& record = static_cast<ColliderRecord&>(*owner);
            if (record.syncIndex >= 0) {
                PushSlot(m_registry.standalone()[static_cast<std::size_t>(record.syncIndex)]);
            } else if (record.body != nullptr && record.body->transform != moved.transform) {
                // A solid collider under its body's transform: the body's compound holds it. On the
                // body's own transform the body is one of the owners, pushed already.
                PushBodyPose(*record.body);
                PushChildren(*record.body);
            }
        }
    }
}

void PoseSync::PrepareStep(bool stepRuns)
{
    // The step itself updates the bounds of awake dynamic bodies and active objects of their own:
    // pushing them here too would move each broadphase leaf twice.
    m_stepUpdatesBounds = stepRuns;
    PushMovedTransforms();
    m_stepUpdatesBounds = false;
    ApplyPendingMoves(stepRuns);
}

void PoseSync::PushBodyPose(BodyRecord& record)
{
    std::uint32_t version = record.transform->changeVersion();
    if (version == record.version || record.dormant) return;
    btTransform frame = record.Frame(TransformPose(*record.transform));
    btRigidBody& body = *record.body;
    body.setWorldTransform(frame);
    if (record.kinematic) {
        record.motion.pose = frame;
        m_registry.NoteKinematicMotion(record);
    } else {
        body.setInterpolationWorldTransform(frame);
        body.activate(true);
    }
    if (record.inWorld && !StepUpdatesBoundsOf(record)) m_registry.UpdateBounds(record);
    record.version = version;
}

bool PoseSync::StepUpdatesBoundsOf(const BodyRecord& record) const
{
    // Of bodies, the step updates an awake dynamic one's bounds alone. A kinematic one's are updated at
    // the push: back at the pose of its last save (moved away and back for a query in between), the step
    // would find it still and leave them where the query had it.
    return m_stepUpdatesBounds && !record.kinematic && record.body->isActive();
}

void PoseSync::PushChildren(BodyRecord& record)
{
    // The body's colliders may have moved (or scaled) on their own transforms.
    bool rebuild = false;
    bool childMoved = false;
    for (ColliderRecord* child : record.children) {
        std::uint32_t childVersion = child->transform->changeVersion();
        if (childVersion == child->version) continue;
        child->version = childVersion;
        if (!SameScale(child->transform->lossyScale(), child->scale)) {
            child->shapeStale = true; // rebuilt once the body is out of the world
            rebuild = true;
            continue;
        }
        // On the body's own transform the collider's pose in the body's frame is its offset, which only
        // the rebuilds of its shape change: worked out again from the two world poses, it would only
        // differ by rounding, and a body using its shape directly would be rebuilt for nothing.
        if (child->transform == record.transform) continue;
        btTransform local =
            record.Frame(TransformPose(*record.transform)).inverse() * ColliderWorldPose(*child);
        if (SameTransform(local, record.compound->getChildTransform(child->childIndex))) continue;
        if (record.direct) {
            rebuild = true;
            continue;
        }
        record.compound->updateChildTransform(child->childIndex, local, false);
        childMoved = true;
    }
    if (rebuild) {
        m_registry.RebuildBody(record);
    } else if (childMoved) {
        record.compound->recalculateLocalAabb();
        if (record.inWorld && !StepUpdatesBoundsOf(record)) m_registry.UpdateBounds(record);
    }
}

void PoseSync::PushSlot(BodyRegistry::SyncSlot& slot)
{
    std::uint32_t version = slot.transform->changeVersion();
    if (version == slot.version) return;
    slot.version = version;
    ColliderRecord& record = *slot.record;
    if (!SameScale(record.transform->lossyScale(), record.scale)) m_registry.RebuildStandaloneShape(record);
    btCollisionObject& object = *record.object;
    btTransform pose = ColliderWorldPose(record);
    object.setWorldTransform(pose);
    if (record.body == nullptr && record.controller == nullptr) object.setInterpolationWorldTransform(pose);
    if (!m_stepUpdatesBounds || !object.isActive()) m_world.updateSingleAabb(&object);
}

void PoseSync::RefilterChangedLayers()
{
    // Queries and the pair filter read the records' layers: they are brought up to date before each.
    std::uint64_t changes = GameObject::layerChanges();
    if (changes == m_layerChanges) return;
    m_layerChanges = changes;
    for (const std::unique_ptr<ColliderRecord>& record : m_registry.colliders()) {
        int layer = record->gameObject->layer();
        if (layer == record->layer) continue;
        record->layer = layer;
        m_registry.Refilter(*record);
    }
}

void PoseSync::ApplyPendingMoves(bool stepSaves)
{
    std::span<BodyRecord* const> pendingMoves = m_registry.pendingMoves();
    const std::size_t count = pendingMoves.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count) PrefetchLines(pendingMoves[i + AHEAD], BodyRecord::STEP_BYTES);
        BodyRecord& record = *pendingMoves[i];
        // A kinematic body in the world takes its move when the step saves its motion, which reads and
        // writes the same parts of it: listed for that save, its move waits there. Until then nothing
        // reads its pose in the world, which the save sets.
        if (stepSaves && record.kinematic && record.inWorld) {
            m_registry.NoteKinematicMotion(record);
            continue;
        }
        ApplyMove(record);
    }
}

void PoseSync::ApplyMove(BodyRecord& record)
{
    if (!record.movePosition && !record.moveRotation) return;
    // A move of both position and rotation needs nothing of the transform.
    btTransform pose = record.movePosition && record.moveRotation ? btTransform::getIdentity()
                                                                  : TransformPose(*record.transform);
    if (record.movePosition) pose.setOrigin(*record.movePosition);
    if (record.moveRotation) pose.setRotation(*record.moveRotation);
    btTransform frame = record.Frame(pose);
    record.movePosition.reset();
    record.moveRotation.reset();
    // A body in the world already holds its transform's pose: a move to where it is is none (a
    // dormant one's pose is stale, so its move is always written).
    if (record.kinematic && record.inWorld && frame == record.motion.pose) return;
    record.moved = true;
    if (record.kinematic) {
        record.motion.pose = frame;
        m_registry.NoteKinematicMotion(record);
    } else {
        record.body->setWorldTransform(frame);
        record.body->setInterpolationWorldTransform(frame);
        record.body->activate(true);
    }
}

void PoseSync::WriteBack()
{
    // What moves: the dynamic bodies awake or moved, and the kinematic ones moved.
    m_moving.clear();
    std::size_t most = m_registry.dynamicBodies().size() + m_registry.pendingMoves().size();
    if (most > m_moving.capacity()) m_moving.reserve(2 * most);
    for (BodyRecord* record : m_registry.dynamicBodies())
        if (record->body->isActive() || record->moved) m_moving.push_back(record);
    // The pending moves are done with once listed here, and their flags are cleared on the way: what
    // follows reads neither.
    for (BodyRecord* record : m_registry.pendingMoves()) {
        if (record->kinematic && record->moved && (record->inWorld || record->dormant))
            m_moving.push_back(record);
        record->movePending = false;
        record->moved = false;
    }
    m_registry.ForgetPendingMoves();
    // Parents before children; bodies none of which is below another (all at one depth) in the lists'
    // own order.
    bool nested = false;
    const std::size_t count = m_moving.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * AHEAD < count) PrefetchLines(m_moving[i + 2 * AHEAD]->children.data(), sizeof(void*));
        if (i + AHEAD < count) PrefetchLines(m_moving[i + AHEAD]->transform, sizeof(Transform));
        BodyRecord* record = m_moving[i];
        record->depth = DepthOf(record->transform);
        nested = nested || record->depth != m_moving.front()->depth;
    }
    if (nested) {
        std::sort(m_moving.begin(), m_moving.end(), [](const BodyRecord* a, const BodyRecord* b) {
            return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
        });
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count && !m_moving[i + AHEAD]->children.empty())
            PrefetchLines(m_moving[i + AHEAD]->children.front(), ColliderRecord::STEP_BYTES);
        BodyRecord* record = m_moving[i];
        const btTransform& frame =
            record->kinematic ? record->motion.pose : record->body->getWorldTransform();
        btTransform pose = record->TransformPoseOf(frame);
        m_registry.WriteTransform(*record, FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Written by the world: not a script move to push back at the next sync. What is written after
        // it lies beside or below it, so its versions and its colliders' stay as they are now.
        record->version = record->transform->changeVersion();
        for (ColliderRecord* child : record->children)
            child->version = child->transform->changeVersion();
    }
    // What moved with them below their transforms follows now, while it is at hand; the written bodies
    // themselves are up to date.
    PushMovedTransforms();
}

void PoseSync::SaveKinematicStates(btScalar timeStep)
{
    std::vector<BodyRecord*>& listed = m_registry.kinematicMotions();
    std::size_t kept = 0;
    const std::size_t count = listed.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * AHEAD < count) PrefetchLines(listed[i + 2 * AHEAD], BodyRecord::STEP_BYTES);
        if (i + AHEAD < count) {
            // What the save reads and writes of a body lies from its start to its velocities.
            const btRigidBody& ahead = *listed[i + AHEAD]->body;
            const auto* start = reinterpret_cast<const char*>(&ahead);
            const auto* end = reinterpret_cast<const char*>(&ahead.getAngularVelocity() + 1);
            PrefetchLines(start, static_cast<std::size_t>(end - start));
        }
        BodyRecord* record = listed[i];
        // The move left for this save (listed already, so the list does not grow). A body that left
        // the world since, made dormant, still takes it: its transform is written after the step.
        if (record->movePending) ApplyMove(*record);
        if (!record->kinematic || !record->inWorld) {
            record->motionListed = false;
            continue;
        }
        btRigidBody& body = *record->body;
        // Bullet saves no sleeping body; it is saved once it wakes.
        if (body.getActivationState() == ISLAND_SLEEPING) {
            listed[kept++] = record;
            continue;
        }
        const btTransform& pose = record->motion.pose;
        // A body already at its motion state's pose was put there by its push, which updated its bounds
        // too; only a script's move (written to the motion state alone) takes it elsewhere now.
        bool boundsCurrent = pose == body.getWorldTransform();
        if (boundsCurrent && pose == body.getInterpolationWorldTransform()) {
            // Still since its last save.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            record->motionListed = false;
            continue;
        }
        SaveMotion(body, pose, timeStep);
        // Otherwise its bounds follow at once, while it is at hand: nothing before the collision
        // detection moves it again, and its pairs come out the same in any order of the bounds' updates.
        if (!boundsCurrent) m_registry.UpdateBounds(*record);
        listed[kept++] = record; // saved again at the next step, which finds it still unless it moves
    }
    listed.resize(kept);
}

void PoseSync::UpdateStepBounds()
{
    for (BodyRecord* record : m_registry.dynamicBodies())
        if (record->body->isActive()) m_world.updateSingleAabb(record->body.get());
    // Collision objects of their own that move (controllers, what follows a body) as Bullet does.
    for (const BodyRegistry::SyncSlot& slot : m_registry.standalone()) {
        btCollisionObject& object = *slot.record->object;
        if (object.isActive() && object.getBroadphaseHandle() != nullptr) m_world.updateSingleAabb(&object);
    }
}

} // namespace engine::detail
