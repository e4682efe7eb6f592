#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::detail {

class CollisionFilter;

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
    // Per side (0: a, 1: b): its scripts heard the enter and are owed an exit.
    bool entered[2] = {false, false};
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
    int pair; // index into the current pairs (enter, stay) or the leaving ones (exit)
};

// Which collider pairs touch, step after step. After each simulation step it reads Bullet's contact
// manifolds, keeps the points of pairs that touch (a trigger pair overlaps; a solid pair is within
// CONTACT_SLOP or was pushed apart) and interact, groups them by pair (seen from the collider with the
// lower id), and compares the pairs with the previous step's: the answer is one event per pair, in
// pair-key order (enter and stay for the current pairs, exit for those that left). Pairs whose colliders
// left the world simply stop being found, so they exit on the next step.
class ContactTracker
{
public:
    // A solid pair counts as touching while its points are this close, or while the solver pushed.
    static constexpr float CONTACT_SLOP = 0.01f;

    ContactTracker();
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    // Collects the pairs of the step just simulated and makes its events.
    void Update(btCollisionDispatcher& dispatcher, const CollisionFilter& filter);
    // Drops the pairs that left in this step (once their exits are delivered).
    void FinishStep() { m_leaving.clear(); }

    std::span<const PendingPairEvent> events() const { return m_events; }
    PairState& PairOf(const PendingPairEvent& event);
    // The pair's contact points, seen from its collider `a` (none for triggers).
    std::span<const ContactPoint> PointsOf(const PairState& pair) const;

    // Calls visit(pair) for every pair the collider is in: the current ones and those leaving in a step
    // whose events are still being delivered.
    template <class F> void ForEachPairOf(std::int32_t colliderId, F&& visit);

private:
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

    void CollectPoints(btCollisionDispatcher& dispatcher, const CollisionFilter& filter);
    void GroupPairs();
    void CompareWithLastStep();

    std::vector<RawPoint> m_rawPoints;
    std::vector<ContactPoint> m_points;
    std::vector<PairState> m_pairs;   // after the last step
    std::vector<PairState> m_leaving; // pairs of the step before that are gone now (exits)
    std::vector<PendingPairEvent> m_events;
};

template <class F> void ContactTracker::ForEachPairOf(std::int32_t colliderId, F&& visit)
{
    const auto has = [colliderId](const PairState& pair) {
        return static_cast<std::int32_t>(pair.key >> 32) == colliderId ||
               static_cast<std::int32_t>(pair.key & 0xffffffffu) == colliderId;
    };
    for (PairState& pair : m_pairs)
        if (has(pair)) visit(pair);
    for (PairState& pair : m_leaving)
        if (has(pair)) visit(pair);
}

} // namespace engine::detail
