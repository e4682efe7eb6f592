/*
 * Checks how LogicManager calls registered scripts through its physics-step and late phases. The
 * scripts write each call to one shared log, and Frame clears that log, steps once and returns the
 * calls as a single string, so an expected string shows both which calls were made and their
 * order. Making a script does not register it; a test does that with Add. Most tests turn on
 * timing: an Add takes effect after the running phase, while a Remove waits until the end of a
 * late frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/LogicManager.h"

namespace {

using engine::testing::CallLog;
using Vexmoor::LogicManager;

// One log for all scripts and tests in the process. It outlives each test, so it has to be cleared
// before a check.
CallLog& Calls()
{
    static CallLog s_log;
    return s_log;
}

// Takes part in every phase and records each call as "<name>.<Phase>".
class AllPhases : public Vexmoor::Script,
                  public Vexmoor::IQuorvelPreFixedUpdate,
                  public Vexmoor::IQuorvelFixedUpdate,
                  public Vexmoor::IQuorvelPostFixedUpdate,
                  public Vexmoor::IQuorvelPreLateUpdate,
                  public Vexmoor::IQuorvelLateUpdate,
                  public Vexmoor::IQuorvelPostLateUpdate
{
public:
    void ProcessPreFixedUpdate() override { Record("PreFixed"); }
    void ProcessFixedUpdate() override { Record("Fixed"); }
    void ProcessPostFixedUpdate() override { Record("PostFixed"); }
    void ProcessPreLateUpdate() override { Record("PreLate"); }
    void ProcessLateUpdate() override { Record("Late"); }
    void ProcessPostLateUpdate() override { Record("PostLate"); }

private:
    // The recorded name is the one given to Make, which is how the expected strings tell objects
    // apart.
    void Record(const char* phase) { Calls().Add(name() + "." + phase); }
};

// The main physics-step phase and the last late phase, with actions to run inside them.
class TwoPhases : public Vexmoor::Script,
                  public Vexmoor::IQuorvelFixedUpdate,
                  public Vexmoor::IQuorvelPostLateUpdate
{
public:
    std::function<void()> onFixed;
    std::function<void()> onPostLate;

    // The call is recorded before the action runs, so it shows in the log even when the action
    // throws or destroys something.
    void ProcessFixedUpdate() override
    {
        Calls().Add(name() + ".Fixed");
        if (onFixed) onFixed();
    }
    void ProcessPostLateUpdate() override
    {
        Calls().Add(name() + ".PostLate");
        if (onPostLate) onPostLate();
    }
};

// Takes part in a single phase, so a frame's string is simply the order of the objects in that
// phase.
class LateOnly : public Vexmoor::Script, public Vexmoor::IQuorvelLateUpdate
{
public:
    std::function<void()> onLate;
    void ProcessLateUpdate() override
    {
        Calls().Add(name() + ".Late");
        if (onLate) onLate();
    }
};

class LogicManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager has to exist before a test registers anything, because an Add without one is
        // ignored.
        engine::GameObject::Create("logic")->AddComponent<LogicManager>();
        Calls().Clear();
    }

    template <class T> T* Make(const char* name)
    {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    // Returns the calls of exactly one frame, joined by spaces, and an empty string when nothing
    // was called.
    std::string Frame()
    {
        Calls().Clear();
        h.Step();
        return Calls().Joined();
    }

    engine::testing::Harness h;
};

TEST_F(LogicManagerTest, PhasesRunInOrderOncePerPhysicsStepAndOncePerLateFrame)
{
    LogicManager::Add(Make<AllPhases>("a"));
    EXPECT_EQ(Frame(), "a.PreFixed a.Fixed a.PostFixed a.PreLate a.Late a.PostLate");

    // Needed because the step below does not go through Frame, which would have cleared the log.
    Calls().Clear();
    // A longer frame: 0.06 covers three physics steps, so the fixed phases repeat while the late
    // ones still run once.
    h.Step(0.06f);
    EXPECT_EQ(Calls().Count("a.Fixed"), 3u) << "three physics steps in one frame";
    EXPECT_EQ(Calls().Count("a.Late"), 1u);
}

TEST_F(LogicManagerTest, OneRemoveTakesAnObjectOutOfEveryPhase)
{
    auto* a = Make<TwoPhases>("a");
    LogicManager::Add(a);
    LogicManager::Add(a);
    EXPECT_EQ(Frame(), "a.Fixed a.PostLate") << "a second Add changes nothing";

    // Asked between frames, so the object gets one more full frame; the removal is applied at the
    // end of that frame's late phases.
    LogicManager::Remove(a);
    EXPECT_EQ(Frame(), "a.Fixed a.PostLate") << "asked after the late frame: waits for the next one";
    EXPECT_EQ(Frame(), "");

    LogicManager::Remove(Make<TwoPhases>("never added"));
    EXPECT_EQ(Frame(), "");
}

TEST_F(LogicManagerTest, ObjectRemovedDuringALatePhaseIsStillCalledInTheLaterPhasesOfThatFrame)
{
    auto* a = Make<AllPhases>("a");
    auto* remover = Make<LateOnly>("r");
    // Added before the other object so that its late call, and with it the removal, comes first in
    // the phase.
    LogicManager::Add(remover);
    LogicManager::Add(a);
    remover->onLate = [a] { LogicManager::Remove(a); };
    EXPECT_EQ(Frame(), "a.PreFixed a.Fixed a.PostFixed a.PreLate r.Late a.Late a.PostLate");
    // The action asks for the same removal again in this frame, now for an object that is no
    // longer registered, which changes nothing.
    EXPECT_EQ(Frame(), "r.Late");
}

TEST_F(LogicManagerTest, PhaseOrderIsRegistrationOrderWithFreedPlacesReusedLastFreedFirst)
{
    LateOnly* objects[4];
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        objects[i] = Make<LateOnly>(names[i]);
        LogicManager::Add(objects[i]);
    }
    EXPECT_EQ(Frame(), "a.Late b.Late c.Late d.Late");
    LogicManager::Remove(objects[1]);
    LogicManager::Remove(objects[3]);
    // The removals are applied in this step in the order they were asked: place 1 (b) is freed
    // first, then place 3 (d).
    h.Step();
    // Takes place 3, the last one freed; the next Add takes place 1. That gives a, f, c, e.
    LogicManager::Add(Make<LateOnly>("e"));
    LogicManager::Add(Make<LateOnly>("f"));
    EXPECT_EQ(Frame(), "a.Late f.Late c.Late e.Late");
}

// Scripts that come and go every few frames (hit reactions, say), more of them than the tables hold at
// first, registered in an order unrelated to their ids: each removal frees the right place, a second
// Add changes nothing, and the order stays registration order with freed places reused last-freed first.
TEST_F(LogicManagerTest, ChurnOfManyScriptsKeepsEachInItsPlace)
{
    constexpr int COUNT = 100;
    constexpr int ROUNDS = 4;
    std::vector<LateOnly*> objects;
    for (int i = 0; i < COUNT; ++i)
        objects.push_back(Make<LateOnly>(std::to_string(i).c_str()));

    std::vector<int> slots; // the expected order: an object per place, -1 for a free place
    // Used as a stack: the back is the place freed last and so the next to be filled.
    std::vector<std::size_t> freePlaces;
    std::vector<bool> registered(COUNT, false);
    // Makes the real call and applies the same change to the expected order. The real Add is made
    // even for a registered object, to show that it does nothing.
    auto add = [&](int i) {
        LogicManager::Add(objects[static_cast<std::size_t>(i)]);
        if (registered[static_cast<std::size_t>(i)]) return;
        registered[static_cast<std::size_t>(i)] = true;
        if (freePlaces.empty()) {
            slots.push_back(i);
        } else {
            slots[freePlaces.back()] = i;
            freePlaces.pop_back();
        }
    };
    auto expected = [&] {
        std::string joined;
        for (int i : slots)
            if (i >= 0) joined += (joined.empty() ? "" : " ") + std::to_string(i) + ".Late";
        return joined;
    };

    // 37 shares no factor with 100, so the formula reaches each object exactly once, in the order
    // 11, 48, 85, 22 and so on.
    for (int n = 0; n < COUNT; ++n)
        add((n * 37 + 11) % COUNT);
    ASSERT_EQ(Frame(), expected());
    for (int round = 0; round < ROUNDS; ++round) {
        // A quarter leaves, in an order of its own, then comes back in another, with some repeated.
        std::vector<int> leaving;
        // The 25 numbers must differ, since each is looked up and freed once below. 53 shares no
        // factor with 100, so they do: round 0 starts 0, 53, 6, 59 and round 1 starts 7, 60, 13.
        for (int n = 0; n < COUNT / 4; ++n)
            leaving.push_back((n * 53 + round * 7) % COUNT);
        for (int i : leaving)
            LogicManager::Remove(objects[static_cast<std::size_t>(i)]);
        // The manager applies the removals during this step, so the expected order is changed only
        // afterwards, freeing places in the order of the requests.
        h.Step();
        for (int i : leaving) {
            // Always found, because every object is registered again by the end of the previous
            // round.
            const auto place = std::find(slots.begin(), slots.end(), i);
            *place = -1;
            freePlaces.push_back(static_cast<std::size_t>(place - slots.begin()));
            registered[static_cast<std::size_t>(i)] = false;
        }
        ASSERT_EQ(Frame(), expected()) << "round " << round << ", after the removals";
        // leaving[n] alone brings all 25 back; the other index mixes the order and causes repeats.
        // The calls start with entries 22, 24, 19, 23, 16, and then 22 again, which must be
        // ignored.
        for (std::size_t n = leaving.size(); n-- > 0;) {
            add(leaving[(n * 3) % leaving.size()]);
            add(leaving[n]);
        }
        ASSERT_EQ(Frame(), expected()) << "round " << round << ", after the additions";
    }
}

// A pooled object released and taken again before the removals are applied stays registered.
TEST_F(LogicManagerTest, AddCancelsAPendingRemovalOfTheSameObject)
{
    auto* a = Make<TwoPhases>("a");
    LogicManager::Add(a);
    h.Step();
    LogicManager::Remove(a);
    LogicManager::Add(a);
    // The first frame alone proves little, as a pending removal would still allow it. The second
    // shows that the removal was cancelled.
    EXPECT_EQ(Frame(), "a.Fixed a.PostLate");
    EXPECT_EQ(Frame(), "a.Fixed a.PostLate");

    // The last request wins: Add, then Remove, in one frame removes it.
    LogicManager::Remove(a);
    LogicManager::Add(a);
    LogicManager::Remove(a);
    EXPECT_EQ(Frame(), "a.Fixed a.PostLate");
    EXPECT_EQ(Frame(), "");
}

TEST_F(LogicManagerTest, DestroyedObjectsAreSkippedAndDropped)
{
    auto* a = Make<TwoPhases>("a");
    auto* b = Make<TwoPhases>("b");
    auto* c = Make<TwoPhases>("c");
    LogicManager::Add(a);
    LogicManager::Add(b);
    LogicManager::Add(c);

    // Destroyed between frames without a Remove.
    engine::DestroyImmediate(c->gameObject());
    // The dead object is skipped in both of its phases although nobody called Remove.
    EXPECT_EQ(Frame(), "a.Fixed b.Fixed a.PostLate b.PostLate");

    // Destroyed by an earlier object of the same phase while the phase runs.
    a->onFixed = [b] { engine::DestroyImmediate(b->gameObject()); };
    // b dies inside a's fixed call, before its own turn, so neither of its phases runs even in
    // this frame.
    EXPECT_EQ(Frame(), "a.Fixed a.PostLate");
    a->onFixed = nullptr;

    // Destroyed at the end of a frame (still called until then), without a Remove.
    a->onFixed = [a] { engine::Destroy(a->gameObject()); };
    // Destroy waits for the end of the frame, so the object still gets its last late phase, unlike
    // after DestroyImmediate.
    EXPECT_EQ(Frame(), "a.Fixed a.PostLate");
    EXPECT_EQ(Frame(), "");
}

TEST_F(LogicManagerTest, AnExceptionEndsTheHookForTheFrameAndDelaysTheRemovals)
{
    auto* thrower = Make<LateOnly>("t");
    auto* next = Make<LateOnly>("n");
    auto* last = Make<TwoPhases>("p");
    LogicManager::Add(thrower);
    LogicManager::Add(next);
    LogicManager::Add(last);
    h.Step();
    // Left pending on purpose, to see what the exception does to it.
    LogicManager::Remove(last);
    // Captured by reference, so the same action can be switched off later without being replaced.
    bool fail = true;
    thrower->onLate = [&fail] {
        if (fail) throw std::runtime_error("late phase failed");
    };

    // The throw skips n in the same phase, the whole phase after it and the step that applies
    // removals. Only the physics call, made earlier in the frame, is unaffected.
    EXPECT_EQ(Frame(), "p.Fixed t.Late");
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 1u);
    fail = false;
    EXPECT_EQ(Frame(), "p.Fixed t.Late n.Late p.PostLate") << "the removal was kept for the next late frame";
    EXPECT_EQ(Frame(), "t.Late n.Late");
}

TEST_F(LogicManagerTest, AddDuringAPhaseTakesEffectAfterThatPhase)
{
    auto* adder = Make<TwoPhases>("a");
    auto* added = Make<TwoPhases>("b");
    LogicManager::Add(adder);
    // Runs in the second frame too, where the repeated Add is ignored.
    adder->onFixed = [added] { LogicManager::Add(added); };
    // b misses the fixed phase in which it was added but already takes part in the later phase of
    // the same frame.
    EXPECT_EQ(Frame(), "a.Fixed a.PostLate b.PostLate");
    EXPECT_EQ(Frame(), "a.Fixed b.Fixed a.PostLate b.PostLate");
}

// Does not use the fixture, whose setup would create a manager.
TEST(LogicManagerAbsent, AddAndRemoveAreIgnoredWithoutAManager)
{
    engine::testing::Harness h;
    Calls().Clear();
    auto* a = engine::GameObject::Create("a")->AddComponent<TwoPhases>();
    LogicManager::Add(a);
    LogicManager::Remove(a);
    LogicManager::Add(nullptr);
    engine::GameObject::Create("logic")->AddComponent<LogicManager>();
    h.Step();
    EXPECT_EQ(Calls().Joined(), "") << "the earlier Add was not kept for a later manager";
    // The calls are ignored silently: neither the missing manager nor the null object leaves a log
    // entry.
    EXPECT_EQ(h.log().entries().size(), 0u);
}

} // namespace
