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
    std::int64_t resumedAt = -1;

    Routine WaitFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            co_await engine::NextFrame();
            ++step;
        }
    }
    Routine Child(std::string name)
    {
        Calls().Add(name + ".begin");
        co_await engine::NextFrame();
        Calls().Add(name + ".end");
    }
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
        co_await engine::WaitUntil([this] { return flag; });
        Calls().Add("until@" + std::to_string(engine::Time::frameCount()));
    }
    Routine While()
    {
        co_await engine::WaitWhile([this] { return !flag; });
        Calls().Add("while@" + std::to_string(engine::Time::frameCount()));
    }
};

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
    EXPECT_EQ(host->step, 3);
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

TEST_F(Routines, NestingAddsNoFrame)
{
    host->StartRoutine(host->Parent());
    EXPECT_EQ(Calls().Joined(), "parent.begin child.begin");
    h.Step();
    EXPECT_EQ(Calls().Joined(), "parent.begin child.begin child.end parent.after@1 parent.end@1");
}

TEST_F(Routines, ConditionsAreCheckedOnEntry)
{
    host->flag = true;
    host->StartRoutine(host->Until());
    host->StartRoutine(host->While());
    EXPECT_EQ(Calls().Joined(), "until@0 while@0");
}

TEST_F(Routines, ConditionsResumeInTheFrameTheyHold)
{
    host->StartRoutine(host->Until());
    h.Steps(2);
    host->flag = true;
    h.Step();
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
    EXPECT_EQ(Calls().entries().front(), "resumed after failure");
    auto exceptions = h.log().messages(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("routine failed"), std::string::npos);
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
    EXPECT_EQ(host->step, 2);
}

TEST_F(Routines, InactiveObjectCannotStartRoutines)
{
    host->gameObject()->SetActive(false);
    engine::RoutineHandle handle = host->StartRoutine(host->WaitFrames(1));
    EXPECT_FALSE(handle);
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 1u);
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeOnesDoNot)
{
    Host* other = engine::GameObject::Create("other")->AddComponent<Host>();
    host->StartRoutine(host->Seconds(0.5f));
    other->StartRoutine(other->RealSeconds(0.5f));
    engine::Time::SetTimeScale(0.0f);
    h.Steps(60, 0.25f);
    EXPECT_EQ(host->resumedAt, -1);
    EXPECT_EQ(other->resumedAt, 2);
    engine::Time::SetTimeScale(1.0f);
    h.Steps(5, 0.25f);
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
    EXPECT_EQ(Calls().Joined(), "late");
    engine::Time::SetTimeScale(1.0f);
    h.Step(0.02f);
    EXPECT_EQ(Calls().Joined(), "late physicsStep late");
}

class Counter : public engine::WaitObject
{
public:
    int remaining;
    explicit Counter(int n) : remaining(n) {}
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
        Routine WaitOperation(std::shared_ptr<engine::AsyncOperation> operation)
        {
            co_await operation;
            opAt = static_cast<int>(engine::Time::frameCount());
        }
    };
    auto* waiter = engine::GameObject::Create("w")->AddComponent<Waiter>();
    Counter counter(2);
    waiter->StartRoutine(waiter->WaitCounter(&counter));
    auto operation = std::make_shared<engine::AsyncOperation>();
    waiter->StartRoutine(waiter->WaitOperation(operation));
    h.Steps(3);
    EXPECT_EQ(waiter->doneAt, 2) << "entry check, then one per frame";
    EXPECT_EQ(waiter->opAt, -1);
    operation->Complete();
    h.Step();
    EXPECT_EQ(waiter->opAt, 4);

    Counter ready(0);
    waiter->StartRoutine(waiter->WaitCounter(&ready));
    EXPECT_EQ(waiter->doneAt, 4) << "already over: no wait";
}

TEST_F(Routines, DestroyingTheOwnerStopsItsRoutines)
{
    host->StartRoutine(host->WaitFrames(10));
    engine::DestroyImmediate(host->gameObject());
    h.Steps(2);
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

} // namespace
