#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {

namespace {

// What the query buffers hold before they grow: a crowded query (a contact point per collider met,
// before they are made one each) fits, so that a steady frame's queries do not allocate.
constexpr std::size_t RESERVED_QUERY_RESULTS = 256;

btScalar AverageRestitution(const btCollisionObject* body0, const btCollisionObject* body1)
{
    return (body0->getRestitution() + body1->getRestitution()) * btScalar(0.5);
}

btScalar AverageFriction(const btCollisionObject* body0, const btCollisionObject* body1)
{
    return (body0->getFriction() + body1->getFriction()) * btScalar(0.5);
}

// The manifolds of a pair that its near callback leaves untested (one at a time: Bullet dispatches the
// pairs of one world on one thread).
thread_local btManifoldArray t_untestedManifolds;

// Bullet's narrow phase, but for a pair too far apart for a contact: its contact points are only
// refreshed, as the narrow phase would after finding nothing new, which drops those past the threshold.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE ||
        BodyRegistry::PairMayTouch(*pair.m_pProxy0, *pair.m_pProxy1)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (pair.m_algorithm == nullptr) return;
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(object0, object1)) return;
    t_untestedManifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(t_untestedManifolds);
    for (int i = 0; i < t_untestedManifolds.size(); ++i) {
        btPersistentManifold& manifold = *t_untestedManifolds[i];
        if (manifold.getNumContacts() > 0)
            manifold.refreshContactPoints(manifold.getBody0()->getWorldTransform(),
                                          manifold.getBody1()->getWorldTransform());
    }
}

// Marks a step in progress for the scope of one step.
class SteppingScope
{
public:
    explicit SteppingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~SteppingScope() { m_flag = false; }
    SteppingScope(const SteppingScope&) = delete;
    SteppingScope& operator=(const SteppingScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

PhysicsWorldImpl::PhysicsWorldImpl()
    : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration),
      m_joints(m_world, m_calls), m_registry(m_world, m_broadphase, m_joints), m_sync(m_world, m_registry),
      m_reporter(m_calls), m_queries(m_world, m_broadphase)
{
    // Materials combine by their average.
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    m_broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&m_filter.broadphaseCallback());
    m_dispatcher.setNearCallback(&NearCallback);
    m_world.setGravity(m_registry.gravity());
    // The step saves the motion and updates the bounds of what moved alone.
    m_world.SetPasses(&m_sync);
    m_buffers.hits.reserve(RESERVED_QUERY_RESULTS);
    m_buffers.overlaps.reserve(RESERVED_QUERY_RESULTS);
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    CompleteBatch();
    // Constraints hold on to their bodies: they leave the world first.
    m_joints.Clear();
}

// ---- components --------------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& collider)
{
    CompleteBatch();
    m_registry.AddCollider(collider, *this);
}

void PhysicsWorldImpl::RemoveCollider(ColliderRecord& record)
{
    CompleteBatch();
    m_registry.RemoveCollider(record);
}

void PhysicsWorldImpl::RebuildCollider(Collider& collider)
{
    CompleteBatch();
    m_registry.RebuildCollider(collider, *this);
}

void PhysicsWorldImpl::ColliderDestroyed(Collider& collider)
{
    CompleteBatch();
    m_filter.Forget(collider.GetInstanceID());
    m_reporter.ColliderDestroyed(collider, m_tracker);
}

void PhysicsWorldImpl::AddBody(Rigidbody& rigidbody)
{
    CompleteBatch();
    m_registry.AddBody(rigidbody, *this);
}

void PhysicsWorldImpl::RemoveBody(BodyRecord& record)
{
    CompleteBatch();
    m_registry.RemoveBody(record);
}

void PhysicsWorldImpl::ApplyBodySettings(BodyRecord& record)
{
    CompleteBatch();
    m_registry.ApplyBodySettings(record);
}

void PhysicsWorldImpl::RebuildBody(BodyRecord& record)
{
    CompleteBatch();
    m_registry.RebuildBody(record);
}

void PhysicsWorldImpl::AddJoint(Joint& joint)
{
    CompleteBatch();
    m_joints.Add(joint, *this);
}

void PhysicsWorldImpl::RemoveJoint(JointRecord& record)
{
    CompleteBatch();
    m_joints.Remove(record);
}

// ---- steps -------------------------------------------------------------------------------------

void PhysicsWorldImpl::Step(float dt)
{
    if (m_stepping) return;
    SteppingScope scope(m_stepping);
    CompleteBatch();
    m_sync.PrepareStep(!btFuzzyZero(dt)); // Bullet skips a step this short
    m_joints.BuildPending(m_registry);
    if (m_joints.TakeReleased()) m_registry.SettleDormant();
    m_registry.SetStepLength(dt);
    RecordPreStepVelocities();
    m_world.stepSimulation(dt, 0, dt);
    m_sync.WriteBack();
    m_joints.BreakOverloaded();
    m_tracker.Update(m_dispatcher, m_filter);
    m_reporter.Deliver(m_tracker);
}

int PhysicsWorldImpl::simulatedBodyCount() const
{
    return static_cast<int>(std::ranges::count_if(
        m_registry.bodies(), [](const std::unique_ptr<BodyRecord>& body) { return body->inWorld; }));
}

void PhysicsWorldImpl::RecordPreStepVelocities()
{
    // Contacts report the velocities dynamic bodies had before the solver changed them (a kinematic
    // body's is its own, which the solver leaves alone).
    for (BodyRecord* body : m_registry.dynamicBodies())
        body->preStepVelocity = body->body->getLinearVelocity();
}

void PhysicsWorldImpl::Shutdown()
{
    m_reporter.Shutdown();
}

void PhysicsWorldImpl::SyncTransforms()
{
    CompleteBatch();
    m_sync.PushMovedTransforms();
}

// ---- settings ----------------------------------------------------------------------------------

void PhysicsWorldImpl::SetGravity(const btVector3& gravity)
{
    CompleteBatch();
    m_registry.SetGravity(gravity);
}

void PhysicsWorldImpl::SetQueriesHitTriggers(bool hit)
{
    CompleteBatch();
    m_queriesHitTriggers = hit;
}

void PhysicsWorldImpl::SetLayersCollide(int layer1, int layer2, bool collide)
{
    CompleteBatch();
    if (m_filter.SetLayersCollide(layer1, layer2, collide)) m_registry.RefilterAll();
}

void PhysicsWorldImpl::SetIgnored(Collider& collider1, Collider& collider2, bool ignore)
{
    CompleteBatch();
    if (&collider1 == &collider2) return;
    if (!m_filter.SetIgnored(collider1.GetInstanceID(), collider2.GetInstanceID(), ignore)) return;
    if (collider1.m_record != nullptr) m_registry.Refilter(*collider1.m_record);
    if (collider2.m_record != nullptr) m_registry.Refilter(*collider2.m_record);
}

// ---- queries and batches -----------------------------------------------------------------------

QueryFilter PhysicsWorldImpl::MakeFilter(int layerMask, QueryTriggerInteraction triggers) const
{
    return WorldQueries::MakeFilter(layerMask, triggers, m_queriesHitTriggers);
}

WorldQueries& PhysicsWorldImpl::PrepareQuery()
{
    CompleteBatch();
    m_sync.PushMovedTransforms();
    return m_queries;
}

void PhysicsWorldImpl::CompleteBatch()
{
    if (!m_batchPending) return;
    m_batchPending = false;
    JobHandle handle = m_pendingBatch;
    m_pendingBatch = JobHandle{};
    handle.Complete();
}

void PhysicsWorldImpl::PrepareBatch()
{
    CompleteBatch();
    m_sync.PushMovedTransforms();
    for (const std::unique_ptr<ColliderRecord>& record : m_registry.colliders())
        record->batchLayer = record->gameObject->layer();
}

void PhysicsWorldImpl::TrackBatch(JobHandle handle)
{
    m_pendingBatch = handle;
    m_batchPending = true;
}

} // namespace engine::detail
