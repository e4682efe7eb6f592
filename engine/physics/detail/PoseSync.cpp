#include "engine/physics/detail/PoseSync.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

constexpr std::size_t RESERVED_MOVING = 64;
constexpr std::size_t RESERVED_SUBTREE = 64;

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
    m_walk.reserve(RESERVED_SUBTREE);
    m_subtreeColliders.reserve(RESERVED_SUBTREE);
    m_subtreeBodies.reserve(RESERVED_SUBTREE);
}

void PoseSync::PushMovedTransforms()
{
    m_registry.InsertEntering();
    std::uint64_t epoch = Transform::globalChangeVersion();
    if (m_epochValid && epoch == m_syncedEpoch) return;
    ScanAll();
}

void PoseSync::PushMovedTransforms(const ColliderRecord& mover)
{
    m_registry.InsertEntering();
    std::uint64_t epoch = Transform::globalChangeVersion();
    if (m_epochValid && epoch == m_syncedEpoch) return;
    if (m_epochValid && OnlySubtreeMoved(mover, epoch - m_syncedEpoch)) {
        PushSubtree();
        m_syncedEpoch = epoch;
        return;
    }
    ScanAll();
}

void PoseSync::ScanAll()
{
    PushBodies();
    PushStandalone();
    m_epochValid = true;
    m_syncedEpoch = Transform::globalChangeVersion();
}

// `changes` pose changes happened since the last sync. When the mover changed d times (its version
// against the one last pushed) and its subtree has n transforms, they account for at least d + (n - 1)
// of them: each change of the mover reached every descendant it had then, and a transform that joined
// the subtree later changed as it was parented. So when d is 1 and changes is n, or n is 1 and changes
// is d, the subtree accounts for every change, and nothing outside it moved.
bool PoseSync::OnlySubtreeMoved(const ColliderRecord& mover, std::uint64_t changes)
{
    const BodyRegistry::SyncSlot& slot = m_registry.standalone()[static_cast<std::size_t>(mover.syncIndex)];
    std::uint64_t moverChanges = static_cast<std::uint32_t>(mover.transform->changeVersion() - slot.version);
    if (moverChanges == 0) return false;
    if (moverChanges > 1 && changes != moverChanges) return false;
    // The subtree must have `changes` transforms (d is 1) or be the mover alone: the walk stops past that.
    std::uint64_t limit = moverChanges == 1 ? changes : 1;

    m_subtreeColliders.clear();
    m_subtreeBodies.clear();
    m_walk.clear();
    m_walk.push_back(mover.transform);
    std::uint64_t count = 0;
    while (!m_walk.empty()) {
        const Transform* transform = m_walk.back();
        m_walk.pop_back();
        if (++count > limit) return false;
        auto [first, last] = m_registry.OwnersOn(*transform);
        for (auto it = first; it != last; ++it) {
            PhysicsOwner* owner = it->second;
            if (owner->kind == OwnerKind::Collider)
                m_subtreeColliders.push_back(static_cast<ColliderRecord*>(owner));
            else
                m_subtreeBodies.push_back(static_cast<BodyRecord*>(owner));
        }
        for (const Transform* child : transform->children())
            m_walk.push_back(child);
    }
    return count == limit;
}

void PoseSync::PushSubtree()
{
    for (BodyRecord* body : m_subtreeBodies) {
        PushBodyPose(*body);
        PushChildren(*body);
    }
    for (ColliderRecord* record : m_subtreeColliders) {
        if (record->syncIndex >= 0) {
            PushSlot(m_registry.standalone()[static_cast<std::size_t>(record->syncIndex)]);
        } else if (record->body != nullptr) {
            // A solid collider of a body above the subtree: the body's compound holds it.
            PushBodyPose(*record->body);
            PushChildren(*record->body);
        }
    }
}

void PoseSync::PrepareStep()
{
    m_epochValid = false;
    PushMovedTransforms();
    RefilterChangedLayers();
    ApplyPendingMoves();
}

void PoseSync::PushBodies()
{
    for (const std::unique_ptr<BodyRecord>& body : m_registry.bodies()) {
        PushBodyPose(*body);
        PushChildren(*body);
    }
}

void PoseSync::PushBodyPose(BodyRecord& record)
{
    std::uint32_t version = record.transform->changeVersion();
    if (version == record.version) return;
    btTransform frame = record.Frame(TransformPose(*record.transform));
    btRigidBody& body = *record.body;
    body.setWorldTransform(frame);
    if (record.kinematic) {
        record.motion.pose = frame;
    } else {
        body.setInterpolationWorldTransform(frame);
        body.activate(true);
    }
    if (record.inWorld) m_world.updateSingleAabb(&body);
    record.version = version;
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
        if (record.inWorld) m_world.updateSingleAabb(record.body.get());
    }
}

void PoseSync::PushStandalone()
{
    for (BodyRegistry::SyncSlot& slot : m_registry.standalone())
        PushSlot(slot);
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
    m_world.updateSingleAabb(&object);
}

void PoseSync::RefilterChangedLayers()
{
    for (const std::unique_ptr<ColliderRecord>& record : m_registry.colliders()) {
        int layer = record->gameObject->layer();
        if (layer == record->layer) continue;
        record->layer = layer;
        m_registry.Refilter(*record);
    }
}

void PoseSync::ApplyPendingMoves()
{
    for (const std::unique_ptr<BodyRecord>& bodyPtr : m_registry.bodies()) {
        BodyRecord& record = *bodyPtr;
        if (!record.movePosition && !record.moveRotation) continue;
        btTransform pose = TransformPose(*record.transform);
        if (record.movePosition) pose.setOrigin(*record.movePosition);
        if (record.moveRotation) pose.setRotation(*record.moveRotation);
        btTransform frame = record.Frame(pose);
        record.movePosition.reset();
        record.moveRotation.reset();
        record.moved = true;
        if (record.kinematic) {
            record.motion.pose = frame;
        } else {
            record.body->setWorldTransform(frame);
            record.body->setInterpolationWorldTransform(frame);
            record.body->activate(true);
        }
    }
}

void PoseSync::WriteBack()
{
    m_moving.clear();
    for (const std::unique_ptr<BodyRecord>& bodyPtr : m_registry.bodies()) {
        BodyRecord& record = *bodyPtr;
        if (!record.inWorld) continue;
        if ((!record.kinematic && record.body->isActive()) || record.moved) {
            record.depth = DepthOf(record.transform);
            m_moving.push_back(&record);
        }
    }
    std::sort(m_moving.begin(), m_moving.end(), [](const BodyRecord* a, const BodyRecord* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
    });
    for (BodyRecord* record : m_moving) {
        const btTransform& frame =
            record->kinematic ? record->motion.pose : record->body->getWorldTransform();
        btTransform pose = frame * btTransform(btQuaternion::getIdentity(), -record->centerOfMass);
        record->transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // Written by the world: not a script move to push back at the next sync.
    for (BodyRecord* record : m_moving) {
        record->moved = false;
        record->version = record->transform->changeVersion();
        for (ColliderRecord* child : record->children)
            child->version = child->transform->changeVersion();
    }
}

} // namespace engine::detail
