#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/ScriptCalls.h"

namespace engine::detail {

// Turns the contact tracker's events into script callbacks: OnZoneEnter/Stay/Exit for trigger pairs,
// OnContactEnter/Stay/Exit with a Collision for solid ones. Each side hears about the other, on the
// scripts of its collider's object and then of its rigidbody's object; a side whose collider or the
// other one died stops hearing (what a script destroys is skipped by the rest of the walk).
//
// A trigger pair owes each side an exit once it heard the enter. A collider leaving the world pays it on
// the next step; a destroyed collider pays it at once, during its destruction, to the scripts of the
// other side (the destroyed side is gone), while the destroyed collider can still be read. When that
// happens inside a walk of the same pair, exactly the scripts that heard the enter and not yet the exit
// hear it. A world shutting down delivers nothing more.
class ContactReporter
{
public:
    explicit ContactReporter(ScriptCalls& calls);
    ContactReporter(const ContactReporter&) = delete;
    ContactReporter& operator=(const ContactReporter&) = delete;

    // Delivers the tracker's events of the step, then lets it drop the pairs that left.
    void Deliver(ContactTracker& tracker);
    // Pays the exits a destroyed collider owes (call while it is still alive).
    void ColliderDestroyed(const Collider& collider, ContactTracker& tracker);
    void Shutdown() { m_shutDown = true; }

private:
    // A walk over receivers [begin, end) of one side of a trigger pair, while it runs.
    struct Walk
    {
        std::uint64_t key;
        int side;
        PairEvent event;
        const ScriptCalls::Receivers* receivers;
        std::size_t current; // the receiver being called
        std::size_t end;
        bool paid; // a destruction paid the exits this walk owed: it stops
    };

    void DeliverZone(PairState& pair, PairEvent event, int side);
    void DeliverContact(const ContactTracker& tracker, const PairState& pair, PairEvent event, int side);
    // The Collision one side hears: the other side's parts and, but for an exit, the points seen from it.
    Collision DescribeContact(const ContactTracker& tracker, const PairState& pair, PairEvent event, int side,
                              Collider& other);
    // Calls the zone hook on receivers [begin, end) of the pair's side while both colliders live,
    // registered as a walk in progress.
    void RunZoneWalk(const ScriptCalls::Receivers& receivers, std::size_t begin, std::size_t end,
                     std::uint64_t key, int side, PairEvent event, const Ref<Collider>& self,
                     const Ref<Collider>& other);
    void PayExit(PairState& pair, int survivor);
    Walk* FindWalk(std::uint64_t key, int side);

    ScriptCalls& m_calls;
    std::vector<Walk> m_walks;
    std::vector<ContactPoint> m_viewPoints; // the points seen from a pair's second side
    bool m_delivering = false;
    bool m_shutDown = false;
};

} // namespace engine::detail
