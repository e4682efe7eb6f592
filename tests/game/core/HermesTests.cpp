/*
 * Tests Hermes, a static table that maps each event to a chain of handlers, and the small Observer
 * value holder. Handlers are added as an object with a method or as a callable, broadcasts run the
 * chain in order, and removal goes by object and method or by the returned token. A chain is tied
 * to one shape and payload type, which broadcasts and further handlers must match. The table is
 * shared by the whole process, so the fixture empties it around each test. One test boots the core
 * to fix when the table is emptied relative to the creation and start hooks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/testing/Harness.h"
#include "game/core/CoreTypes.h"
#include "game/core/Hermes.h"
#include "game/core/Observer.h"
#include "game/core/Script.h"

namespace {

using Vexmoor::Hermes;
using Vexmoor::HermesEvent;

struct Noise
{
    float radius = 0.0f;
};

// Writes what it hears into the test's log. The separator tells which method ran: "ear:5" for the
// by-value handler and "ear&5" for the by-reference one.
class Ear
{
public:
    explicit Ear(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnStart() { m_log.push_back(m_name); }
    void OnNoise(Noise noise)
    {
        // The cast drops the decimals that to_string would add, giving "5" instead of "5.000000".
        m_log.push_back(m_name + ":" + std::to_string(static_cast<int>(noise.radius)));
    }
    void OnNoiseByReference(const Noise& noise)
    {
        m_log.push_back(m_name + "&" + std::to_string(static_cast<int>(noise.radius)));
    }

private:
    // Held by reference, so the vector must outlive the Ear; the tests pass the fixture's vector,
    // which does.
    std::vector<std::string>& m_log;
    std::string m_name;
};

class HermesTest : public ::testing::Test
{
protected:
    void SetUp() override { Hermes::Init(); }
    // Several tests end with handlers still registered that point to their local objects or to the
    // fixture. Emptying the table here keeps the next test from calling them.
    void TearDown() override { Hermes::Init(); }

    engine::testing::Harness h;
    std::vector<std::string> heard;
};

TEST_F(HermesTest, HandlersRunInOrderAndTheEntryGoesWithTheLastOne)
{
    Hermes::Broadcast(HermesEvent::GameStart);
    EXPECT_TRUE(h.log().entries().empty()) << "a broadcast nobody hears reports nothing";

    Ear first(heard, "first"), second(heard, "second");
    Hermes::AddListener(HermesEvent::GameStart, &first, &Ear::OnStart);
    Hermes::AddListener(HermesEvent::GameStart, &second, &Ear::OnStart);
    // Count is the number of events that have a chain, not the number of handlers: two handlers on
    // one event make 1.
    EXPECT_EQ(Hermes::Count(), 1);
    Hermes::Broadcast(HermesEvent::GameStart);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    Hermes::RemoveListener(HermesEvent::GameStart, &first, &Ear::OnStart);
    heard.clear();
    Hermes::Broadcast(HermesEvent::GameStart);
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
    Hermes::RemoveListener(HermesEvent::GameStart, &second, &Ear::OnStart);
    EXPECT_EQ(Hermes::Count(), 0);
}

// The log is never cleared here, so the sizes add up: two entries from the first broadcast, then
// one more after a single removal makes 3.
TEST_F(HermesTest, TheSameHandlerTwiceRunsTwiceAndOneRemovalTakesOneOccurrence)
{
    Ear ear(heard, "ear");
    Hermes::AddListener(HermesEvent::CountdownFinish, &ear, &Ear::OnStart);
    Hermes::AddListener(HermesEvent::CountdownFinish, &ear, &Ear::OnStart);
    Hermes::Broadcast(HermesEvent::CountdownFinish);
    EXPECT_EQ(heard.size(), 2u);
    Hermes::RemoveListener(HermesEvent::CountdownFinish, &ear, &Ear::OnStart);
    Hermes::Broadcast(HermesEvent::CountdownFinish);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(Hermes::Count(), 1);
}

TEST_F(HermesTest, RemovingFromAnEventWithoutHandlersIsLogged)
{
    Ear ear(heard, "ear");
    // Removal without a payload type reports a missing event as a plain log message, whereas the
    // typed removal below reports it as an error with a different text.
    Hermes::RemoveListener(HermesEvent::GameOver, &ear, &Ear::OnStart);
    EXPECT_EQ(h.log().messages(engine::LogType::Log),
              (std::vector<std::string>{"Error Event not assigned : GameOver"}));

    Hermes::RemoveListener<Noise>(HermesEvent::OnSpawnSound, &ear, &Ear::OnNoise);
    std::vector<std::string> errors = h.log().messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "The given key 'OnSpawnSound' was not present in the dictionary. Evento: OnSpawnSound");

    // A handler that is not in an existing chain leaves it unchanged and reports nothing.
    Ear other(heard, "other");
    Hermes::AddListener(HermesEvent::GameOver, &ear, &Ear::OnStart);
    Hermes::RemoveListener(HermesEvent::GameOver, &other, &Ear::OnStart);
    EXPECT_EQ(Hermes::Count(), 1);
    // Still the two entries from the first two removals, so the last one added nothing.
    EXPECT_EQ(h.log().entries().size(), 2u);
}

TEST_F(HermesTest, OnlyABroadcastOfTheChainsShapeAndTypeReachesIt)
{
    Ear ear(heard, "zombie");
    Hermes::AddListener<Noise>(HermesEvent::OnSpawnSound, &ear, &Ear::OnNoise);
    // The only matching broadcast. The three after it have no payload, a float and an array, and
    // each passes the chain by silently; the float is not converted even though Noise holds just
    // one float.
    Hermes::Broadcast(HermesEvent::OnSpawnSound, Noise{5.0f});
    Hermes::Broadcast(HermesEvent::OnSpawnSound);
    Hermes::Broadcast(HermesEvent::OnSpawnSound, 5.0f);
    Hermes::BroadcastArray(HermesEvent::OnSpawnSound, std::vector<Noise>{Noise{}});
    EXPECT_EQ(heard, (std::vector<std::string>{"zombie:5"}));

    // A handler of another shape is refused with a clear error and the chain is kept.
    EXPECT_THROW(Hermes::AddListener(HermesEvent::OnSpawnSound, &ear, &Ear::OnStart),
                 engine::ArgumentException);
    // The count falls to 0 only because the refused handler left no trace in the chain.
    Hermes::RemoveListener<Noise>(HermesEvent::OnSpawnSound, &ear, &Ear::OnNoise);
    EXPECT_EQ(Hermes::Count(), 0);
}

// Const and reference are stripped when the chain's type is chosen, so all three handlers sit
// under Noise, and broadcasts naming either form reach them in the order they were added.
TEST_F(HermesTest, HandlersByValueAndByConstReferenceShareOneChainOfTheValueType)
{
    Ear first(heard, "first"), second(heard, "second");
    Hermes::AddListener(HermesEvent::OnSpawnSound, &first, &Ear::OnNoiseByReference);
    Hermes::AddListener<Noise>(HermesEvent::OnSpawnSound, &second, &Ear::OnNoise);
    // The returned token is not kept, so this handler stays until TearDown, which is why the count
    // at the end is 1 and not 0.
    Hermes::AddListener<const Noise&>(HermesEvent::OnSpawnSound, [this](const Noise& noise) {
        heard.push_back("lambda&" + std::to_string(static_cast<int>(noise.radius)));
    });
    EXPECT_EQ(Hermes::Count(), 1);

    const Noise shot{3.0f};
    Hermes::Broadcast(HermesEvent::OnSpawnSound, shot);
    Hermes::Broadcast<const Noise&>(HermesEvent::OnSpawnSound, Noise{4.0f});
    EXPECT_EQ(heard, (std::vector<std::string>{"first&3", "second:3", "lambda&3", "first&4", "second:4",
                                               "lambda&4"}));

    // Each is removed by its own identity.
    Hermes::RemoveListener(HermesEvent::OnSpawnSound, &first, &Ear::OnNoiseByReference);
    heard.clear();
    Hermes::Broadcast(HermesEvent::OnSpawnSound, shot);
    EXPECT_EQ(heard, (std::vector<std::string>{"second:3", "lambda&3"}));
    Hermes::RemoveListener<Noise>(HermesEvent::OnSpawnSound, &second, &Ear::OnNoise);
    EXPECT_EQ(Hermes::Count(), 1);
    EXPECT_TRUE(h.log().entries().empty());
}

TEST_F(HermesTest, AnEmptyHandlerIsIgnored)
{
    // The returned token tests false when nothing was added, and no entry is created for the
    // event.
    EXPECT_FALSE(Hermes::AddListener(HermesEvent::GameStart, Vexmoor::Callback<>()));
    EXPECT_FALSE(Hermes::AddListener<Noise>(HermesEvent::OnSpawnSound, Vexmoor::Callback<Noise>()));
    EXPECT_FALSE(Hermes::AddListenerArray<int>(HermesEvent::None, Vexmoor::CallbackArray<int>()));
    // A null object with a valid method counts as an empty handler too, so the later GameOver
    // broadcast has nothing to call.
    Ear* nobody = nullptr;
    Hermes::AddListener(HermesEvent::GameOver, nobody, &Ear::OnStart);
    EXPECT_EQ(Hermes::Count(), 0);

    int calls = 0;
    Hermes::AddListener(HermesEvent::GameStart, [&calls] { ++calls; });
    // Adding an empty handler to an existing chain must leave that chain working; the single call
    // counted below shows it.
    Hermes::AddListener(HermesEvent::GameStart, Vexmoor::Callback<>());
    EXPECT_NO_THROW(Hermes::Broadcast(HermesEvent::GameStart));
    EXPECT_NO_THROW(Hermes::Broadcast(HermesEvent::OnSpawnSound, Noise{}));
    EXPECT_NO_THROW(Hermes::Broadcast(HermesEvent::GameOver));
    EXPECT_EQ(calls, 1);
}

TEST_F(HermesTest, LambdaHandlersAreRemovedByTheirToken)
{
    int calls = 0;
    engine::EventToken token = Hermes::AddListener(HermesEvent::KillEnemy, [&calls] { ++calls; });
    std::vector<int> sizes;
    // Array handlers are called once with the whole vector, so broadcasting three values records
    // one size of 3 rather than three calls.
    engine::EventToken arrays =
        Hermes::AddListenerArray<int>(HermesEvent::None, [&sizes](const std::vector<int>& values) {
            sizes.push_back(static_cast<int>(values.size()));
        });
    Hermes::Broadcast(HermesEvent::KillEnemy);
    Hermes::BroadcastArray(HermesEvent::None, std::vector<int>{1, 2, 3});
    Hermes::RemoveListener(HermesEvent::KillEnemy, token);
    Hermes::RemoveListenerArray<int>(HermesEvent::None, arrays);
    Hermes::Broadcast(HermesEvent::KillEnemy);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sizes, (std::vector<int>{3}));
    EXPECT_EQ(Hermes::Count(), 0);
}

// Nothing is caught between handler and caller: the first handler's exception leaves Broadcast,
// and the second handler does not run.
TEST_F(HermesTest, AnExceptionReachesTheBroadcasterAndStopsTheChain)
{
    int later = 0;
    Hermes::AddListener(HermesEvent::GameStart, [] { throw std::runtime_error("handler failed"); });
    Hermes::AddListener(HermesEvent::GameStart, [&later] { ++later; });
    EXPECT_THROW(Hermes::Broadcast(HermesEvent::GameStart), std::runtime_error);
    EXPECT_EQ(later, 0);
}

TEST_F(HermesTest, AHandlerMayRemoveTheLastEntryDuringItsBroadcast)
{
    int calls = 0;
    // Declared before the handler and captured by reference, because the token gets its value only
    // after AddListener returns. A copy captured in the lambda would still be empty when the
    // handler runs.
    engine::EventToken token;
    token = Hermes::AddListener(HermesEvent::GameStart, [&] {
        ++calls;
        Hermes::RemoveListener(HermesEvent::GameStart, token);
    });
    Hermes::Broadcast(HermesEvent::GameStart);
    // Finds no entry any more, so the call count stays at 1.
    Hermes::Broadcast(HermesEvent::GameStart);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Hermes::Count(), 0);
}

// Adds a handler in each of its creation and start hooks.
class EarlyListener : public Vexmoor::Script
{
public:
    int kills = 0;
    int starts = 0;
    void OnKill() { ++kills; }
    void OnGameStart() { ++starts; }

protected:
    // Runs while the component is being added, before any frame, so this registration can fall
    // ahead of the one-time emptying.
    void OnCreate() override { Hermes::AddListener(HermesEvent::KillEnemy, this, &EarlyListener::OnKill); }
    // Runs during the first step after creation, by which time the table has already been emptied,
    // so this handler survives.
    void OnStart() override
    {
        Hermes::AddListener(HermesEvent::GameStart, this, &EarlyListener::OnGameStart);
    }
};

// The order is creation hook, emptying, start hook. Handlers that must survive the first scene
// therefore belong in OnStart; once that first frame has passed, a creation hook works as well.
TEST_F(HermesTest, TheTableIsEmptiedOnceAfterTheFirstScenesCreationHooks)
{
    Vexmoor::BootCore(h.runtime());
    auto* listener = engine::GameObject::Create("level director")->AddComponent<EarlyListener>();
    h.Step();
    Hermes::Broadcast(HermesEvent::KillEnemy);
    Hermes::Broadcast(HermesEvent::GameStart);
    EXPECT_EQ(listener->kills, 0) << "added in a creation hook before the first frame: lost";
    EXPECT_EQ(listener->starts, 1);

    auto* second = engine::GameObject::Create("second")->AddComponent<EarlyListener>();
    h.Step();
    Hermes::Broadcast(HermesEvent::KillEnemy);
    EXPECT_EQ(second->kills, 1) << "no second emptying";
}

TEST(Observer, RaisesOnlyOnAChangeAfterStoringTheValue)
{
    Vexmoor::Observer<int> counter(3);
    std::vector<int> seen;
    // Encodes both the value passed and the value stored: 4 * 100 + 4 = 404. Raising the event
    // before storing would give 403.
    counter.OnChange.Add([&](int value) { seen.push_back(value * 100 + counter.Get()); });
    counter.Set(3);
    EXPECT_TRUE(seen.empty());
    counter.Set(4);
    EXPECT_EQ(seen, (std::vector<int>{404}));
    EXPECT_EQ(counter.Get(), 4);
}

} // namespace
