/*
 * Ties colliders and rigidbodies to Bullet objects and decides which body owns which collider. A
 * solid collider under a body becomes a child of its compound shape; the rest (triggers, meshes,
 * controllers, colliders without a body) get collision objects of their own, which wait in
 * m_entering until InsertEntering adds them. A change to a body's colliders or centre of mass goes
 * through RebuildBody, which takes the body out, builds it afresh and ends in ApplyBodySettings,
 * which puts it back. A kinematic body with nothing attached goes dormant, out of the world, until
 * Enter. m_owners lists the records on each transform and decides which transforms are watched for
 * moves.
 */
#include "engine/physics/detail/BodyRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderShapes.h"
#include "engine/physics/detail/CollisionFilter.h"
#include "engine/physics/detail/JointRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

// Bullet lets a body fall asleep once it has stayed below both speeds for a while.
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;
// Damping is worked out for this step until the first step says otherwise.
constexpr float DEFAULT_STEP = 0.02f;
// A collider without volume still weighs this much when the centre of mass is averaged.
constexpr float MIN_VOLUME_WEIGHT = 1e-6f;
// Continuous detection: the body moves more than this share of its thinnest half extent in a step,
// and is swept as a sphere of this share.
constexpr float CCD_MOTION_SHARE = 0.5f;
constexpr float CCD_SPHERE_SHARE = 0.8f;
// Keeps the threshold of a flat shape above 0, since Bullet takes a motion threshold of 0 as
// continuous detection switched off.
constexpr float CCD_MIN_HALF = 1e-3f;
// Bullet takes a moving body out of the step when its bounds' diagonal reaches 1e6.
constexpr btScalar MAX_LEAF_RADIUS = 1e5f;

// The kinematic body with a leaf of its own that the proxy is of, or null.
const BodyRecord* LeafBodyOf(const btBroadphaseProxy& proxy)
{
    // The user pointer is set from the whole record but read back as its PhysicsOwner base, so
    // that base must stay at the start of both record types.
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    const auto* owner =
        object != nullptr ? static_cast<const PhysicsOwner*>(object->getUserPointer()) : nullptr;
    if (owner == nullptr || owner->kind != OwnerKind::Body) return nullptr;
    const auto* record = static_cast<const BodyRecord*>(owner);
    // leafRadius is above 0 while the body has such a leaf, 0 before one was tried, and -1 when
    // Bullet's own bounds are used.
    return record->kinematic && record->leafRadius > 0 ? record : nullptr;
}

// Bullet's damping factor (velocity times (1 - d)^dt per step) for a drag that takes off drag x dt of
// the velocity each step.
btScalar DampingFor(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // The factor is what one step should leave of the velocity, and the power undoes Bullet's
    // exponent dt. Drag 1 at dt 0.02 leaves 0.98; 0.98^50 is about 0.364, so d is about 0.636, and
    // (1 - 0.636)^0.02 is 0.98 again.
    float factor = std::max(0.0f, 1.0f - drag * dt);
    // Drag 50 or more at dt 0.02 would take off the whole velocity, or turn it round; full damping
    // stops the body instead.
    if (factor <= 0.0f) return 1.0f;
    return std::clamp(1.0f - std::pow(factor, 1.0f / dt), 0.0f, 1.0f);
}

btVector3 InertiaOf(const BodyRecord& record, float mass)
{
    // A body without colliders gets a unit inertia, so that torques can still turn it.
    if (record.children.empty()) return btVector3(1, 1, 1);
    float totalVolume = 0.0f;
    for (const ColliderRecord* child : record.children)
        totalVolume += child->volume;
    btVector3 inertia(0, 0, 0);
    const btCompoundShape& compound = *record.compound;
    for (std::size_t i = 0; i < record.children.size(); ++i) {
        const ColliderRecord& child = *record.children[i];
        // Mass is shared out by volume: volumes 1 and 3 with mass 8 weigh 2 and 6. When no child
        // has volume, they share equally.
        float share = totalVolume > 0.0f ? child.volume / totalVolume
                                         : 1.0f / static_cast<float>(record.children.size());
        float childMass = mass * share;
        btVector3 local(0, 0, 0);
        child.shape->calculateLocalInertia(childMass, local);
        // BuildCompound placed the children relative to the centre of mass, so this origin is the
        // lever arm itself. A child of mass 2 at (3, 0, 0) adds (0, 18, 18). The children list and
        // the compound must be in the same order.
        btVector3 d = compound.getChildTransform(static_cast<int>(i)).getOrigin();
        // Parallel axes: the child's inertia about the body's centre of mass.
        inertia += local + childMass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                                 d.x() * d.x() + d.y() * d.y());
    }
    return inertia;
}

btVector3 FreezeFactor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                       RigidbodyConstraints z)
{
    // Bullet multiplies forces and impulses by the factor, so 0 freezes an axis: freezing y alone
    // gives (1, 0, 1).
    return btVector3(HasFlag(c, x) ? 0.0f : 1.0f, HasFlag(c, y) ? 0.0f : 1.0f, HasFlag(c, z) ? 0.0f : 1.0f);
}

void ApplyMotionType(btRigidBody& body, BodyRecord& record, const Rigidbody& rigidbody)
{
    if (record.kinematic) {
        // Bullet marks a body of mass 0 as static, so the flags must be set after this call, where
        // the static flag is swapped for the kinematic one.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // The solver reads the world inertia: left as it was, a joint's impulses would turn the body.
        body.updateInertiaTensor();
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        // The world clears no kinematic body's forces: what a dynamic one had gathered must not wait
        // for it to be dynamic again.
        body.clearForces();
        // Bullet reads a kinematic body's pose from its motion state; an old pose left there would
        // make the body jump at the next step.
        record.motion.pose = body.getWorldTransform();
        body.setInterpolationWorldTransform(body.getWorldTransform());
    } else {
        body.setMassProps(rigidbody.mass(), InertiaOf(record, rigidbody.mass()));
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Just the kinematic state is undone. A dynamic body that sleeps is left asleep when a
        // setting changes.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.updateInertiaTensor();
    }
}

void ApplyGravityUse(btRigidBody& body, bool useGravity, const btVector3& gravity)
{
    // Bullet stores gravity as a force, acceleration times mass, so the mass must be set before
    // this runs. The flag keeps later gravity changes of the world from reaching a body that uses
    // none.
    if (useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void ApplyContinuousDetection(btRigidBody& body, const BodyRecord& record, CollisionDetectionMode mode)
{
    if (mode == CollisionDetectionMode::Discrete || !record.compound) {
        body.setCcdMotionThreshold(0.0f);
        return;
    }
    btVector3 min, max;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    btVector3 half = (max - min) * 0.5f;
    // Half extents (0.5, 0.1, 0.5) give 0.1: moves above 0.05 in a step are swept with a sphere of
    // radius 0.08.
    float smallest = std::max(CCD_MIN_HALF, std::min(half.x(), std::min(half.y(), half.z())));
    body.setCcdMotionThreshold(smallest * CCD_MOTION_SHARE);
    body.setCcdSweptSphereRadius(smallest * CCD_SPHERE_SHARE);
}

} // namespace

BodyRegistry::BodyRegistry(btDiscreteDynamicsWorld& world, Broadphase& broadphase, JointRegistry& joints)
    : m_world(world), m_broadphase(broadphase), m_joints(joints)
{
}

BodyRegistry::~BodyRegistry()
{
    // Objects leave the Bullet world before their records are freed, and components that are still
    // alive lose their pointer to the record. An object still waiting in m_entering was never
    // added, hence the InWorld test.
    for (std::unique_ptr<ColliderRecord>& record : m_colliders) {
        if (record->object && InWorld(*record->object)) m_world.removeCollisionObject(record->object.get());
        if (IsAlive(record->collider)) {
            record->collider->m_record = nullptr;
            m_moved.Unwatch(*record->transform); // alive with its component
        }
    }
    for (std::unique_ptr<BodyRecord>& record : m_bodies) {
        if (record->inWorld) m_world.removeRigidBody(record->body.get());
        if (IsAlive(record->rigidbody)) {
            record->rigidbody->m_record = nullptr;
            m_moved.Unwatch(*record->transform);
        }
    }
    m_colliders.clear();
    m_bodies.clear();
    m_owners.clear();
}

// ---- colliders ---------------------------------------------------------------------------------

void BodyRegistry::AddCollider(Collider& collider, PhysicsWorldImpl& owner)
{
    std::unique_ptr<ColliderRecord> record = m_spareColliders.Take();
    record->world = &owner;
    record->collider = &collider;
    record->controller = dynamic_cast<CharacterController*>(&collider);
    record->mesh = dynamic_cast<MeshCollider*>(&collider) != nullptr;
    record->gameObject = collider.gameObject();
    record->transform = collider.transform();
    record->id = collider.GetInstanceID();
    // A character controller is neither a trigger nor part of a body, whatever its settings or its
    // parents say.
    record->trigger = record->controller == nullptr && collider.isTrigger();
    record->layer = record->gameObject->layer();
    BuildShape(*record);
    collider.m_record = record.get();
    BodyRecord* body = record->controller != nullptr ? nullptr : FindBody(*record->transform);
    // The record lives on the heap, so this reference stays good after the pointer moves into the
    // list.
    ColliderRecord& added = *record;
    m_colliders.push_back(std::move(record));
    AddOwner(*added.transform, added);
    Attach(added, body, true);
}

void BodyRegistry::RemoveCollider(ColliderRecord& record)
{
    // Detach comes first because it needs the record's shape, object and body links intact. The
    // record is given up last, after ForgetOwner has read its transform.
    Detach(record, true);
    if (IsAlive(record.collider)) record.collider->m_record = nullptr;
    ForgetOwner(*record.transform, record);
    m_spareColliders.Keep(m_colliders, record);
}

void BodyRegistry::RebuildCollider(Collider& collider, PhysicsWorldImpl& owner)
{
    if (collider.m_record == nullptr) return;
    // The record is made anew instead of patched, because a changed setting such as the trigger
    // flag can move the collider between a body's compound and an object of its own.
    RemoveCollider(*collider.m_record);
    AddCollider(collider, owner);
}

void BodyRegistry::RebuildStandaloneShape(ColliderRecord& record)
{
    btCollisionObject& object = *record.object;
    bool inWorld = InWorld(object);
    // The object is out of the world while its shape is replaced, so no pair or cached contact
    // made for the old shape outlives it. One that still waits to enter just gets the new shape.
    if (inWorld) m_world.removeCollisionObject(&object);
    BuildShape(record);
    object.setCollisionShape(record.shape.get());
    if (inWorld) InsertNow(object);
}

BodyRecord* BodyRegistry::FindBody(Transform& transform) const
{
    for (Transform* t = &transform; t != nullptr; t = t->parent()) {
        Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        // The nearest body wins, starting with the transform's own object. A rigidbody without a
        // record is out of the physics world and is passed over, so its colliders go to a body
        // further up or become static.
        if (body != nullptr && body->m_record != nullptr) return body->m_record;
    }
    return nullptr;
}

void BodyRegistry::Attach(ColliderRecord& record, BodyRecord* body, bool rebuild)
{
    OwnershipChanged();
    // Set before MakeStandalone, which makes the object kinematic or static by whether there is a
    // body.
    record.body = body;
    record.childIndex = -1;
    if (body != nullptr && !record.trigger && !record.mesh && record.controller == nullptr) {
        body->children.push_back(&record);
        // With rebuild false the caller must run RebuildBody itself; AddBody does so once after
        // attaching all its colliders.
        if (rebuild) RebuildBody(*body);
    } else {
        MakeStandalone(record);
        if (body != nullptr) body->followers.push_back(&record);
    }
    record.version = record.transform->changeVersion();
}

void BodyRegistry::Detach(ColliderRecord& record, bool rebuild)
{
    OwnershipChanged();
    BodyRecord* body = record.body;
    if (record.object) {
        // The object is either in the world or waiting to enter. Left in m_entering, the record
        // would be added later with no object.
        if (InWorld(*record.object))
            m_world.removeCollisionObject(record.object.get());
        else
            std::erase(m_entering, &record);
        record.object.reset();
        LeaveStandalone(record);
        if (body != nullptr) std::erase(body->followers, &record);
    } else if (body != nullptr) {
        std::erase(body->children, &record);
        // The other children keep their old places until BuildCompound numbers them again, so
        // rebuild may be false just when the body is going away, as in RemoveBody.
        record.childIndex = -1;
        if (rebuild) RebuildBody(*body);
    }
    record.body = nullptr;
}

void BodyRegistry::MakeStandalone(ColliderRecord& record)
{
    record.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    object.setUserPointer(&record);
    int flags = 0;
    // A controller, or a trigger or mesh that follows a body, moves, so it is kinematic and kept
    // awake. Without a body the object is static and can sleep.
    if (record.controller != nullptr || record.body != nullptr) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object.forceActivationState(ISLAND_SLEEPING);
    }
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    ApplyMaterial(object, record.collider->material());
    btTransform pose = ColliderWorldPose(record);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    // Not added to Bullet yet: until InsertEntering runs, the object has no broadphase handle and
    // InWorld is false.
    m_entering.push_back(&record);
    OwnershipChanged();
    record.syncIndex = static_cast<int>(m_standalone.size());
    m_standalone.push_back(SyncSlot{record.transform, record.transform->changeVersion(), &record});
}

void BodyRegistry::LeaveStandalone(ColliderRecord& record)
{
    if (record.syncIndex < 0) return;
    std::size_t index = static_cast<std::size_t>(record.syncIndex);
    // The last slot fills the gap, so removal costs the same at any size: with 5 slots, removing
    // slot 1 moves slot 4 there and its record's index becomes 1. When the record is itself the
    // last, it is copied onto itself, so its index is reset to -1 after that.
    m_standalone[index] = m_standalone.back();
    m_standalone[index].record->syncIndex = static_cast<int>(index);
    m_standalone.pop_back();
    record.syncIndex = -1;
    OwnershipChanged();
}

void BodyRegistry::InsertEntering()
{
    // All added, then all bounds updated: Bullet's tree comes out as in a world set up in one go.
    for (ColliderRecord* record : m_entering) {
        m_world.addCollisionObject(record->object.get(), -1, -1);
        m_broadphase.StampLayers(*record->object);
    }
    for (ColliderRecord* record : m_entering)
        m_world.updateSingleAabb(record->object.get());
    m_entering.clear();
}

bool BodyRegistry::InWorld(const btCollisionObject& object)
{
    // Bullet sets the handle when it adds an object and clears it on removal.
    return object.getBroadphaseHandle() != nullptr;
}

void BodyRegistry::InsertNow(btCollisionObject& object)
{
    // Bullet's add gives bare bounds; its update grows them by the contact threshold. The step never
    // updates a sleeping static object, so it is updated here once.
    m_world.addCollisionObject(&object, -1, -1);
    m_broadphase.StampLayers(object);
    m_world.updateSingleAabb(&object);
}

// ---- bodies ------------------------------------------------------------------------------------

void BodyRegistry::AddBody(Rigidbody& rigidbody, PhysicsWorldImpl& owner)
{
    std::unique_ptr<BodyRecord> record = m_spareBodies.Take();
    record->world = &owner;
    record->rigidbody = &rigidbody;
    record->gameObject = rigidbody.gameObject();
    record->transform = rigidbody.transform();
    record->id = rigidbody.GetInstanceID();
    // The empty shape and unit inertia just let the body be built; RebuildBody at the end replaces
    // them.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), &record->motion, &record->empty,
                                                  btVector3(1, 1, 1));
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserPointer(record.get());
    record->body->setLinearVelocity(ToBt(rigidbody.m_velocity));
    record->body->setAngularVelocity(ToBt(rigidbody.m_angularVelocity));
    record->kinematic = rigidbody.isKinematic();
    record->detectCollisions = rigidbody.detectCollisions();
    BodyRecord& added = *record;
    // Set before the colliders are gathered, because FindBody recognises a body by this pointer.
    rigidbody.m_record = record.get();
    m_bodies.push_back(std::move(record));
    // The step's lists of bodies hold them all without growing in a steady frame.
    if (m_bodies.size() > m_pendingMoves.capacity()) {
        m_pendingMoves.reserve(2 * m_bodies.size());
        m_dynamic.reserve(2 * m_bodies.size());
    }
    AddOwner(*added.transform, added);

    // Colliders below that now belong to this body leave their former owner.
    rigidbody.gameObject()->GetComponentsInChildren<Collider>(false, m_attachScratch);
    for (Collider* collider : m_attachScratch) {
        ColliderRecord* child = collider->m_record;
        if (child == nullptr || child->controller != nullptr || child->body == &added) continue;
        // A collider with a nearer body of its own stays with that one.
        if (FindBody(*child->transform) != &added) continue;
        // The former owner is rebuilt without the collider at once; the new body is rebuilt a
        // single time, after the loop.
        Detach(*child, true);
        Attach(*child, &added, false);
    }
    m_attachScratch.clear();
    RebuildBody(added);
}

void BodyRegistry::RemoveBody(BodyRecord& record)
{
    // Joints go first, since their constraints refer to the Bullet body that is about to leave.
    m_joints.TearDownJointsOf(record);
    RemoveBodyFromWorld(record);
    if (record.movePending) std::erase(m_pendingMoves, &record);
    if (record.motionListed) std::erase(m_kinematicMotions, &record);
    Rigidbody* rigidbody = record.rigidbody;
    if (IsAlive(rigidbody)) {
        // Kept on the component while it is out of the world.
        rigidbody->m_velocity = FromBt(record.body->getLinearVelocity());
        rigidbody->m_angularVelocity = FromBt(record.body->getAngularVelocity());
        // Must be null before the colliders look for a new owner below, or FindBody would hand
        // them back to this body.
        rigidbody->m_record = nullptr;
    }
    // The colliders move to their next owner; the list's storage is kept for the next removal.
    std::vector<ColliderRecord*> members = std::move(m_memberScratch);
    // A copy is walked because Detach erases from the body's own children and followers.
    members.assign(record.children.begin(), record.children.end());
    members.insert(members.end(), record.followers.begin(), record.followers.end());
    for (ColliderRecord* member : members) {
        Detach(*member, false);
        Attach(*member, FindBody(*member->transform), true);
    }
    members.clear();
    m_memberScratch = std::move(members);
    ForgetOwner(*record.transform, record);
    m_spareBodies.Keep(m_bodies, record);
}

void BodyRegistry::AddOwner(Transform& transform, PhysicsOwner& owner)
{
    OwnershipChanged();
    Owners& owners = m_owners[&transform];
    owners.push_back(&owner);
    // The body keeps a pointer to the list, and so does the watch, so m_owners must be a container
    // whose values stay in place as it grows.
    if (owner.kind == OwnerKind::Body) static_cast<BodyRecord&>(owner).owners = &owners;
    Rewatch(transform);
}

void BodyRegistry::WriteTransform(BodyRecord& record, const Vector3& position, const Quaternion& rotation)
{
    Transform& transform = *record.transform;
    // When the other records here are just parts of this body's compound, nothing else has to
    // follow the write, so the transform is held during it and released after. A trigger on the
    // same object makes the answer false, and the write goes out as usual.
    bool held = FollowsAlone(record) && m_moved.Hold(transform);
    transform.SetPositionAndRotation(position, rotation);
    if (held) m_moved.Release(transform);
}

bool BodyRegistry::FollowsAlone(BodyRecord& record) const
{
    // The answer is kept until m_ownership changes. Code that changes owners, attachments or the
    // standalone list must therefore call OwnershipChanged, or a stale answer would be used here.
    if (record.followsAloneAt != m_ownership) {
        record.followsAlone = OwnsTransformAlone(record);
        record.followsAloneAt = m_ownership;
    }
    return record.followsAlone;
}

bool BodyRegistry::OwnsTransformAlone(const BodyRecord& record)
{
    if (record.owners == nullptr) return false;
    return std::ranges::all_of(*record.owners, [&](const PhysicsOwner* owner) {
        if (owner == &record) return true;
        if (owner->kind != OwnerKind::Collider) return false;
        const auto& collider = static_cast<const ColliderRecord&>(*owner);
        // A syncIndex below 0 means the collider has no object of its own and moves with the
        // compound.
        return collider.body == &record && collider.syncIndex < 0;
    });
}

void BodyRegistry::ForgetOwner(Transform& transform, PhysicsOwner& owner)
{
    OwnershipChanged();
    auto found = m_owners.find(&transform);
    if (found == m_owners.end()) return;
    std::erase(found->second, &owner);
    if (owner.kind == OwnerKind::Body) static_cast<BodyRecord&>(owner).owners = nullptr;
    if (found->second.empty()) {
        // The watch holds a pointer to this list, so it ends before the list is erased.
        m_moved.Unwatch(transform);
        m_owners.erase(found);
        return;
    }
    Rewatch(transform);
}

void BodyRegistry::Rewatch(Transform& transform)
{
    auto found = m_owners.find(&transform);
    if (found == m_owners.end()) return;
    // Every collider follows its transform; a dormant body catches up as it wakes.
    bool follows = std::ranges::any_of(found->second, [](const PhysicsOwner* owner) {
        return owner->kind == OwnerKind::Collider || !static_cast<const BodyRecord*>(owner)->dormant;
    });
    if (follows)
        m_moved.Watch(transform, &found->second);
    else
        m_moved.Unwatch(transform);
}

bool BodyRegistry::WantsWorld(const BodyRecord& record)
{
    // A dynamic body has to be simulated even when bare; a kinematic one matters just through its
    // colliders, followers or joints.
    return !record.kinematic || !record.children.empty() || !record.followers.empty() ||
           !record.joints.empty();
}

void BodyRegistry::AddBodyToWorld(BodyRecord& record)
{
    if (WantsWorld(record))
        Enter(record);
    else
        GoDormant(record);
}

void BodyRegistry::RemoveBodyFromWorld(BodyRecord& record)
{
    if (!record.inWorld) return;
    m_world.removeRigidBody(record.body.get());
    record.inWorld = false;
    // record.kinematic must still say what it did when the body entered, or the body would stay in
    // m_dynamic. ApplyBodySettings therefore removes the body before it changes the flag.
    if (!record.kinematic) std::erase(m_dynamic, &record);
}

void BodyRegistry::Enter(BodyRecord& record)
{
    if (record.dormant) {
        // Its transform moved on without it.
        btTransform frame = record.Frame(TransformPose(*record.transform));
        record.body->setWorldTransform(frame);
        record.body->setInterpolationWorldTransform(frame);
        record.motion.pose = frame;
        record.version = record.transform->changeVersion();
        // Cleared before Rewatch, which does not count a dormant body as following its transform.
        record.dormant = false;
        Rewatch(*record.transform);
    }
    m_world.addRigidBody(record.body.get(), -1, -1);
    m_broadphase.StampLayers(*record.body);
    // A new proxy, and perhaps a new shape: the leaf is placed afresh.
    record.leafRadius = 0;
    // Needs the broadphase proxy, which exists once the body has been added.
    UpdateBounds(record);
    record.inWorld = true;
    if (record.kinematic)
        NoteKinematicMotion(record);
    else
        m_dynamic.push_back(&record);
}

void BodyRegistry::UpdateBounds(BodyRecord& record)
{
    btRigidBody& body = *record.body;
    if (!record.kinematic) {
        m_world.updateSingleAabb(&body);
        return;
    }
    const btVector3& origin = body.getWorldTransform().getOrigin();
    // The leaf has room for moves up to the margin on each axis, so a small move leaves the tree
    // alone. Rotation needs no test, since a sphere about the origin holds the shape whichever way
    // it turns.
    if (record.leafRadius > 0) {
        btVector3 offset = (origin - record.leafCenter).absolute();
        if (offset.x() <= Broadphase::KINEMATIC_BODY_MARGIN &&
            offset.y() <= Broadphase::KINEMATIC_BODY_MARGIN &&
            offset.z() <= Broadphase::KINEMATIC_BODY_MARGIN)
            return;
    } else if (record.leafRadius == 0) {
        // Marked as tried first: a compound or a shape too large keeps -1 and stays with Bullet's
        // bounds.
        record.leafRadius = -1;
        if (record.direct) {
            // The sphere about the origin that holds the shape's box, grown as Bullet grows bounds for
            // contacts. A shape too large for that (Bullet takes such a body out) keeps Bullet's bounds.
            btVector3 min, max;
            body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
            // A centred box with half extents (1, 2, 2) has a half diagonal of 3, so the radius is
            // 3 plus the threshold. An off-centre box adds the distance of its centre.
            btScalar radius =
                ((min + max) * 0.5f).length() + ((max - min) * 0.5f).length() + gContactBreakingThreshold;
            if (radius < MAX_LEAF_RADIUS) record.leafRadius = radius;
        }
    }
    if (record.leafRadius > 0 &&
        m_broadphase.PlaceKinematicLeaf(*body.getBroadphaseHandle(), origin, record.leafRadius)) {
        record.leafCenter = origin;
        return;
    }
    // A leaf that could not be placed is not tried again until Enter sets the radius back to 0.
    record.leafRadius = -1;
    m_world.updateSingleAabb(&body);
}

bool BodyRegistry::PairMayTouch(const btBroadphaseProxy& proxy0, const btBroadphaseProxy& proxy1)
{
    // A leaf is wider than its body, so pairs can overlap in the tree while the shapes are far
    // apart; this tests the body where it is now. When both proxies have such leaves, the first is
    // narrowed and the second keeps its stored bounds. True just means that the pair cannot be
    // ruled out.
    const BodyRecord* body = LeafBodyOf(proxy0);
    const btBroadphaseProxy* other = &proxy1;
    if (body == nullptr) {
        body = LeafBodyOf(proxy1);
        other = &proxy0;
    }
    if (body == nullptr) return true;
    // The sphere holds the shape grown by Bullet's threshold. A pair's contacts break at the smaller of
    // its shapes' thresholds, and the body's shape's is at most the threshold times its radius.
    btScalar reach = body->leafRadius * (1 + gContactBreakingThreshold);
    btVector3 extent(reach, reach, reach);
    const btVector3& origin = body->body->getWorldTransform().getOrigin();
    return TestAabbAgainstAabb2(origin - extent, origin + extent, other->m_aabbMin, other->m_aabbMax);
}

void BodyRegistry::NoteMove(BodyRecord& record)
{
    // The flag keeps a body in the list once, even when both its position and its rotation are
    // set.
    if (record.movePending) return;
    record.movePending = true;
    m_pendingMoves.push_back(&record);
}

void BodyRegistry::ForgetPendingMoves()
{
    // Clears the list and not the records' movePending flags: whoever handled the moves must have
    // reset them, or NoteMove would not list those bodies again.
    m_pendingMoves.clear();
}

void BodyRegistry::GoDormant(BodyRecord& record)
{
    RemoveBodyFromWorld(record);
    record.body->setLinearVelocity(btVector3(0, 0, 0));
    record.body->setAngularVelocity(btVector3(0, 0, 0));
    // A body that was already dormant is unwatched as it should be, so nothing is left to do.
    if (record.dormant) return;
    record.dormant = true;
    Rewatch(*record.transform);
}

void BodyRegistry::Wake(BodyRecord& record)
{
    if (record.dormant) Enter(record);
}

void BodyRegistry::SettleDormant()
{
    // Detaching a follower does not rebuild its body, so a kinematic body can be left in the world
    // with nothing attached; this finds it.
    for (const std::unique_ptr<BodyRecord>& body : m_bodies)
        if (body->inWorld && !WantsWorld(*body)) GoDormant(*body);
}

void BodyRegistry::RebuildBody(BodyRecord& record)
{
    // Taken down before the centre of mass moves, because a constraint's frames are relative to
    // it.
    m_joints.TearDownJointsOf(record);
    RemoveBodyFromWorld(record);
    // A stale shape is replaced before the centre is worked out and the compound stores a pointer
    // to it.
    for (ColliderRecord* child : record.children) {
        if (child->shapeStale) {
            BuildShape(*child);
            child->shapeStale = false;
        }
    }
    ComputeCenterOfMass(record);
    BuildCompound(record);
    btTransform frame = record.Frame(TransformPose(*record.transform));
    record.body->setWorldTransform(frame);
    record.body->setInterpolationWorldTransform(frame);
    record.motion.pose = frame;
    record.version = record.transform->changeVersion();
    ApplyBodySettings(record);
}

void BodyRegistry::ComputeCenterOfMass(BodyRecord& record)
{
    const Rigidbody& rigidbody = *record.rigidbody;
    btVector3 com(0, 0, 0);
    if (rigidbody.m_centerOfMass) {
        // The reverse of Rigidbody::centerOfMass: a local 0.5 at world scale 4 is stored as 2.
        com = ToBt(Vector3::Scale(*rigidbody.m_centerOfMass, record.transform->lossyScale()));
    } else if (!record.children.empty()) {
        // The colliders' centres, weighed by their volumes.
        btTransform inversePose = TransformPose(*record.transform).inverse();
        float total = 0.0f;
        for (ColliderRecord* child : record.children) {
            // Volume 1 at x = 0 and volume 3 at x = 4 put the centre at 12 / 4 = 3. The least
            // weight keeps the total above 0, so the division below holds even when no child has
            // volume.
            float weight = child->volume > 0.0f ? child->volume : MIN_VOLUME_WEIGHT;
            com += (inversePose * ColliderWorldPose(*child)).getOrigin() * weight;
            total += weight;
        }
        com /= total;
    }
    record.centerOfMass = com;
}

void BodyRegistry::BuildCompound(BodyRecord& record)
{
    btTransform inverseFrame = record.Frame(TransformPose(*record.transform)).inverse();
    // Kept alive to the end of the method, because the body points at the old compound until it is
    // given its new shape.
    std::unique_ptr<btCompoundShape> old = std::move(record.compound);
    if (record.children.empty()) {
        record.direct = false;
        record.body->setCollisionShape(&record.empty);
        return;
    }
    record.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.children.size()));
    for (std::size_t i = 0; i < record.children.size(); ++i) {
        ColliderRecord& child = *record.children[i];
        // A child's index is its place in both the list and the compound; InertiaOf relies on the
        // two matching.
        child.childIndex = static_cast<int>(i);
        record.compound->addChildShape(inverseFrame * ColliderWorldPose(child), child.shape.get());
        child.version = child.transform->changeVersion();
    }
    // A single collider centred on the body is used as the body's shape itself: Bullet's continuous
    // detection only runs for convex body shapes.
    record.direct = record.children.size() == 1 &&
                    SameTransform(record.compound->getChildTransform(0), btTransform::getIdentity());
    record.body->setCollisionShape(record.direct ? record.children.front()->shape.get()
                                                 : record.compound.get());
}

void BodyRegistry::ApplyBodySettings(BodyRecord& record)
{
    const Rigidbody& rigidbody = *record.rigidbody;
    btRigidBody& body = *record.body;
    bool readd = !record.inWorld || record.kinematic != rigidbody.isKinematic() ||
                 record.detectCollisions != rigidbody.detectCollisions();
    // Done while record.kinematic still has its old value, which RemoveBodyFromWorld reads. Other
    // settings are changed with the body in place.
    if (readd) RemoveBodyFromWorld(record);
    record.kinematic = rigidbody.isKinematic();
    record.detectCollisions = rigidbody.detectCollisions();

    // Comes before gravity, which Bullet scales by the mass set here.
    ApplyMotionType(body, record, rigidbody);
    if (record.kinematic) NoteKinematicMotion(record);
    ApplyGravityUse(body, rigidbody.useGravity(), m_gravity);
    float dt = m_stepLength > 0.0f ? m_stepLength : DEFAULT_STEP;
    body.setDamping(DampingFor(rigidbody.drag(), dt), DampingFor(rigidbody.angularDrag(), dt));
    RigidbodyConstraints c = rigidbody.constraints();
    body.setLinearFactor(FreezeFactor(c, RigidbodyConstraints::FreezePositionX,
                                      RigidbodyConstraints::FreezePositionY,
                                      RigidbodyConstraints::FreezePositionZ));
    body.setAngularFactor(FreezeFactor(c, RigidbodyConstraints::FreezeRotationX,
                                       RigidbodyConstraints::FreezeRotationY,
                                       RigidbodyConstraints::FreezeRotationZ));
    ApplyContinuousDetection(body, record, rigidbody.collisionDetectionMode());
    // The Bullet body has one material, so the first child's stands for all of them.
    const PhysicMaterial material =
        record.children.empty() ? PhysicMaterial{} : record.children.front()->collider->material();
    ApplyMaterial(body, material);
    body.setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
    if (readd) {
        AddBodyToWorld(record);
        // Bullet gives a body the world's gravity when it is added.
        if (!record.kinematic && !rigidbody.useGravity()) body.setGravity(btVector3(0, 0, 0));
    }
}

void BodyRegistry::SetGravity(const btVector3& gravity)
{
    m_gravity = gravity;
    m_world.setGravity(gravity);
    for (std::unique_ptr<BodyRecord>& body : m_bodies) {
        if (body->rigidbody->useGravity() && !body->kinematic) {
            // Bullet's world passes new gravity to active bodies alone, so it is set on each body
            // here, and sleepers are woken to start falling under it.
            body->body->setGravity(gravity);
            body->body->activate(true);
        }
    }
}

void BodyRegistry::SetStepLength(float dt)
{
    // The damping factors depend on the step length, so they are worked out again just when it
    // changes.
    if (dt == m_stepLength) return;
    m_stepLength = dt;
    for (std::unique_ptr<BodyRecord>& body : m_bodies)
        body->body->setDamping(DampingFor(body->rigidbody->drag(), dt),
                               DampingFor(body->rigidbody->angularDrag(), dt));
}

// ---- filtering ---------------------------------------------------------------------------------

void BodyRegistry::Refilter(PhysicsOwner& owner)
{
    if (owner.kind == OwnerKind::Body) {
        auto& body = static_cast<BodyRecord&>(owner);
        // Leaving the world drops the body's pairs, and entering again makes Bullet filter them
        // afresh. A body out of the world has none and is filtered when it enters.
        if (body.inWorld) {
            RemoveBodyFromWorld(body);
            AddBodyToWorld(body);
        }
        return;
    }
    auto& record = static_cast<ColliderRecord&>(owner);
    if (record.object) {
        if (!InWorld(*record.object)) return; // filtered when it enters
        m_world.removeCollisionObject(record.object.get());
        InsertNow(*record.object);
    } else if (record.body != nullptr) {
        // A child has no proxy of its own, so its whole body is filtered again.
        Refilter(*record.body);
    }
}

void BodyRegistry::RefilterAll()
{
    // Bodies cover the colliders in their compounds, and the standalone list covers the rest,
    // followers included, so none is done twice.
    for (std::unique_ptr<BodyRecord>& body : m_bodies)
        Refilter(*body);
    for (SyncSlot& slot : m_standalone)
        Refilter(*slot.record);
}

} // namespace engine::detail
