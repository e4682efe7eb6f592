/*
 * Checks the message bus: a manager's Listener() queues messages, and the MessageManager pump
 * delivers them after the late frame of the next step. KillCounter attaches its handler when it is
 * created and records the numbers it receives. The fixture creates the pump before any counter and
 * replaces the realtime clock with one that moves only by hand, so a test decides how long a
 * delivery seems to take. A new endpoint becomes a receiver only during a delivery run or step,
 * which is why most tests step once between creating a counter and sending.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/BaseManager.h"
#include "game/core/MessageManager.h"

namespace {

using Vexmoor::GameEvent;
using Vexmoor::IMessageData;
using Vexmoor::MessageListener;
using Vexmoor::MessageManager;

struct Numbered : IMessageData
{
    explicit Numbered(int n) : number(n) {}
    int number;
};

// Shared ownership lets a message outlive the sending call while it waits in the queue.
std::shared_ptr<IMessageData> Msg(int n)
{
    return std::make_shared<Numbered>(n);
}

// A manager listening for kills from its creation hook, recording what it receives.
class KillCounter : public Vexmoor::BaseManager
{
public:
    std::vector<int> received;
    std::function<void(int)> onReceive;

    void OnKill(IMessageData* data)
    {
        // The cast is unchecked and relies on the kill messages in these tests being built by Msg.
        int n = static_cast<Numbered*>(data)->number;
        // Recorded before the action runs, so a number is kept even when the action throws.
        received.push_back(n);
        if (onReceive) onReceive(n);
    }

protected:
    void OnCreate() override
    {
        BaseManager::OnCreate();
        Listener()->AttachListener(GameEvent::AddWeaponKill, this, &KillCounter::OnKill);
    }
};

// Records the late frame, to show that delivery comes after it.
class LateMark : public Vexmoor::Script
{
public:
    // Not checked for null, so it has to be set before the first step.
    std::vector<std::string>* log = nullptr;
    void OnLateFrame() override { log->push_back("late"); }
};

class MessageBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto clock = std::make_unique<engine::ManualClock>();
        // Taken before the move, which empties the unique_ptr. The runtime then owns the clock and
        // this pointer only lets the tests advance it.
        realtime = clock.get();
        h.runtime().SetRealtimeClock(std::move(clock));
        // Has to come before any counter: attaching a handler while there is no pump registers
        // nothing, and that is not made up for later.
        pump = engine::GameObject::Create("pump")->AddComponent<MessageManager>();
    }

    KillCounter* Counter(const char* name)
    {
        return engine::GameObject::Create(name)->AddComponent<KillCounter>();
    }
    // The sender is an endpoint of the same type, so it receives its own message.
    static void Send(KillCounter* from, int n)
    {
        from->Listener()->SendMessage(GameEvent::AddWeaponKill, Msg(n));
    }

    engine::testing::Harness h;
    engine::ManualClock* realtime = nullptr;
    MessageManager* pump = nullptr;
};

TEST_F(MessageBusTest, MessagesOfAFrameAreDeliveredInOrderAfterItsLateFrame)
{
    KillCounter* counter = Counter("counter");
    // Lets the pump take in the new endpoint; without this step the counter would miss message 0.
    h.Step();
    std::vector<std::string> order;
    engine::GameObject::Create("late")->AddComponent<LateMark>()->log = &order;
    counter->onReceive = [&order](int n) { order.push_back(std::to_string(n)); };
    for (int i = 0; i < 10; ++i)
        Send(counter, i);
    EXPECT_TRUE(counter->received.empty()) << "nothing is delivered at once";
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"late", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST_F(MessageBusTest, APassOverTheBudgetEndsTheRunForThisFrame)
{
    struct Case
    {
        double firstPassSeconds;
        std::size_t deliveredInFirstFrame;
    };
    // The limit on a run lies between these two times. After 0.008 seconds the run goes on and
    // delivers all ten; after 0.009 it stops with message 0 delivered and 1 to 9 still queued.
    for (Case c : {Case{0.008, 10u}, Case{0.009, 1u}}) {
        KillCounter* counter = Counter("counter");
        h.Step();
        counter->onReceive = [this, c](int n) {
            // Only the first message costs time. The clock stands still for the rest, so no later
            // pass can end the run.
            if (n == 0) realtime->Advance(c.firstPassSeconds);
        };
        for (int i = 0; i < 10; ++i)
            Send(counter, i);
        h.Step();
        EXPECT_EQ(counter->received.size(), c.deliveredInFirstFrame) << c.firstPassSeconds;
        h.Step();
        EXPECT_EQ(counter->received.size(), 10u) << "the rest at the next end of frame";
        // The delayed messages keep their order, so the last one sent is also the last received.
        EXPECT_EQ(counter->received.back(), 9);
        // Removes this counter so that the next case runs with only its own.
        engine::DestroyImmediate(counter->gameObject());
    }
}

TEST_F(MessageBusTest, AMessageSentDuringDeliveryJoinsTheSameRun)
{
    KillCounter* counter = Counter("counter");
    h.Step();
    counter->onReceive = [counter](int n) {
        // Sent while 1 is being delivered, it joins the end of the queue behind 2 and still goes
        // out in this step.
        if (n == 1) Send(counter, 3);
    };
    Send(counter, 1);
    Send(counter, 2);
    h.Step();
    EXPECT_EQ(counter->received, (std::vector<int>{1, 2, 3}));
}

TEST_F(MessageBusTest, AnEndpointAttachedThisFrameMissesTheFirstMessage)
{
    KillCounter* early = Counter("early");
    h.Step();
    // Attached without a step before the sends, so its registration is still waiting when message
    // 1 goes out and is in place for message 2.
    KillCounter* late = Counter("late");
    Send(early, 1);
    Send(early, 2);
    h.Step();
    EXPECT_EQ(early->received, (std::vector<int>{1, 2}));
    EXPECT_EQ(late->received, (std::vector<int>{2}));
}

TEST_F(MessageBusTest, AThrowingHandlerIsLoggedAndTheOthersStillReceive)
{
    KillCounter* a = Counter("a");
    KillCounter* b = Counter("b");
    h.Step();
    a->onReceive = [](int n) {
        if (n == 1) throw std::runtime_error("handler failed");
    };
    // Both handlers throw on message 1, so two logged exceptions show that the first throw did not
    // keep the message from the second counter.
    b->onReceive = a->onReceive;
    Send(a, 1);
    Send(a, 2);
    h.Step();
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 2u);
    // Message 2 arrives as well, so a throw neither ends the run nor unregisters the endpoint.
    EXPECT_EQ(a->received, (std::vector<int>{1, 2}));
    EXPECT_EQ(b->received, (std::vector<int>{1, 2}));
}

TEST_F(MessageBusTest, AMessageOfATypeWithoutEndpointsIsDropped)
{
    KillCounter* counter = Counter("counter");
    h.Step();
    counter->Listener()->SendMessage(GameEvent::ApplyRigidbodyForce, Msg(7));
    // Message 7 goes through the pump here with nobody to receive it. It is not kept for the
    // handler attached below.
    h.Step();
    std::vector<int> forces;
    counter->Listener()->AttachListener(GameEvent::ApplyRigidbodyForce, [&forces](IMessageData* data) {
        forces.push_back(static_cast<Numbered*>(data)->number);
    });
    // Two steps: the first takes in the new endpoint, and the second would bring an old message if
    // one had been kept.
    h.Steps(2);
    EXPECT_TRUE(forces.empty());
    counter->Listener()->SendMessage(GameEvent::ApplyRigidbodyForce, Msg(8));
    h.Step();
    EXPECT_EQ(forces, (std::vector<int>{8}));
}

TEST_F(MessageBusTest, ADestroyedEndpointIsSkipped)
{
    KillCounter* gone = Counter("gone");
    KillCounter* stays = Counter("stays");
    h.Step();
    // Destroyed at once, its removal is still waiting for the pump's next pass.
    engine::DestroyImmediate(gone->gameObject());
    Send(stays, 1);
    // A second message covers the pass after the pump has applied the removal, as the first covers
    // the one before.
    Send(stays, 2);
    h.Step();
    EXPECT_EQ(stays->received, (std::vector<int>{1, 2}));

    // Destroyed at the end of a frame: still a receiver in that frame, skipped afterwards.
    KillCounter* later = Counter("later");
    // Kept outside the counter because its own list cannot be read once it is destroyed.
    std::vector<int> laterGot;
    later->onReceive = [&laterGot](int n) { laterGot.push_back(n); };
    h.Step();
    Send(stays, 3);
    // Destroy waits for the end of the frame, and delivery comes before that, so message 3 still
    // arrives.
    engine::Destroy(later->gameObject());
    h.Step();
    EXPECT_EQ(laterGot, (std::vector<int>{3}));
    Send(stays, 4);
    h.Step();
    EXPECT_EQ(stays->received, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(laterGot, (std::vector<int>{3}));
}

TEST_F(MessageBusTest, AnEndpointStaysRegisteredAfterItsHandlersAreRemoved)
{
    KillCounter* counter = Counter("counter");
    h.Step();
    MessageListener* listener = counter->Listener();
    listener->DeattachListener(GameEvent::AddWeaponKill, counter, &KillCounter::OnKill);
    Send(counter, 1);
    h.Step();
    EXPECT_TRUE(counter->received.empty());

    // The type's event already exists: no new registration is asked, yet the endpoint still receives.
    listener->AttachListener(GameEvent::AddWeaponKill, counter, &KillCounter::OnKill);
    // Sent without a step after attaching. A new endpoint would miss this first message, so
    // receiving it shows that the old registration was still there.
    Send(counter, 2);
    h.Step();
    EXPECT_EQ(counter->received, (std::vector<int>{2}));
}

// Does not use the fixture, so that the counter can attach its handler before a pump exists.
TEST(MessageBusWithoutPump, SendingIsDroppedAndAttachingRegistersNothing)
{
    engine::testing::Harness h;
    auto* counter = engine::GameObject::Create("counter")->AddComponent<KillCounter>();
    // Dropped at once and not held for the pump created below, since the counter's list stays
    // empty.
    counter->Listener()->SendMessage(GameEvent::AddWeaponKill, Msg(1));

    auto* pump = engine::GameObject::Create("pump")->AddComponent<MessageManager>();
    h.Step();
    // A later handler of the same type does not retry the registration.
    std::vector<int> other;
    counter->Listener()->AttachListener(GameEvent::AddWeaponKill,
                                        [&other](IMessageData*) { other.push_back(0); });
    counter->Listener()->SendMessage(GameEvent::AddWeaponKill, Msg(2));
    h.Step();
    EXPECT_TRUE(counter->received.empty());
    EXPECT_TRUE(other.empty());
    // Message 2 has left the queue although no endpoint was registered to receive it.
    EXPECT_EQ(pump->pendingMessageCount(), 0u);

    // A type attached first now registers.
    std::vector<int> forces;
    // The first handler of this type is attached while a pump exists, so unlike the kill type it
    // does get registered.
    counter->Listener()->AttachListener(GameEvent::ApplyRigidbodyForce,
                                        [&forces](IMessageData*) { forces.push_back(0); });
    counter->Listener()->SendMessage(GameEvent::ApplyRigidbodyForce, Msg(3));
    h.Step();
    EXPECT_EQ(forces.size(), 0u) << "attached in this frame: misses the first message";
    counter->Listener()->SendMessage(GameEvent::ApplyRigidbodyForce, Msg(4));
    h.Step();
    EXPECT_EQ(forces.size(), 1u);

    // After the pump goes, sending is dropped again.
    engine::DestroyImmediate(pump->gameObject());
    counter->Listener()->SendMessage(GameEvent::ApplyRigidbodyForce, Msg(5));
    h.Step();
    EXPECT_EQ(forces.size(), 1u);
}

} // namespace
