/*
 * Delivers one step's pair events to scripts, event by event and side 0 before side 1. Each run
 * over a trigger side's receivers stays on the m_walks stack while it lasts, so a collider
 * destroyed by a called script can find the interrupted run and settle its exits. Solid pairs keep
 * no such record and get a Collision built for the listening side. Since scripts can destroy
 * colliders in mid-delivery, Ref copies are held and tested again between calls.
 */
#include "engine/physics/detail/ContactReporter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {

namespace {

constexpr std::size_t RESERVED_WALKS = 16;
constexpr std::size_t RESERVED_VIEW_POINTS = 32;

const char* ZoneHook(PairEvent event)
{
    switch (event) {
    case PairEvent::Enter:
        return "OnZoneEnter";
    case PairEvent::Stay:
        return "OnZoneStay";
    case PairEvent::Exit:
        break;
    }
    return "OnZoneExit";
}

const char* ContactHook(PairEvent event)
{
    switch (event) {
    case PairEvent::Enter:
        return "OnContactEnter";
    case PairEvent::Stay:
        return "OnContactStay";
    case PairEvent::Exit:
        break;
    }
    return "OnContactExit";
}

// The object of the collider's rigidbody, when it has one.
GameObject* BodyObjectOf(const Collider& collider)
{
    Rigidbody* body = collider.attachedRigidbody();
    return body != nullptr ? body->gameObject() : nullptr;
}

// The key's high half is the lower id, side 0. Any other id gives 1, so pass only an id of this
// pair: in pair 5 and 9, 5 gives 0 and 9 gives 1.
int SideOf(const PairState& pair, std::int32_t colliderId)
{
    return static_cast<std::int32_t>(pair.key >> 32) == colliderId ? 0 : 1;
}

} // namespace

ContactReporter::ContactReporter(ScriptCalls& calls) : m_calls(calls)
{
    m_walks.reserve(RESERVED_WALKS);
    m_viewPoints.reserve(RESERVED_VIEW_POINTS);
}

void ContactReporter::Deliver(ContactTracker& tracker)
{
    // A nested call leaves before FinishStep, which would clear the leaving pairs the outer loop
    // still refers to.
    if (m_delivering) return;
    m_delivering = true;
    if (!m_shutDown) {
        for (const PendingPairEvent& event : tracker.events()) {
            PairState& pair = tracker.PairOf(event);
            for (int side = 0; side < 2; ++side) {
                if (pair.trigger)
                    DeliverZone(pair, event.event, side);
                else
                    DeliverContact(tracker, pair, event.event, side);
            }
        }
    }
    m_delivering = false;
    // Also runs after a shutdown, so the leaving pairs and their Refs are dropped even when
    // nothing was delivered.
    tracker.FinishStep();
}

// The entered flag changes before a script runs, so a destruction during the calls sees the new
// state. A side that PayExit has already paid is skipped when its exit event comes.
void ContactReporter::DeliverZone(PairState& pair, PairEvent event, int side)
{
    Ref<Collider> self = side == 0 ? pair.a : pair.b;
    Ref<Collider> other = side == 0 ? pair.b : pair.a;
    if (!self || !other) return;
    if (event == PairEvent::Exit) {
        if (!pair.entered[side]) return;
        pair.entered[side] = false;
    } else if (event == PairEvent::Enter) {
        pair.entered[side] = true;
    }
    ScriptCalls::Receivers receivers(m_calls, self->gameObject(), BodyObjectOf(*self));
    RunZoneWalk(receivers, 0, receivers.size(), pair.key, side, event, self, other);
}

void ContactReporter::RunZoneWalk(const ScriptCalls::Receivers& receivers, std::size_t begin, std::size_t end,
                                  std::uint64_t key, int side, PairEvent event, const Ref<Collider>& self,
                                  const Ref<Collider>& other)
{
    // Kept as an index, since a nested walk's push_back can move the elements. Nested walks finish
    // before this one goes on, so pop_back removes the right entry.
    const std::size_t walk = m_walks.size();
    m_walks.push_back(Walk{key, side, event, &receivers, begin, end, false});
    const char* hook = ZoneHook(event);
    for (std::size_t i = begin; i < end; ++i) {
        // The script just called may have destroyed a collider or caused a nested walk to pay the
        // remaining exits.
        if (m_walks[walk].paid || !self || !other) break;
        m_walks[walk].current = i;
        Collider& seen = *other;
        receivers.Invoke(i, hook, [event, &seen](Behaviour& behaviour) {
            switch (event) {
            case PairEvent::Enter:
                behaviour.OnZoneEnter(seen);
                break;
            case PairEvent::Stay:
                behaviour.OnZoneStay(seen);
                break;
            case PairEvent::Exit:
                behaviour.OnZoneExit(seen);
                break;
            }
        });
    }
    m_walks.pop_back();
}

void ContactReporter::DeliverContact(const ContactTracker& tracker, const PairState& pair, PairEvent event,
                                     int side)
{
    Ref<Collider> selfRef = side == 0 ? pair.a : pair.b;
    Ref<Collider> otherRef = side == 0 ? pair.b : pair.a;
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    if (self == nullptr || other == nullptr) return;
    Collision collision = DescribeContact(tracker, pair, event, side, *other);
    // An unset Ref means there was no rigidbody, which is fine; one that was set and now tests
    // false means the body died.
    Ref<Rigidbody> otherBody(collision.rigidbody);
    // The collision names the other side's parts: it is handed out only while they all live.
    auto intact = [&] { return selfRef && otherRef && (otherBody.isUnset() || otherBody); };
    ScriptCalls::Receivers receivers(m_calls, self->gameObject(), BodyObjectOf(*self));
    receivers.InvokeAll(
        ContactHook(event),
        [event, &collision](Behaviour& behaviour) {
            switch (event) {
            case PairEvent::Enter:
                behaviour.OnContactEnter(collision);
                break;
            case PairEvent::Stay:
                behaviour.OnContactStay(collision);
                break;
            case PairEvent::Exit:
                behaviour.OnContactExit(collision);
                break;
            }
        },
        intact);
}

Collision ContactReporter::DescribeContact(const ContactTracker& tracker, const PairState& pair,
                                           PairEvent event, int side, Collider& other)
{
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject =
        collision.rigidbody != nullptr ? collision.rigidbody->gameObject() : other.gameObject();
    collision.transform = collision.gameObject->transform();
    // A leaving pair's firstPoint counts into the previous step's points, which the tracker has
    // already replaced, so an exit carries none.
    if (event == PairEvent::Exit) return collision;
    std::span<const ContactPoint> points = tracker.PointsOf(pair);
    if (side == 0) {
        collision.contacts = points;
        collision.relativeVelocity = pair.relativeVelocity;
        collision.impulse = pair.impulse;
    } else {
        // Stored points are seen from side 0, so side 1 gets mirrored copies; separation is the
        // same from both sides. The buffer is shared, so these contacts hold only until the next
        // one is described for side 1.
        m_viewPoints.clear();
        for (const ContactPoint& point : points)
            m_viewPoints.push_back(ContactPoint{point.point, -point.normal, point.separation,
                                                point.otherCollider, point.thisCollider});
        collision.contacts = m_viewPoints;
        collision.relativeVelocity = -pair.relativeVelocity;
        collision.impulse = -pair.impulse;
    }
    if (!collision.contacts.empty()) collision.normal = collision.contacts.front().normal;
    return collision;
}

// Clears the dying side's flag before paying the other side, so the dying side is owed nothing
// more. Solid pairs are passed over, as they track no owed exits.
void ContactReporter::ColliderDestroyed(const Collider& collider, ContactTracker& tracker)
{
    if (m_shutDown) return;
    const std::int32_t id = collider.GetInstanceID();
    tracker.ForEachPairOf(id, [this, id](PairState& pair) {
        if (!pair.trigger) return;
        int dying = SideOf(pair, id);
        pair.entered[dying] = false;
        PayExit(pair, 1 - dying);
    });
}

void ContactReporter::PayExit(PairState& pair, int survivor)
{
    Ref<Collider> self = survivor == 0 ? pair.a : pair.b;
    Ref<Collider> other = survivor == 0 ? pair.b : pair.a;
    if (!self || !other) return;
    if (Walk* walk = FindWalk(pair.key, survivor)) {
        // The survivor's scripts are being called about this pair right now: the ones that heard the
        // enter and not yet the exit are owed it.
        pair.entered[survivor] = false;
        // Set before the nested walk starts, so FindWalk skips this walk if yet another
        // destruction follows, and its loop stops at the next test.
        walk->paid = true;
        const ScriptCalls::Receivers& receivers = *walk->receivers;
        // With four receivers and number 1 being called, an enter walk pays 0 and 1, a stay walk 0
        // to 3, an exit walk 2 and 3. The bounds are read before RunZoneWalk pushes, which may
        // invalidate the walk pointer; the receivers live on in the interrupted caller's frame.
        std::size_t begin = walk->event == PairEvent::Exit ? walk->current + 1 : 0;
        std::size_t end = walk->event == PairEvent::Enter ? walk->current + 1 : walk->end;
        RunZoneWalk(receivers, begin, end, pair.key, survivor, PairEvent::Exit, self, other);
        return;
    }
    if (!pair.entered[survivor]) return;
    pair.entered[survivor] = false;
    ScriptCalls::Receivers receivers(m_calls, self->gameObject(), BodyObjectOf(*self));
    RunZoneWalk(receivers, 0, receivers.size(), pair.key, survivor, PairEvent::Exit, self, other);
}

ContactReporter::Walk* ContactReporter::FindWalk(std::uint64_t key, int side)
{
    // Newest first, so a nested walk is found before the one it interrupted. The pointer holds
    // only until m_walks next changes.
    for (std::size_t i = m_walks.size(); i-- > 0;)
        if (m_walks[i].key == key && m_walks[i].side == side && !m_walks[i].paid) return &m_walks[i];
    return nullptr;
}

} // namespace engine::detail
