#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace engine {

namespace detail {

namespace {

// A solid pair counts as touching while its points are this close, or while the solver pushed.
constexpr float CONTACT_SLOP = 0.01f;
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;

btScalar AverageRestitution(const btCollisionObject* body0, const btCollisionObject* body1)
{
    return (body0->getRestitution() + body1->getRestitution()) * btScalar(0.5);
}

btScalar AverageFriction(const btCollisionObject* body0, const btCollisionObject* body1)
{
    return (body0->getFriction() + body1->getFriction()) * btScalar(0.5);
}

Vector3 Abs(const Vector3& v)
{
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

float MaxComponent(const Vector3& v)
{
    return std::max(v.x, std::max(v.y, v.z));
}

bool SameScale(const Vector3& a, const Vector3& b)
{
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

bool SameTransform(const btTransform& a, const btTransform& b)
{
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation();
    btQuaternion qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

int DepthOf(const Transform* transform)
{
    int depth = 0;
    for (const Transform* t = transform->parent(); t != nullptr; t = t->parent())
        ++depth;
    return depth;
}

// Bullet's damping factor (velocity times (1 - d)^dt per step) for a drag that takes off drag x dt of
// the velocity each step.
btScalar DampingFor(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    float factor = std::max(0.0f, 1.0f - drag * dt);
    if (factor <= 0.0f) return 1.0f;
    return std::clamp(1.0f - std::pow(factor, 1.0f / dt), 0.0f, 1.0f);
}

void BuildShape(ColliderRecord& record)
{
    record.shape.reset();
    record.meshBase.reset();
    record.meshData.reset();
    record.sweepShape.reset();
    record.offset.setIdentity();
    Transform& transform = *record.transform;
    Vector3 scale = transform.lossyScale();
    Vector3 a = Abs(scale);
    record.scale = scale;
    constexpr float MIN_SIZE = 1e-4f;
    constexpr float PI = std::numbers::pi_v<float>;

    if (CharacterController* controller = record.controller) {
        float radius = std::max(MIN_SIZE, controller->radius() * std::max(a.x, a.z));
        float height = controller->height() * a.y;
        float cylinder = std::max(0.0f, height - 2.0f * radius);
        record.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        record.sweepShape =
            std::make_unique<btCapsuleShape>(radius + std::max(0.0f, controller->skinWidth()), cylinder);
        record.volume = PI * radius * radius * cylinder + 4.0f / 3.0f * PI * radius * radius * radius;
        return;
    }
    if (auto* box = dynamic_cast<BoxCollider*>(record.collider)) {
        Vector3 half = Vector3::Scale(Abs(box->size()), a) * 0.5f;
        half = Vector3(std::max(half.x, MIN_SIZE), std::max(half.y, MIN_SIZE), std::max(half.z, MIN_SIZE));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        shape->setMargin(std::min(0.04f, 0.25f * std::min(half.x, std::min(half.y, half.z))));
        record.shape = std::move(shape);
        record.offset.setOrigin(ToBt(Vector3::Scale(box->center(), scale)));
        record.volume = 8.0f * half.x * half.y * half.z;
        return;
    }
    if (auto* sphere = dynamic_cast<SphereCollider*>(record.collider)) {
        float radius = std::max(MIN_SIZE, std::fabs(sphere->radius()) * MaxComponent(a));
        record.shape = std::make_unique<btSphereShape>(radius);
        record.offset.setOrigin(ToBt(Vector3::Scale(sphere->center(), scale)));
        record.volume = 4.0f / 3.0f * PI * radius * radius * radius;
        return;
    }
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(record.collider)) {
        int axis = capsule->direction();
        float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
        float radius = std::max(MIN_SIZE, std::fabs(capsule->radius()) * across);
        float height = std::fabs(capsule->height()) * a[axis];
        float cylinder = std::max(0.0f, height - 2.0f * radius);
        if (axis == 0)
            record.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 2)
            record.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        else
            record.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        record.offset.setOrigin(ToBt(Vector3::Scale(capsule->center(), scale)));
        record.volume = PI * radius * radius * cylinder + 4.0f / 3.0f * PI * radius * radius * radius;
        return;
    }
    if (auto* mesh = dynamic_cast<MeshCollider*>(record.collider)) {
        const std::vector<Vector3>& vertices = mesh->vertices();
        const std::vector<int>& triangles = mesh->triangles();
        record.volume = 0.0f;
        if (triangles.size() < 3) {
            record.shape = std::make_unique<btEmptyShape>();
            return;
        }
        record.meshData = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
            record.meshData->addTriangle(ToBt(vertices[static_cast<std::size_t>(triangles[i])]),
                                         ToBt(vertices[static_cast<std::size_t>(triangles[i + 1])]),
                                         ToBt(vertices[static_cast<std::size_t>(triangles[i + 2])]));
        auto base = std::make_unique<btBvhTriangleMeshShape>(record.meshData.get(), true);
        record.shape = std::make_unique<btScaledBvhTriangleMeshShape>(base.get(), ToBt(scale));
        record.meshBase = std::move(base);
        return;
    }
    record.shape = std::make_unique<btEmptyShape>();
}

void ApplyMaterial(btCollisionObject& object, const PhysicMaterial& material)
{
    object.setFriction(material.dynamicFriction);
    object.setRestitution(material.bounciness);
}

template <class F> void CallBehaviours(GameObject* object, const char* hook, F&& call)
{
    if (object == nullptr || !object->IsAlive() || !object->activeInHierarchy()) return;
    World& world = World::Current();
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object->components()[i].get());
        if (behaviour == nullptr || !behaviour->IsAlive()) continue;
        world.SafeCall(*behaviour, hook, [&] { call(*behaviour); });
        if (!object->IsAlive() || !object->activeInHierarchy()) return;
    }
}

// Calls the hook on the scripts of the collider's object, then on those of its rigidbody's object.
template <class F> void CallReceivers(Collider& self, const char* hook, F&& call)
{
    GameObject* first = self.gameObject();
    Rigidbody* body = self.attachedRigidbody();
    GameObject* second = body != nullptr && body->gameObject() != first ? body->gameObject() : nullptr;
    CallBehaviours(first, hook, call);
    if (second != nullptr && self.IsAlive()) CallBehaviours(second, hook, call);
}

} // namespace

btTransform TransformPose(const Transform& transform)
{
    return btTransform(ToBt(transform.rotation()), ToBt(transform.position()));
}

btTransform ColliderWorldPose(const ColliderRecord& record)
{
    if (record.controller != nullptr) {
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(ToBt(record.transform->TransformPoint(record.controller->center())));
        return pose;
    }
    return TransformPose(*record.transform) * record.offset;
}

// ---- construction ------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& ownerValue)
    : owner(ownerValue), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
{
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    pairFilter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(gravity);
    world.setForceUpdateAllAabbs(false);
    for (std::uint32_t& row : layerMatrix)
        row = ~0u;
    rawPoints.reserve(256);
    contactPoints.reserve(256);
    viewPoints.reserve(32);
    pairs.reserve(128);
    previousPairs.reserve(128);
    events.reserve(128);
    hits.reserve(128);
    overlaps.reserve(128);
    moving.reserve(64);
    probe.setUserPointer(nullptr);
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    CompleteBatch();
    for (std::unique_ptr<JointRecord>& joint : joints) {
        if (joint->constraint) world.removeConstraint(joint->constraint.get());
        joint->constraint.reset();
        if (IsAlive(joint->joint)) joint->joint->m_record = nullptr;
    }
    for (std::unique_ptr<ColliderRecord>& record : colliders) {
        if (record->object) world.removeCollisionObject(record->object.get());
        if (IsAlive(record->collider)) record->collider->m_record = nullptr;
    }
    for (std::unique_ptr<BodyRecord>& record : bodies) {
        if (record->inWorld) world.removeRigidBody(record->body.get());
        if (IsAlive(record->rigidbody)) record->rigidbody->m_record = nullptr;
    }
    joints.clear();
    colliders.clear();
    bodies.clear();
}

// ---- filtering ---------------------------------------------------------------------------------

bool PhysicsWorldImpl::Ignored(std::int32_t id1, std::int32_t id2) const
{
    return !ignoredPairs.empty() && ignoredPairs.count(PairKey(id1, id2)) != 0;
}

bool PhysicsWorldImpl::CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const
{
    return LayersCollide(a.gameObject->layer(), b.gameObject->layer()) && !Ignored(a.id, b.id);
}

namespace {
enum class Motion
{
    Static,
    Kinematic,
    Dynamic,
    Controller,
};

struct Side
{
    const BodyRecord* body = nullptr;
    const ColliderRecord* single = nullptr;
    Motion motion = Motion::Static;
    bool trigger = false;
    bool detect = true;
};

Side Describe(const PhysicsOwner* owner)
{
    Side side;
    if (owner->kind == OwnerKind::Body) {
        side.body = static_cast<const BodyRecord*>(owner);
        side.motion = side.body->kinematic ? Motion::Kinematic : Motion::Dynamic;
        side.detect = side.body->detectCollisions;
        return side;
    }
    side.single = static_cast<const ColliderRecord*>(owner);
    side.body = side.single->body;
    side.trigger = side.single->trigger;
    side.detect = side.body == nullptr || side.body->detectCollisions;
    if (side.single->controller != nullptr)
        side.motion = Motion::Controller;
    else if (side.body != nullptr)
        side.motion = Motion::Kinematic; // moves with its body, outside the body's dynamics
    return side;
}
} // namespace

bool PhysicsWorldImpl::ShouldPair(const PhysicsOwner* owner0, const PhysicsOwner* owner1) const
{
    if (owner0 == nullptr || owner1 == nullptr) return false;
    Side s0 = Describe(owner0);
    Side s1 = Describe(owner1);
    if (s0.body != nullptr && s0.body == s1.body) return false;
    if (!s0.detect || !s1.detect) return false;
    if (s0.motion == Motion::Static && s1.motion == Motion::Static) return false;
    if (!s0.trigger && !s1.trigger && s0.motion != Motion::Dynamic && s1.motion != Motion::Dynamic)
        return false;
    auto interact = [&](const ColliderRecord& c0) {
        if (s1.single != nullptr) return CollidersInteract(c0, *s1.single);
        for (const ColliderRecord* c1 : s1.body->children)
            if (CollidersInteract(c0, *c1)) return true;
        return false;
    };
    if (s0.single != nullptr) return interact(*s0.single);
    for (const ColliderRecord* c0 : s0.body->children)
        if (interact(*c0)) return true;
    return false;
}

bool PhysicsWorldImpl::PairFilterCallback::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                                   btBroadphaseProxy* proxy1) const
{
    auto* object0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
    auto* object1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
    if (object0 == nullptr || object1 == nullptr) return false;
    return impl->ShouldPair(static_cast<const PhysicsOwner*>(object0->getUserPointer()),
                            static_cast<const PhysicsOwner*>(object1->getUserPointer()));
}

void PhysicsWorldImpl::Refilter(PhysicsOwner& owner)
{
    CompleteBatch();
    if (owner.kind == OwnerKind::Body) {
        auto& body = static_cast<BodyRecord&>(owner);
        if (body.inWorld) {
            world.removeRigidBody(body.body.get());
            world.addRigidBody(body.body.get(), -1, -1);
        }
        return;
    }
    auto& record = static_cast<ColliderRecord&>(owner);
    if (record.object) {
        world.removeCollisionObject(record.object.get());
        world.addCollisionObject(record.object.get(), -1, -1);
    } else if (record.body != nullptr) {
        Refilter(*record.body);
    }
}

void PhysicsWorldImpl::RefilterAll()
{
    CompleteBatch();
    for (std::unique_ptr<BodyRecord>& body : bodies)
        Refilter(*body);
    for (SyncSlot& slot : standalone)
        Refilter(*slot.record);
}

ColliderRecord* PhysicsWorldImpl::Resolve(const btCollisionObject* object, int childIndex)
{
    if (object == nullptr) return nullptr;
    auto* owner = static_cast<PhysicsOwner*>(object->getUserPointer());
    if (owner == nullptr) return nullptr;
    if (owner->kind == OwnerKind::Collider) return static_cast<ColliderRecord*>(owner);
    auto* body = static_cast<BodyRecord*>(owner);
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size()))
        return body->children.size() == 1 ? body->children.front() : nullptr;
    return body->children[static_cast<std::size_t>(childIndex)];
}

// ---- registration ------------------------------------------------------------------------------

BodyRecord* PhysicsWorldImpl::FindBody(Transform& transform)
{
    for (Transform* t = &transform; t != nullptr; t = t->parent()) {
        Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        if (body != nullptr && body->m_record != nullptr) return body->m_record;
    }
    return nullptr;
}

namespace {
void DetachFromStandalone(PhysicsWorldImpl& impl, ColliderRecord& record)
{
    if (record.syncIndex < 0) return;
    std::size_t index = static_cast<std::size_t>(record.syncIndex);
    impl.standalone[index] = impl.standalone.back();
    impl.standalone[index].record->syncIndex = static_cast<int>(index);
    impl.standalone.pop_back();
    record.syncIndex = -1;
}
} // namespace

void PhysicsWorldImpl::MakeStandalone(ColliderRecord& record)
{
    PhysicsWorldImpl& impl = *this;
    record.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    object.setUserPointer(&record);
    int flags = 0;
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
    impl.world.addCollisionObject(&object, -1, -1);
    record.syncIndex = static_cast<int>(impl.standalone.size());
    impl.standalone.push_back(SyncSlot{record.transform, record.transform->changeVersion(), &record});
}

void PhysicsWorldImpl::Attach(ColliderRecord& record, BodyRecord* body, bool rebuild)
{
    record.body = body;
    record.childIndex = -1;
    if (body != nullptr && !record.trigger && !record.mesh && record.controller == nullptr) {
        body->children.push_back(&record);
        if (rebuild) RebuildBody(*body);
    } else {
        MakeStandalone(record);
        if (body != nullptr) body->followers.push_back(&record);
    }
    record.version = record.transform->changeVersion();
}

void PhysicsWorldImpl::Detach(ColliderRecord& record, bool rebuild)
{
    PhysicsWorldImpl& impl = *this;
    BodyRecord* body = record.body;
    if (record.object) {
        impl.world.removeCollisionObject(record.object.get());
        record.object.reset();
        DetachFromStandalone(impl, record);
        if (body != nullptr) std::erase(body->followers, &record);
    } else if (body != nullptr) {
        std::erase(body->children, &record);
        record.childIndex = -1;
        if (rebuild) RebuildBody(*body);
    }
    record.body = nullptr;
}

void PhysicsWorldImpl::AddCollider(Collider& collider)
{
    CompleteBatch();
    auto record = std::make_unique<ColliderRecord>();
    record->world = this;
    record->collider = &collider;
    record->controller = dynamic_cast<CharacterController*>(&collider);
    record->mesh = dynamic_cast<MeshCollider*>(&collider) != nullptr;
    record->gameObject = collider.gameObject();
    record->transform = collider.transform();
    record->id = collider.GetInstanceID();
    record->trigger = record->controller == nullptr && collider.isTrigger();
    record->layer = record->gameObject->layer();
    BuildShape(*record);
    collider.m_record = record.get();
    BodyRecord* body = record->controller != nullptr ? nullptr : FindBody(*record->transform);
    ColliderRecord& added = *record;
    colliders.push_back(std::move(record));
    Attach(added, body, true);
}

void PhysicsWorldImpl::RemoveCollider(ColliderRecord& record)
{
    CompleteBatch();
    Detach(record, true);
    if (IsAlive(record.collider)) record.collider->m_record = nullptr;
    auto found = std::find_if(colliders.begin(), colliders.end(),
                              [&](const std::unique_ptr<ColliderRecord>& r) { return r.get() == &record; });
    if (found != colliders.end()) colliders.erase(found);
}

void PhysicsWorldImpl::RebuildCollider(Collider& collider)
{
    CompleteBatch();
    if (collider.m_record == nullptr) return;
    RemoveCollider(*collider.m_record);
    AddCollider(collider);
}

void PhysicsWorldImpl::ForgetCollider(std::int32_t id)
{
    CompleteBatch();
    if (ignoredPairs.empty()) return;
    std::uint32_t key = static_cast<std::uint32_t>(id);
    std::erase_if(ignoredPairs, [key](std::uint64_t pair) {
        return static_cast<std::uint32_t>(pair >> 32) == key || static_cast<std::uint32_t>(pair) == key;
    });
}

namespace {
void TearDownJoint(PhysicsWorldImpl& impl, JointRecord& joint)
{
    if (joint.constraint) {
        impl.world.removeConstraint(joint.constraint.get());
        joint.constraint.reset();
    }
    if (joint.a != nullptr) std::erase(joint.a->joints, &joint);
    if (joint.b != nullptr) std::erase(joint.b->joints, &joint);
    joint.a = nullptr;
    joint.b = nullptr;
    joint.dirty = true;
}

void TearDownJointsOf(PhysicsWorldImpl& impl, BodyRecord& body)
{
    while (!body.joints.empty())
        TearDownJoint(impl, *body.joints.back());
}

btVector3 InertiaOf(const BodyRecord& record, float mass)
{
    if (record.children.empty()) return btVector3(1, 1, 1);
    float totalVolume = 0.0f;
    for (const ColliderRecord* child : record.children)
        totalVolume += child->volume;
    btVector3 inertia(0, 0, 0);
    const btCompoundShape& compound = *record.compound;
    for (std::size_t i = 0; i < record.children.size(); ++i) {
        const ColliderRecord& child = *record.children[i];
        float share = totalVolume > 0.0f ? child.volume / totalVolume
                                         : 1.0f / static_cast<float>(record.children.size());
        float childMass = mass * share;
        btVector3 local(0, 0, 0);
        child.shape->calculateLocalInertia(childMass, local);
        btVector3 d = compound.getChildTransform(static_cast<int>(i)).getOrigin();
        inertia += local + childMass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                                 d.x() * d.x() + d.y() * d.y());
    }
    return inertia;
}
} // namespace

void PhysicsWorldImpl::RebuildBody(BodyRecord& record)
{
    CompleteBatch();
    PhysicsWorldImpl& impl = *this;
    TearDownJointsOf(impl, record);
    if (record.inWorld) {
        impl.world.removeRigidBody(record.body.get());
        record.inWorld = false;
    }
    for (ColliderRecord* child : record.children) {
        if (child->shapeStale) {
            BuildShape(*child);
            child->shapeStale = false;
        }
    }
    Rigidbody& rigidbody = *record.rigidbody;
    btTransform pose = TransformPose(*record.transform);
    btTransform inversePose = pose.inverse();

    btVector3 com(0, 0, 0);
    if (rigidbody.m_centerOfMass) {
        com = ToBt(Vector3::Scale(*rigidbody.m_centerOfMass, record.transform->lossyScale()));
    } else if (!record.children.empty()) {
        float total = 0.0f;
        for (ColliderRecord* child : record.children) {
            float weight = child->volume > 0.0f ? child->volume : 1e-6f;
            com += (inversePose * ColliderWorldPose(*child)).getOrigin() * weight;
            total += weight;
        }
        com /= total;
    }
    record.centerOfMass = com;
    btTransform frame = record.Frame(pose);
    btTransform inverseFrame = frame.inverse();

    std::unique_ptr<btCompoundShape> old = std::move(record.compound);
    if (!record.children.empty()) {
        record.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.children.size()));
        for (std::size_t i = 0; i < record.children.size(); ++i) {
            ColliderRecord& child = *record.children[i];
            child.childIndex = static_cast<int>(i);
            record.compound->addChildShape(inverseFrame * ColliderWorldPose(child), child.shape.get());
            child.version = child.transform->changeVersion();
        }
        // A single collider centred on the body is used as the body's shape itself: Bullet's
        // continuous detection only runs for convex body shapes.
        record.direct = record.children.size() == 1 &&
                        SameTransform(record.compound->getChildTransform(0), btTransform::getIdentity());
        record.body->setCollisionShape(record.direct ? record.children.front()->shape.get()
                                                     : record.compound.get());
    } else {
        record.direct = false;
        record.body->setCollisionShape(&record.empty);
    }
    old.reset();
    record.body->setWorldTransform(frame);
    record.body->setInterpolationWorldTransform(frame);
    record.motion.pose = frame;
    record.version = record.transform->changeVersion();
    impl.ApplyBodySettings(record);
}

void PhysicsWorldImpl::ApplyBodySettings(BodyRecord& record)
{
    CompleteBatch();
    Rigidbody& rigidbody = *record.rigidbody;
    btRigidBody& body = *record.body;
    bool readd = !record.inWorld || record.kinematic != rigidbody.m_isKinematic ||
                 record.detectCollisions != rigidbody.m_detectCollisions;
    if (record.inWorld && readd) {
        world.removeRigidBody(&body);
        record.inWorld = false;
    }
    record.kinematic = rigidbody.m_isKinematic;
    record.detectCollisions = rigidbody.m_detectCollisions;

    if (record.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        record.motion.pose = body.getWorldTransform();
        body.setInterpolationWorldTransform(body.getWorldTransform());
    } else {
        body.setMassProps(rigidbody.m_mass, InertiaOf(record, rigidbody.m_mass));
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.updateInertiaTensor();
    }
    if (rigidbody.m_useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    float dt = lastStep > 0.0f ? lastStep : 0.02f;
    body.setDamping(DampingFor(rigidbody.m_drag, dt), DampingFor(rigidbody.m_angularDrag, dt));
    RigidbodyConstraints c = rigidbody.m_constraints;
    body.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    if (rigidbody.m_collisionDetectionMode != CollisionDetectionMode::Discrete && record.compound) {
        btVector3 min, max;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        btVector3 half = (max - min) * 0.5f;
        float smallest = std::max(1e-3f, std::min(half.x(), std::min(half.y(), half.z())));
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }
    const PhysicMaterial material =
        record.children.empty() ? PhysicMaterial{} : record.children.front()->collider->material();
    ApplyMaterial(body, material);
    body.setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
    if (readd) {
        world.addRigidBody(&body, -1, -1);
        record.inWorld = true;
        if (!record.kinematic && !rigidbody.m_useGravity) body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorldImpl::AddBody(Rigidbody& rigidbody)
{
    CompleteBatch();
    auto record = std::make_unique<BodyRecord>();
    record->world = this;
    record->rigidbody = &rigidbody;
    record->gameObject = rigidbody.gameObject();
    record->transform = rigidbody.transform();
    record->id = rigidbody.GetInstanceID();
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.m_mass, &record->motion, &record->empty,
                                                  btVector3(1, 1, 1));
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserPointer(record.get());
    record->body->setLinearVelocity(ToBt(rigidbody.m_velocity));
    record->body->setAngularVelocity(ToBt(rigidbody.m_angularVelocity));
    record->kinematic = rigidbody.m_isKinematic;
    record->detectCollisions = rigidbody.m_detectCollisions;
    BodyRecord& added = *record;
    rigidbody.m_record = record.get();
    bodies.push_back(std::move(record));

    // Colliders below that now belong to this body leave their former owner.
    rigidbody.gameObject()->GetComponentsInChildren<Collider>(false, attachScratch);
    for (Collider* collider : attachScratch) {
        ColliderRecord* child = collider->m_record;
        if (child == nullptr || child->controller != nullptr || child->body == &added) continue;
        if (FindBody(*child->transform) != &added) continue;
        Detach(*child, true);
        Attach(*child, &added, false);
    }
    attachScratch.clear();
    RebuildBody(added);
}

void PhysicsWorldImpl::RemoveBody(BodyRecord& record)
{
    CompleteBatch();
    TearDownJointsOf(*this, record);
    if (record.inWorld) {
        world.removeRigidBody(record.body.get());
        record.inWorld = false;
    }
    Rigidbody* rigidbody = record.rigidbody;
    if (IsAlive(rigidbody)) {
        rigidbody->m_velocity = FromBt(record.body->getLinearVelocity());
        rigidbody->m_angularVelocity = FromBt(record.body->getAngularVelocity());
        rigidbody->m_record = nullptr;
    }
    std::vector<ColliderRecord*> members = record.children;
    members.insert(members.end(), record.followers.begin(), record.followers.end());
    for (ColliderRecord* member : members) {
        Detach(*member, false);
        Attach(*member, FindBody(*member->transform), true);
    }
    auto found = std::find_if(bodies.begin(), bodies.end(),
                              [&](const std::unique_ptr<BodyRecord>& b) { return b.get() == &record; });
    if (found != bodies.end()) bodies.erase(found);
}

// ---- joints ------------------------------------------------------------------------------------

void PhysicsWorldImpl::AddJoint(Joint& joint)
{
    CompleteBatch();
    auto record = std::make_unique<JointRecord>();
    record->world = this;
    record->joint = &joint;
    joint.m_record = record.get();
    joints.push_back(std::move(record));
}

void PhysicsWorldImpl::RemoveJoint(JointRecord& record)
{
    CompleteBatch();
    TearDownJoint(*this, record);
    if (IsAlive(record.joint)) record.joint->m_record = nullptr;
    auto found = std::find_if(joints.begin(), joints.end(),
                              [&](const std::unique_ptr<JointRecord>& j) { return j.get() == &record; });
    if (found != joints.end()) joints.erase(found);
}

namespace {
// An orthonormal frame whose first axis is `primary`, the second as close to `secondary` as it can be.
btMatrix3x3 JointBasis(const btVector3& primary, const btVector3& secondary, int primaryColumn)
{
    btVector3 x = primary.length2() > 1e-12f ? primary.normalized() : btVector3(1, 0, 0);
    btVector3 y = secondary - x * x.dot(secondary);
    if (y.length2() < 1e-10f) {
        y = btFabs(x.x()) < 0.9f ? btVector3(1, 0, 0).cross(x) : btVector3(0, 1, 0).cross(x);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis;
    if (primaryColumn == 2) // hinge: the axis is the frame's z
        basis.setValue(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z());
    else
        basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return basis;
}

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}
} // namespace

void PhysicsWorldImpl::BuildJoints()
{
    for (std::unique_ptr<JointRecord>& recordPtr : joints) {
        JointRecord& record = *recordPtr;
        if (record.broken) continue;
        if (record.constraint && !record.dirty) continue;
        if (record.constraint) TearDownJoint(*this, record);
        Joint& joint = *record.joint;
        Rigidbody* own = joint.GetComponent<Rigidbody>();
        if (own == nullptr || own->m_record == nullptr || !own->m_record->inWorld) continue;
        BodyRecord* a = own->m_record;
        BodyRecord* b = nullptr;
        Rigidbody* connected = joint.connectedBody();
        if (!joint.m_connectedBody.isUnset() && connected == nullptr) continue; // the connected body is gone
        if (connected != nullptr) {
            if (connected->m_record == nullptr || !connected->m_record->inWorld) continue;
            b = connected->m_record;
            if (b == a) continue;
        }
        Transform& transform = *joint.transform();
        const bool hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
        auto* character = dynamic_cast<CharacterJoint*>(&joint);
        Vector3 worldAnchor = transform.TransformPoint(joint.anchor());
        Vector3 secondary = character != nullptr ? character->swingAxis() : Vector3::up();
        btMatrix3x3 basis = JointBasis(ToBt(transform.TransformDirection(joint.axis())),
                                       ToBt(transform.TransformDirection(secondary)), hinge ? 2 : 0);
        Vector3 worldConnected;
        if (joint.m_autoConfigureConnectedAnchor) {
            worldConnected = worldAnchor;
            joint.m_connectedAnchor = connected != nullptr
                                          ? connected->transform()->InverseTransformPoint(worldAnchor)
                                          : worldAnchor;
        } else {
            worldConnected = connected != nullptr
                                 ? connected->transform()->TransformPoint(joint.m_connectedAnchor)
                                 : joint.m_connectedAnchor;
        }
        btRigidBody& bodyA = *a->body;
        btRigidBody& bodyB = b != nullptr ? *b->body : btTypedConstraint::getFixedBody();
        btTransform frameA = bodyA.getWorldTransform().inverse() * btTransform(basis, ToBt(worldAnchor));
        btTransform frameB = bodyB.getWorldTransform().inverse() * btTransform(basis, ToBt(worldConnected));

        std::unique_ptr<btTypedConstraint> constraint;
        if (hinge) {
            auto* hingeJoint = static_cast<HingeJoint*>(&joint);
            auto made = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB);
            if (hingeJoint->useLimits())
                made->setLimit(Radians(hingeJoint->limits().min), Radians(hingeJoint->limits().max), 0.9f,
                               0.3f, 1.0f);
            constraint = std::move(made);
        } else if (character != nullptr) {
            auto made = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameA, frameB);
            made->setLinearLowerLimit(btVector3(0, 0, 0));
            made->setLinearUpperLimit(btVector3(0, 0, 0));
            float low =
                Radians(std::min(character->lowTwistLimit().limit, character->highTwistLimit().limit));
            float high =
                Radians(std::max(character->lowTwistLimit().limit, character->highTwistLimit().limit));
            float swing1 = Radians(std::fabs(character->swing1Limit().limit));
            float swing2 = Radians(std::fabs(character->swing2Limit().limit));
            made->setAngularLowerLimit(btVector3(low, -swing1, -swing2));
            made->setAngularUpperLimit(btVector3(high, swing1, swing2));
            made->setBounce(
                3, std::max(character->lowTwistLimit().bounciness, character->highTwistLimit().bounciness));
            made->setBounce(4, character->swing1Limit().bounciness);
            made->setBounce(5, character->swing2Limit().bounciness);
            constraint = std::move(made);
        } else {
            constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
        }
        record.feedback = btJointFeedback();
        constraint->setJointFeedback(&record.feedback);
        constraint->enableFeedback(true);
        world.addConstraint(constraint.get(), !joint.m_enableCollision);
        record.constraint = std::move(constraint);
        record.a = a;
        record.b = b;
        a->joints.push_back(&record);
        if (b != nullptr) b->joints.push_back(&record);
        record.dirty = false;
        bodyA.activate(true);
        if (b != nullptr) b->body->activate(true);
    }
}

void PhysicsWorldImpl::CheckJointBreaks()
{
    struct Broken
    {
        Ref<Joint> joint;
        float force;
    };
    Broken broken[16];
    int count = 0;
    for (std::unique_ptr<JointRecord>& recordPtr : joints) {
        JointRecord& record = *recordPtr;
        if (!record.constraint || record.broken) continue;
        Joint& joint = *record.joint;
        float force = record.feedback.m_appliedForceBodyA.length();
        float torque = record.feedback.m_appliedTorqueBodyA.length();
        if (force <= joint.m_breakForce && torque <= joint.m_breakTorque) continue;
        TearDownJoint(*this, record);
        record.broken = true;
        record.dirty = false;
        if (count < 16)
            broken[count++] = Broken{Ref<Joint>(&joint), joint.m_breakForce};
        else
            Destroy(&joint);
    }
    for (int i = 0; i < count; ++i) {
        Joint* joint = broken[i].joint.get();
        if (joint == nullptr) continue;
        float force = broken[i].force;
        CallBehaviours(joint->gameObject(), "OnJointBreak", [force](Behaviour& b) { b.OnJointBreak(force); });
        if (IsAlive(joint)) Destroy(joint);
    }
}

// ---- transforms and steps ----------------------------------------------------------------------

namespace {
// When transforms count every pose change in one process-wide number, a query can skip the scan
// while nothing has moved since the last one.
template <class T> bool ReadTransformEpoch(std::uint64_t& epoch)
{
    if constexpr (requires { T::globalChangeVersion(); }) {
        epoch = static_cast<std::uint64_t>(T::globalChangeVersion());
        return true;
    } else {
        return false;
    }
}
} // namespace

void PhysicsWorldImpl::Sync(bool forStep)
{
    CompleteBatch();
    std::uint64_t epoch = 0;
    bool epochKnown = ReadTransformEpoch<Transform>(epoch);
    if (!forStep && epochKnown && epochValid && epoch == syncedEpoch) return;
    SyncTransforms();
    epochValid = epochKnown;
    syncedEpoch = epoch;
    if (forStep) SyncForStep();
}

void PhysicsWorldImpl::SyncTransforms()
{
    CompleteBatch();
    for (std::unique_ptr<BodyRecord>& bodyPtr : bodies) {
        BodyRecord& record = *bodyPtr;
        std::uint32_t version = record.transform->changeVersion();
        bool bodyMoved = version != record.version;
        if (bodyMoved) {
            btTransform frame = record.Frame(TransformPose(*record.transform));
            btRigidBody& body = *record.body;
            body.setWorldTransform(frame);
            if (record.kinematic) {
                record.motion.pose = frame;
            } else {
                body.setInterpolationWorldTransform(frame);
                body.activate(true);
            }
            if (record.inWorld) world.updateSingleAabb(&body);
            record.version = version;
        }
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
            if (!SameTransform(local, record.compound->getChildTransform(child->childIndex))) {
                if (record.direct) {
                    rebuild = true;
                    continue;
                }
                record.compound->updateChildTransform(child->childIndex, local, false);
                childMoved = true;
            }
        }
        if (rebuild) {
            RebuildBody(record);
        } else if (childMoved) {
            record.compound->recalculateLocalAabb();
            if (record.inWorld) world.updateSingleAabb(record.body.get());
        }
    }
    for (SyncSlot& slot : standalone) {
        std::uint32_t version = slot.transform->changeVersion();
        if (version == slot.version) continue;
        slot.version = version;
        ColliderRecord* record = slot.record;
        btCollisionObject& object = *record->object;
        if (!SameScale(record->transform->lossyScale(), record->scale)) {
            world.removeCollisionObject(&object);
            BuildShape(*record);
            object.setCollisionShape(record->shape.get());
            world.addCollisionObject(&object, -1, -1);
        }
        btTransform pose = ColliderWorldPose(*record);
        object.setWorldTransform(pose);
        if (record->body == nullptr && record->controller == nullptr)
            object.setInterpolationWorldTransform(pose);
        world.updateSingleAabb(&object);
    }
}

void PhysicsWorldImpl::SyncForStep()
{
    for (std::unique_ptr<ColliderRecord>& record : colliders) {
        int layer = record->gameObject->layer();
        if (layer == record->layer) continue;
        record->layer = layer;
        Refilter(*record);
    }
    for (std::unique_ptr<BodyRecord>& bodyPtr : bodies) {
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
    BuildJoints();
}

void PhysicsWorldImpl::WriteBack()
{
    moving.clear();
    for (std::unique_ptr<BodyRecord>& bodyPtr : bodies) {
        BodyRecord& record = *bodyPtr;
        if (!record.inWorld) continue;
        if ((!record.kinematic && record.body->isActive()) || record.moved) {
            record.depth = DepthOf(record.transform);
            moving.push_back(&record);
        }
    }
    std::sort(moving.begin(), moving.end(), [](const BodyRecord* a, const BodyRecord* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
    });
    for (BodyRecord* record : moving) {
        const btTransform& frame =
            record->kinematic ? record->motion.pose : record->body->getWorldTransform();
        btTransform pose = frame * btTransform(btQuaternion::getIdentity(), -record->centerOfMass);
        record->transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    for (BodyRecord* record : moving) {
        record->moved = false;
        record->version = record->transform->changeVersion();
        for (ColliderRecord* child : record->children)
            child->version = child->transform->changeVersion();
    }
}

void PhysicsWorldImpl::Step(float dt)
{
    CompleteBatch();
    Sync(true);
    if (dt != lastStep) {
        lastStep = dt;
        for (std::unique_ptr<BodyRecord>& body : bodies)
            body->body->setDamping(DampingFor(body->rigidbody->m_drag, dt),
                                   DampingFor(body->rigidbody->m_angularDrag, dt));
    }
    for (std::unique_ptr<BodyRecord>& body : bodies)
        body->preStepVelocity = body->body->getLinearVelocity();
    world.stepSimulation(dt, 0, dt);
    WriteBack();
    CheckJointBreaks();
    GatherPairs();
    DeliverPairEvents();
}

// ---- triggers and contacts ---------------------------------------------------------------------

namespace {
Vector3 VelocityOf(const ColliderRecord& record)
{
    if (record.controller != nullptr) return record.controller->velocity();
    if (record.body != nullptr) {
        if (!record.body->kinematic) return FromBt(record.body->preStepVelocity);
        return FromBt(record.body->body->getLinearVelocity());
    }
    return Vector3::zero();
}
} // namespace

void PhysicsWorldImpl::GatherPairs()
{
    rawPoints.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            ColliderRecord* r0 = Resolve(object0, point.m_index0);
            ColliderRecord* r1 = Resolve(object1, point.m_index1);
            if (r0 == nullptr || r1 == nullptr || r0 == r1) continue;
            bool trigger = r0->trigger || r1->trigger;
            float distance = point.getDistance();
            if (trigger ? distance > 0.0f : (distance > CONTACT_SLOP && point.getAppliedImpulse() <= 0.0f))
                continue;
            if (!CollidersInteract(*r0, *r1)) continue;
            // Seen from the collider with the lower id; Bullet's normal points from body 1 to body 0.
            Vector3 normal = FromBt(point.m_normalWorldOnB);
            if (r0->id > r1->id) {
                std::swap(r0, r1);
                normal = -normal;
            }
            RawPoint raw;
            raw.key = PairKey(r0->id, r1->id);
            raw.a = r0;
            raw.b = r1;
            raw.trigger = trigger;
            raw.point.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            raw.point.normal = normal;
            raw.point.separation = distance;
            raw.point.thisCollider = r0->collider;
            raw.point.otherCollider = r1->collider;
            raw.impulse = point.getAppliedImpulse();
            raw.order = static_cast<int>(rawPoints.size());
            rawPoints.push_back(raw);
        }
    }
    // By pair; the points of one pair keep the order they were found in.
    std::sort(rawPoints.begin(), rawPoints.end(), [](const RawPoint& x, const RawPoint& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    previousPairs.swap(pairs);
    pairs.clear();
    contactPoints.clear();
    for (std::size_t i = 0; i < rawPoints.size();) {
        std::size_t end = i;
        while (end < rawPoints.size() && rawPoints[end].key == rawPoints[i].key)
            ++end;
        const RawPoint& first = rawPoints[i];
        PairState state;
        state.key = first.key;
        state.a = first.a->collider;
        state.b = first.b->collider;
        state.trigger = first.trigger;
        state.firstPoint = static_cast<int>(contactPoints.size());
        if (!first.trigger) {
            for (std::size_t k = i; k < end; ++k) {
                contactPoints.push_back(rawPoints[k].point);
                state.impulse += rawPoints[k].point.normal * rawPoints[k].impulse;
            }
            state.pointCount = static_cast<int>(end - i);
            state.relativeVelocity = VelocityOf(*first.b) - VelocityOf(*first.a);
        }
        pairs.push_back(std::move(state));
        i = end;
    }

    events.clear();
    std::size_t p = 0;
    std::size_t c = 0;
    while (p < previousPairs.size() || c < pairs.size()) {
        if (c == pairs.size() || (p < previousPairs.size() && previousPairs[p].key < pairs[c].key)) {
            events.push_back(PendingPairEvent{PairEvent::Exit, static_cast<int>(p)});
            ++p;
        } else if (p == previousPairs.size() || pairs[c].key < previousPairs[p].key) {
            events.push_back(PendingPairEvent{PairEvent::Enter, static_cast<int>(c)});
            ++c;
        } else {
            events.push_back(PendingPairEvent{PairEvent::Stay, static_cast<int>(c)});
            ++p;
            ++c;
        }
    }
}

void PhysicsWorldImpl::DeliverPairEvents()
{
    if (delivering) return;
    delivering = true;
    for (std::size_t e = 0; e < events.size(); ++e) {
        const PendingPairEvent event = events[e];
        const PairState& state = event.event == PairEvent::Exit
                                     ? previousPairs[static_cast<std::size_t>(event.pair)]
                                     : pairs[static_cast<std::size_t>(event.pair)];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? state.a.get() : state.b.get();
            Collider* other = side == 0 ? state.b.get() : state.a.get();
            if (self == nullptr || other == nullptr) break;
            if (state.trigger) {
                switch (event.event) {
                case PairEvent::Enter:
                    CallReceivers(*self, "OnZoneEnter", [other](Behaviour& b) { b.OnZoneEnter(*other); });
                    break;
                case PairEvent::Stay:
                    CallReceivers(*self, "OnZoneStay", [other](Behaviour& b) { b.OnZoneStay(*other); });
                    break;
                case PairEvent::Exit:
                    CallReceivers(*self, "OnZoneExit", [other](Behaviour& b) { b.OnZoneExit(*other); });
                    break;
                }
                continue;
            }
            Collision collision;
            collision.collider = other;
            collision.rigidbody = other->attachedRigidbody();
            collision.gameObject =
                collision.rigidbody != nullptr ? collision.rigidbody->gameObject() : other->gameObject();
            collision.transform = collision.gameObject->transform();
            if (event.event != PairEvent::Exit) {
                std::span<const ContactPoint> points(contactPoints.data() + state.firstPoint,
                                                     static_cast<std::size_t>(state.pointCount));
                if (side == 0) {
                    collision.contacts = points;
                    collision.relativeVelocity = state.relativeVelocity;
                    collision.impulse = state.impulse;
                } else {
                    viewPoints.clear();
                    for (const ContactPoint& point : points)
                        viewPoints.push_back(ContactPoint{point.point, -point.normal, point.separation,
                                                          point.otherCollider, point.thisCollider});
                    collision.contacts = viewPoints;
                    collision.relativeVelocity = -state.relativeVelocity;
                    collision.impulse = -state.impulse;
                }
                if (!collision.contacts.empty()) collision.normal = collision.contacts.front().normal;
            }
            switch (event.event) {
            case PairEvent::Enter:
                CallReceivers(*self, "OnContactEnter",
                              [&collision](Behaviour& b) { b.OnContactEnter(collision); });
                break;
            case PairEvent::Stay:
                CallReceivers(*self, "OnContactStay",
                              [&collision](Behaviour& b) { b.OnContactStay(collision); });
                break;
            case PairEvent::Exit:
                CallReceivers(*self, "OnContactExit",
                              [&collision](Behaviour& b) { b.OnContactExit(collision); });
                break;
            }
        }
    }
    delivering = false;
}

} // namespace detail

// ---- the subsystem -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<detail::PhysicsWorldImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current()
{
    PhysicsWorld& world = Runtime::Current().Get<PhysicsWorld>();
    world.m_impl->CompleteBatch();
    return world;
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime)
{
    m_impl->Step(fixedDeltaTime);
}

Vector3 PhysicsWorld::gravity() const
{
    return detail::FromBt(m_impl->gravity);
}

void PhysicsWorld::SetGravity(const Vector3& gravity)
{
    m_impl->CompleteBatch();
    m_impl->gravity = detail::ToBt(gravity);
    m_impl->world.setGravity(m_impl->gravity);
    for (std::unique_ptr<detail::BodyRecord>& body : m_impl->bodies) {
        if (body->rigidbody->useGravity() && !body->kinematic) {
            body->body->setGravity(m_impl->gravity);
            body->body->activate(true);
        }
    }
}

bool PhysicsWorld::queriesHitTriggers() const
{
    return m_impl->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit)
{
    m_impl->CompleteBatch();
    m_impl->queriesHitTriggers = hit;
}

namespace {
void CheckLayer(int layer)
{
    if (layer < 0 || layer > 31)
        throw ArgumentOutOfRangeException("Physics layer must be in 0..31, got " + std::to_string(layer));
}
} // namespace

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    m_impl->CompleteBatch();
    CheckLayer(layer1);
    CheckLayer(layer2);
    bool was = !GetIgnoreLayerCollision(layer1, layer2);
    if (was == !ignore) return;
    if (ignore) {
        m_impl->layerMatrix[layer1] &= ~(1u << layer2);
        m_impl->layerMatrix[layer2] &= ~(1u << layer1);
    } else {
        m_impl->layerMatrix[layer1] |= 1u << layer2;
        m_impl->layerMatrix[layer2] |= 1u << layer1;
    }
    m_impl->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    CheckLayer(layer1);
    CheckLayer(layer2);
    return !m_impl->LayersCollide(layer1, layer2);
}

void PhysicsWorld::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore)
{
    m_impl->CompleteBatch();
    if (&collider1 == &collider2) return;
    std::uint64_t key = detail::PairKey(collider1.GetInstanceID(), collider2.GetInstanceID());
    bool changed = ignore ? m_impl->ignoredPairs.insert(key).second : m_impl->ignoredPairs.erase(key) != 0;
    if (!changed) return;
    if (collider1.m_record != nullptr) m_impl->Refilter(*collider1.m_record);
    if (collider2.m_record != nullptr) m_impl->Refilter(*collider2.m_record);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& collider1, const Collider& collider2) const
{
    return m_impl->Ignored(collider1.GetInstanceID(), collider2.GetInstanceID());
}

void PhysicsWorld::SyncTransforms()
{
    m_impl->Sync(false);
}

int PhysicsWorld::colliderCount() const
{
    return static_cast<int>(m_impl->colliders.size());
}

int PhysicsWorld::rigidbodyCount() const
{
    return static_cast<int>(m_impl->bodies.size());
}

int PhysicsWorld::jointCount() const
{
    int count = 0;
    for (const std::unique_ptr<detail::JointRecord>& joint : m_impl->joints)
        if (joint->constraint) ++count;
    return count;
}

} // namespace engine
