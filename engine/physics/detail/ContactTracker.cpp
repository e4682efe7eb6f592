/*
 * Rebuilds the list of touching collider pairs from Bullet's manifolds and derives events by
 * comparing it with the previous list. Points are filtered and sorted by pair key, runs of equal
 * keys become pairs, and the two key-ordered lists are then merged. Events hold indices rather
 * than pairs, so they must be delivered before the next Update or FinishStep changes the lists.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/CollisionFilter.h"

namespace engine::detail {

namespace {

constexpr std::size_t RESERVED_POINTS = 256;
constexpr std::size_t RESERVED_PAIRS = 128;

// The velocity the collider moved with in the step (a dynamic body's from before the solver ran).
Vector3 VelocityOf(const ColliderRecord& record)
{
    if (record.controller != nullptr) return record.controller->velocity();
    if (record.body != nullptr) {
        if (!record.body->kinematic) return FromBt(record.body->preStepVelocity);
        return FromBt(record.body->body->getLinearVelocity());
    }
    return Vector3::zero();
}

// At distance 0.005 a solid point touches but a trigger point does not; at 0.02 a solid point
// counts only if the solver applied an impulse.
bool Touches(bool trigger, const btManifoldPoint& point)
{
    float distance = point.getDistance();
    if (trigger) return distance <= 0.0f;
    return distance <= ContactTracker::CONTACT_SLOP || point.getAppliedImpulse() > 0.0f;
}

} // namespace

ContactTracker::ContactTracker()
{
    m_rawPoints.reserve(RESERVED_POINTS);
    m_points.reserve(RESERVED_POINTS);
    m_pairs.reserve(RESERVED_PAIRS);
    m_leaving.reserve(RESERVED_PAIRS);
    m_events.reserve(RESERVED_PAIRS);
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher, const CollisionFilter& filter)
{
    CollectPoints(dispatcher, filter);
    // Must come before GroupPairs: last step's pairs move to m_leaving, and the swapped-in vector
    // is emptied and refilled, reusing its storage.
    m_leaving.swap(m_pairs);
    m_pairs.clear();
    GroupPairs();
    CompareWithLastStep();
}

PairState& ContactTracker::PairOf(const PendingPairEvent& event)
{
    std::vector<PairState>& pairs = event.event == PairEvent::Exit ? m_leaving : m_pairs;
    return pairs[static_cast<std::size_t>(event.pair)];
}

std::span<const ContactPoint> ContactTracker::PointsOf(const PairState& pair) const
{
    // Only for pairs of the current step: a leaving pair's offsets belong to points that are gone.
    return std::span<const ContactPoint>(m_points.data() + pair.firstPoint,
                                         static_cast<std::size_t>(pair.pointCount));
}

void ContactTracker::CollectPoints(btCollisionDispatcher& dispatcher, const CollisionFilter& filter)
{
    m_rawPoints.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Resolved for each point, as the points of one manifold can belong to different
            // colliders of the same body.
            ColliderRecord* r0 = ResolveCollider(manifold->getBody0(), point.m_index0);
            ColliderRecord* r1 = ResolveCollider(manifold->getBody1(), point.m_index1);
            if (r0 == nullptr || r1 == nullptr || r0 == r1) continue;
            bool trigger = r0->trigger || r1->trigger;
            if (!Touches(trigger, point) || !filter.CollidersInteract(*r0, *r1)) continue;
            // Seen from the collider with the lower id; Bullet's normal points from body 1 to body 0.
            Vector3 normal = FromBt(point.m_normalWorldOnB);
            // The stored normal thus points from b towards a: if body 0 has id 9 and body 1 id 5,
            // the sides swap and the normal flips to point at 5.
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
            raw.point.separation = point.getDistance();
            raw.point.thisCollider = r0->collider;
            raw.point.otherCollider = r1->collider;
            raw.impulse = point.getAppliedImpulse();
            // std::sort is not stable, so the order of discovery has to be part of the comparison.
            raw.order = static_cast<int>(m_rawPoints.size());
            m_rawPoints.push_back(raw);
        }
    }
    // By pair; the points of one pair keep the order they were found in.
    std::sort(m_rawPoints.begin(), m_rawPoints.end(), [](const RawPoint& x, const RawPoint& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
}

// Relies on the sort: equal keys lie side by side, so each run gives one pair, and m_pairs comes
// out in rising key order without duplicates.
void ContactTracker::GroupPairs()
{
    m_points.clear();
    for (std::size_t i = 0; i < m_rawPoints.size();) {
        std::size_t end = i;
        while (end < m_rawPoints.size() && m_rawPoints[end].key == m_rawPoints[i].key)
            ++end;
        const RawPoint& first = m_rawPoints[i];
        PairState state;
        state.key = first.key;
        state.a = first.a->collider;
        state.b = first.b->collider;
        state.trigger = first.trigger;
        state.firstPoint = static_cast<int>(m_points.size());
        if (!first.trigger) {
            for (std::size_t k = i; k < end; ++k) {
                m_points.push_back(m_rawPoints[k].point);
                // Normals point at a, so the sum is the push on a: two upward normals with
                // impulses 3 and 2 give 5 upwards.
                state.impulse += m_rawPoints[k].point.normal * m_rawPoints[k].impulse;
            }
            state.pointCount = static_cast<int>(end - i);
            state.relativeVelocity = VelocityOf(*first.b) - VelocityOf(*first.a);
        }
        m_pairs.push_back(std::move(state));
        i = end;
    }
}

// Merges two lists sorted by key. With last step's keys 10, 20, 30 and now 20, 25, the events are
// exit 0, stay 0, enter 1, exit 2, where each number indexes the list its event refers to.
void ContactTracker::CompareWithLastStep()
{
    m_events.clear();
    std::size_t p = 0;
    std::size_t c = 0;
    while (p < m_leaving.size() || c < m_pairs.size()) {
        // The size tests come first so that neither list is read past its end.
        if (c == m_pairs.size() || (p < m_leaving.size() && m_leaving[p].key < m_pairs[c].key)) {
            m_events.push_back(PendingPairEvent{PairEvent::Exit, static_cast<int>(p)});
            ++p;
        } else if (p == m_leaving.size() || m_pairs[c].key < m_leaving[p].key) {
            m_events.push_back(PendingPairEvent{PairEvent::Enter, static_cast<int>(c)});
            ++c;
        } else {
            // The pair stays: what its sides heard moves with it, and it is not leaving.
            std::copy(std::begin(m_leaving[p].entered), std::end(m_leaving[p].entered),
                      std::begin(m_pairs[c].entered));
            // The old copy stays in m_leaving until FinishStep, and ForEachPairOf visits it too;
            // with its flags cleared, a collider destroyed meanwhile does not pay the same exit
            // twice.
            std::fill(std::begin(m_leaving[p].entered), std::end(m_leaving[p].entered), false);
            m_events.push_back(PendingPairEvent{PairEvent::Stay, static_cast<int>(c)});
            ++p;
            ++c;
        }
    }
}

} // namespace engine::detail
