/*
 * Pins down when a scene routine, a coroutine started through a behaviour, resumes and what ends
 * it: frame and time waits, conditions, nesting, exceptions, stopping, deactivation and
 * destruction. Tests start a routine, which runs at once up to its first unfinished wait, then
 * drive frames with the harness and compare counters, frame numbers or the shared call log. The
 * frame count is 0 before the first Step, so "until@3" means the third one. The log is cleared
 * before the first routine starts, as it outlives a test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Recorder.h"
#include "engine/runtime/Time.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Routine.h"

using engine::Routine;
using scenetest::Calls;

namespace {

class Host : public engine::Behaviour
{
public:
    int step = 0;
    // Stays -1 until a timed wait is over; 0 would not do, since it is a real frame number here.
    std::int64_t resumedAt = -1;

    Routine WaitFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            co_await engine::NextFrame();
            ++step;
        }
    }
    // The name is taken by value because it is read again after the wait; the coroutine keeps its
    // own copy.
    Routine Child(std::string name)
    {
        Calls().Add(name + ".begin");
        co_await engine::NextFrame();
        Calls().Add(name + ".end");
    }
    // The co_return makes this a coroutine that finishes without suspending, so awaiting it must
    // not cost a frame.
    Routine ImmediateChild() { co_return; }
    Routine Parent()
    {
        Calls().Add("parent.begin");
        co_await Child("child");
        Calls().Add("parent.after@" + std::to_string(engine::Time::frameCount()));
        co_await ImmediateChild();
        Calls().Add("parent.end@" + std::to_string(engine::Time::frameCount()));
    }
    Routine Throwing()
    {
        // Waiting first means the exception comes out of a resumption during a frame, not out of
        // StartRoutine.
        co_await engine::NextFrame();
        throw std::runtime_error("routine failed");
    }
    Routine AwaitThrowing()
    {
        co_await Throwing();
        Calls().Add("resumed after failure");
    }
    Routine Seconds(float seconds)
    {
        co_await engine::WaitForSeconds(seconds);
        resumedAt = engine::Time::frameCount();
    }
    Routine RealSeconds(float seconds)
    {
        co_await engine::WaitForSecondsRealtime(seconds);
        resumedAt = engine::Time::frameCount();
    }
    Routine EndOfFrame()
    {
        co_await engine::WaitForEndOfFrame();
        Calls().Add("endOfFrame");
    }
    Routine PhysicsStep()
    {
        co_await engine::WaitForPhysicsStep();
        Calls().Add("physicsStep");
    }
    bool flag = false;
    Routine Until()
    {
        // Captures this, not the flag's value, so each check sees what the test has set since.
        co_await engine::WaitUntil([this] { return flag; });
        Calls().Add("until@" + std::to_string(engine::Time::frameCount()));
    }
    Routine While()
    {
        co_await engine::WaitWhile([this] { return !flag; });
        Calls().Add("while@" + std::to_string(engine::Time::frameCount()));
    }
};

// Marks the late phase of a frame with a bare "late", so other entries can be placed before or
// after it.
class LateRecorder : public engine::Behaviour
{
public:
    void OnLateFrame() override { Calls().Add("late"); }
};

class Routines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The harness is a member, so it is already built when SetUp creates the host object.
        Calls().Clear();
        host = engine::GameObject::Create("host")->AddComponent<Host>();
    }
    engine::testing::Harness h;
    Host* host = nullptr;
};

TEST_F(Routines, StartRunsToTheFirstWaitAndNextFrameResumesOncePerFrame)
{
    host->StartRoutine(host->WaitFrames(3));
    EXPECT_EQ(host->step, 0);
    h.Step();
    EXPECT_EQ(host->step, 1);
    h.Steps(5);
    // Five more frames add only two: the third resumption ends the loop, and the finished routine
    // leaves the scheduler.
    EXPECT_EQ(host->step, 3);
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

TEST_F(Routines, NestingAddsNoFrame)
{
    host->StartRoutine(host->Parent());
    EXPECT_EQ(Calls().Joined(), "parent.begin child.begin");
    h.Step();
    // Frame 1 ends the child, resumes the parent and passes the immediate child too, so both
    // parent entries carry @1.
    EXPECT_EQ(Calls().Joined(), "parent.begin child.begin child.end parent.after@1 parent.end@1");
}

TEST_F(Routines, ConditionsAreCheckedOnEntry)
{
    host->flag = true;
    host->StartRoutine(host->Until());
    host->StartRoutine(host->While());
    // No Step has run: both waits are over at the entry check and the routines finish inside
    // StartRoutine.
    EXPECT_EQ(Calls().Joined(), "until@0 while@0");
}

TEST_F(Routines, ConditionsResumeInTheFrameTheyHold)
{
    host->StartRoutine(host->Until());
    h.Steps(2);
    host->flag = true;
    h.Step();
    // Frames 1 and 2 find the flag false; it is set between frames, so the check in frame 3 is the
    // first to pass.
    EXPECT_EQ(Calls().entries().back(), "until@3");
}

TEST_F(Routines, AStoppedRoutineNeverResumes)
{
    engine::RoutineHandle handle = host->StartRoutine(host->WaitFrames(10));
    h.Step();
    host->StopRoutine(handle);
    h.Steps(3);
    EXPECT_EQ(host->step, 1);
    host->StopRoutine(handle); // stopping twice is harmless
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndReleasesItsWaiter)
{
    host->StartRoutine(host->AwaitThrowing());
    h.Step();
    // The child's exception is not rethrown at the parent's co_await; the parent carries on as if
    // the child had finished, and the failure shows up only in the log.
    EXPECT_EQ(Calls().entries().front(), "resumed after failure");
    auto exceptions = h.log().messages(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("routine failed"), std::string::npos);
    // The entry also names the object that owns the routine, so a failure can be traced to it.
    EXPECT_NE(exceptions[0].find("host"), std::string::npos);
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot)
{
    host->StartRoutine(host->WaitFrames(10));
    h.Step();
    host->SetEnabled(false);
    h.Step();
    EXPECT_EQ(host->step, 2) << "a disabled behaviour's routines go on";
    host->SetEnabled(true);
    host->gameObject()->SetActive(false);
    h.Step();
    host->gameObject()->SetActive(true);
    h.Step();
    // Still 2 after reactivation: deactivating ends the routine for good, it does not pause it.
    EXPECT_EQ(host->step, 2);
}

TEST_F(Routines, InactiveObjectCannotStartRoutines)
{
    host->gameObject()->SetActive(false);
    engine::RoutineHandle handle = host->StartRoutine(host->WaitFrames(1));
    // The refusal shows as an empty handle and one logged error, not as an exception.
    EXPECT_FALSE(handle);
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 1u);
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeOnesDoNot)
{
    // A second host is needed because resumedAt holds one result per host.
    Host* other = engine::GameObject::Create("other")->AddComponent<Host>();
    host->StartRoutine(host->Seconds(0.5f));
    other->StartRoutine(other->RealSeconds(0.5f));
    engine::Time::SetTimeScale(0.0f);
    h.Steps(60, 0.25f);
    EXPECT_EQ(host->resumedAt, -1);
    // Unscaled time still grows by 0.25 a frame, so 0.5 seconds are reached in frame 2.
    EXPECT_EQ(other->resumedAt, 2);
    engine::Time::SetTimeScale(1.0f);
    h.Steps(5, 0.25f);
    // The 60 frozen frames add nothing to scaled time; frames 61 and 62 add 0.25 each and complete
    // the 0.5 seconds.
    EXPECT_EQ(host->resumedAt, 62);
}

TEST_F(Routines, EndOfFrameComesAfterLateHooksAndPhysicsStepWaitsForAStep)
{
    host->gameObject()->AddComponent<LateRecorder>();
    h.Step();
    Calls().Clear();
    host->StartRoutine(host->EndOfFrame());
    h.Step();
    EXPECT_EQ(Calls().Joined(), "late endOfFrame");
    Calls().Clear();
    engine::Time::SetTimeScale(0.0f);
    host->StartRoutine(host->PhysicsStep());
    h.Step();
    // At time scale 0 the frame holds no physics step, so the routine stays suspended while late
    // hooks still run.
    EXPECT_EQ(Calls().Joined(), "late");
    engine::Time::SetTimeScale(1.0f);
    h.Step(0.02f);
    // The log was not cleared, so the first "late" belongs to the frozen frame. In the next one
    // the physics step comes before the late hook.
    EXPECT_EQ(Calls().Joined(), "late physicsStep late");
}

class Counter : public engine::WaitObject
{
public:
    int remaining;
    explicit Counter(int n) : remaining(n) {}
    // Every check uses one up. Counter(2) says wait on entry and in frame 1, then is over in frame
    // 2; Counter(0) is over on entry.
    bool KeepWaiting() override { return remaining-- > 0; }
};

TEST_F(Routines, WaitObjectsAndOperations)
{
    static Counter s_counter(0);
    static engine::AsyncOperation s_operation;
    struct Waiter : engine::Behaviour
    {
        int doneAt = -1;
        int opAt = -1;
        Routine WaitCounter(Counter* counter)
        {
            co_await *counter;
            doneAt = static_cast<int>(engine::Time::frameCount());
        }
        // Taking the shared_ptr by value gives the coroutine its own share, which keeps the
        // operation alive across the wait.
        Routine WaitOperation(std::shared_ptr<engine::AsyncOperation> operation)
        {
            co_await operation;
            opAt = static_cast<int>(engine::Time::frameCount());
        }
    };
    auto* waiter = engine::GameObject::Create("w")->AddComponent<Waiter>();
    // The routine gets only a pointer, so this local has to outlive the wait.
    Counter counter(2);
    waiter->StartRoutine(waiter->WaitCounter(&counter));
    auto operation = std::make_shared<engine::AsyncOperation>();
    waiter->StartRoutine(waiter->WaitOperation(operation));
    h.Steps(3);
    EXPECT_EQ(waiter->doneAt, 2) << "entry check, then one per frame";
    EXPECT_EQ(waiter->opAt, -1);
    operation->Complete();
    h.Step();
    // Completed between frames 3 and 4, so the waiter resumes in frame 4.
    EXPECT_EQ(waiter->opAt, 4);

    Counter ready(0);
    waiter->StartRoutine(waiter->WaitCounter(&ready));
    EXPECT_EQ(waiter->doneAt, 4) << "already over: no wait";
}

// A wait whose check throws once `target` is gone, the way a predicate dereferencing a dead Ref does.
struct ThrowingWait
{
    // Becomes the last part of the test's name, so it must be unique and made of characters
    // allowed in an identifier.
    const char* kind;
    Routine (*make)(Host& host, engine::Ref<engine::GameObject> target);
};

class DeadTargetCounter : public engine::WaitObject
{
public:
    explicit DeadTargetCounter(engine::Ref<engine::GameObject> target) : m_target(std::move(target)) {}
    // True while the target lives and is active, so the wait goes on; once it is destroyed, the
    // dereference throws instead of returning an answer.
    bool KeepWaiting() override { return m_target->activeSelf(); }

private:
    engine::Ref<engine::GameObject> m_target;
};

Routine UntilDead(Host&, engine::Ref<engine::GameObject> target)
{
    // False while the target is alive and active. After its destruction the call throws, so
    // "resumed" is never logged.
    auto predicate = [target] { return !target->activeSelf(); };
    co_await engine::WaitUntil(predicate);
    Calls().Add("resumed");
}
Routine WhileDead(Host&, engine::Ref<engine::GameObject> target)
{
    auto predicate = [target] { return target->activeSelf(); };
    co_await engine::WaitWhile(predicate);
    Calls().Add("resumed");
}
Routine ObjectDead(Host&, engine::Ref<engine::GameObject> target)
{
    DeadTargetCounter wait(std::move(target));
    co_await wait;
    Calls().Add("resumed");
}
// The child fails in its wait, yet the parent's line after the co_await still runs, and its entry
// tells in which frame.
Routine ChildWaitsParentGoesOn(Host& host, engine::Ref<engine::GameObject> target)
{
    co_await UntilDead(host, std::move(target));
    Calls().Add("parent@" + std::to_string(engine::Time::frameCount()));
}

class ThrowingWaits : public ::testing::TestWithParam<ThrowingWait>
{
};

TEST_P(ThrowingWaits, EndOnlyTheirRoutineAndTheFrameGoesOn)
{
    engine::testing::Harness h;
    Calls().Clear();
    auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
    host->gameObject()->AddComponent<LateRecorder>();
    engine::GameObject* target = engine::GameObject::Create("target");
    host->StartRoutine(GetParam().make(*host, target));
    // Started after the failing routine, so it shows whether the scheduler gets past the exception
    // to the routines still queued.
    auto* behind = engine::GameObject::Create("behind")->AddComponent<Host>();
    behind->StartRoutine(behind->WaitFrames(3));
    h.Step();
    // Drops the first frame's "late", leaving exactly three to count from the frames after the
    // destruction.
    Calls().Clear();

    engine::DestroyImmediate(target);
    EXPECT_NO_THROW(h.Steps(3));
    // One resumption before the target was destroyed and two after it; the routine then ends, so
    // the active count can reach 0.
    EXPECT_EQ(behind->step, 3) << "the routine queued behind resumed every frame";
    EXPECT_EQ(Calls().Count("late"), 3u) << "the frame's later steps ran";
    EXPECT_EQ(Calls().Count("resumed"), 0u);
    auto exceptions = h.log().messages(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u) << "logged once: the routine ended";
    EXPECT_NE(exceptions[0].find("host"), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find("MissingReferenceException"), std::string::npos) << exceptions[0];
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Routines, ThrowingWaits,
                         ::testing::Values(ThrowingWait{"WaitUntil", &UntilDead},
                                           ThrowingWait{"WaitWhile", &WhileDead},
                                           ThrowingWait{"WaitObject", &ObjectDead}),
                         [](const ::testing::TestParamInfo<ThrowingWait>& info) { return info.param.kind; });

TEST_F(Routines, AThrowingWaitInAChildReleasesTheParentInTheSameFrame)
{
    engine::GameObject* target = engine::GameObject::Create("target");
    host->StartRoutine(ChildWaitsParentGoesOn(*host, target));
    h.Step();
    engine::DestroyImmediate(target);
    h.Step();
    // Frame 1 passes the child's check, frame 2 throws in it, and the parent resumes within that
    // same frame 2.
    EXPECT_EQ(Calls().Joined(), "parent@2");
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 1u);
}

TEST_F(Routines, AConditionMayDestroyItsOwnerAtOnce)
{
    struct SelfDestroying : engine::Behaviour
    {
        Routine Run()
        {
            int checks = 0;
            // The entry check passes; the scheduler's check destroys the owner, then reads the
            // routine's own state.
            auto predicate = [this, &checks] {
                // The count is 1 on entry and 2 in the first frame, when the owner goes. It lives
                // in the coroutine's frame, so that frame must survive until the predicate
                // returns.
                if (++checks > 1) engine::DestroyImmediate(gameObject());
                return checks > 2;
            };
            co_await engine::WaitUntil(predicate);
            Calls().Add("resumed");
        }
    };
    auto* owner = engine::GameObject::Create("owner")->AddComponent<SelfDestroying>();
    // Unlike the raw pointer, the Ref can still be asked after the destruction whether its object
    // is gone.
    engine::Ref<SelfDestroying> ref = owner;
    owner->StartRoutine(owner->Run());
    h.Step();
    // Leaves room for a third check, which must not come: the routine ended along with its owner.
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Calls().entries().empty());
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

TEST_F(Routines, ARoutineThatDestroysItsOwnerAndThrowsIsLoggedWithoutItsObject)
{
    struct SelfDestroying : engine::Behaviour
    {
        Routine Run()
        {
            co_await engine::NextFrame();
            // Destroying the owner does not cut the running body short; the throw below still
            // happens and has to be logged with the owner already gone.
            engine::DestroyImmediate(gameObject());
            throw std::runtime_error("after destroying");
        }
    };
    auto* owner = engine::GameObject::Create("owner")->AddComponent<SelfDestroying>();
    owner->StartRoutine(owner->Run());
    h.Step();
    auto exceptions = h.log().messages(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("after destroying"), std::string::npos) << exceptions[0];
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

TEST_F(Routines, DestroyingTheOwnerStopsItsRoutines)
{
    host->StartRoutine(host->WaitFrames(10));
    // Destroyed while the routine is suspended at its first wait. The host pointer dangles from
    // here on, so only the scheduler's count is checked.
    engine::DestroyImmediate(host->gameObject());
    h.Steps(2);
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

} // namespace
