/*
 * Checks how the frame loop turns frame times into physics steps, clock values and queued work.
 * The tests drive a harness, often with chosen frame lengths, and then read counters and the
 * static engine state. A frame's length is first cut to a maximum, then scaled; physics steps of
 * fixed length are taken from the scaled time.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace {

class StepCounter : public engine::Behaviour
{
public:
    int steps = 0;
    float deltaInStep = 0.0f;
    void OnPhysicsStep() override
    {
        ++steps;
        // Read inside the physics hook, where deltaTime is the fixed step and not the frame's
        // delta.
        deltaInStep = engine::Time::deltaTime();
    }
};

struct StepCase
{
    float fixedStep;
    float frameDelta;
    int frames;
    float timeScale;
    int expectedSteps;
};

class PhysicsSteps : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(PhysicsSteps, RunAtTheFixedStep)
{
    const StepCase c = GetParam();
    engine::testing::Harness h;
    engine::Time::SetFixedDeltaTime(c.fixedStep);
    engine::Time::SetTimeScale(c.timeScale);
    auto* counter = engine::GameObject::Create("c")->AddComponent<StepCounter>();
    // A frame of no length adds no time, so the counted steps come only from the frames below.
    h.Step(0.0f); // start
    h.Steps(c.frames, c.frameDelta);
    EXPECT_EQ(counter->steps, c.expectedSteps);
    // With a time scale of 0 no step runs and deltaInStep was never set.
    if (counter->steps > 0) {
        EXPECT_FLOAT_EQ(counter->deltaInStep, c.fixedStep);
    }
}

// In the last case each 1 s frame is cut to a third of a second, so three frames give 1 s and 50
// steps of 0.02. At half scale a 0.02 frame adds 0.01, one step every second frame.
INSTANTIATE_TEST_SUITE_P(FrameLoop, PhysicsSteps,
                         ::testing::Values(StepCase{0.02f, 0.02f, 10, 1.0f, 10}, // one per frame
                                           StepCase{0.02f, 0.04f, 10, 1.0f, 20}, // two per frame
                                           StepCase{0.02f, 0.01f, 10, 1.0f, 5},  // every other frame
                                           StepCase{0.02f, 0.02f, 10, 0.0f, 0},  // none at time scale 0
                                           StepCase{0.02f, 0.02f, 10, 0.5f, 5},  // scaled time
                                           StepCase{0.02f, 1.0f, 3, 1.0f,
                                                    50})); // capped by the maximum delta

TEST(FrameLoop, ClocksMoveAsTheRulesSay)
{
    engine::testing::Harness h;
    engine::Time::SetTimeScale(0.5f);
    h.Step(0.1f);
    EXPECT_EQ(engine::Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    // The 5 s frame counts as a third, or a sixth of a second after scaling: game time is 0.05 +
    // 0.167, while real time is 0.1 + 5.
    h.Step(5.0f); // capped
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(engine::Time::time(), 0.05f + 0.5f / 3.0f, 1e-5f);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 5.1f, 1e-5f) << "real time is not capped";
}

TEST(FrameLoop, MainThreadQueueRunsBeforeFrameHooks)
{
    engine::testing::Harness h;
    std::vector<std::string> order;
    struct Hook : engine::Behaviour
    {
        std::vector<std::string>* order = nullptr;
        void OnFrame() override { order->push_back("frame"); }
    };
    engine::GameObject::Create("h")->AddComponent<Hook>()->order = &order;
    h.Step();
    order.clear();
    std::thread worker([&] { engine::Application::PostToMainThread([&] { order.push_back("posted"); }); });
    // Joined before the Step, so the work is in the queue when the frame begins.
    worker.join();
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "frame"}));
}

TEST(FrameLoop, ApplicationAndDeviceValuesAreSettable)
{
    engine::testing::Harness h;
    engine::Application::OpenURL("https://example.invalid/privacy");
    engine::Application::Quit();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::persistentDataPath(), h.dataFolder());
    h.runtime().device().graphicsMemorySize = 511;
    EXPECT_EQ(engine::SystemInfo::graphicsMemorySize(), 511);
    engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
    EXPECT_EQ(engine::QualitySettings::shadows(), engine::ShadowQuality::Disable);
    h.calendar().SetUtcTicks(engine::UNIX_EPOCH_TICKS);
    EXPECT_EQ(engine::Calendar::UtcNowTicks(), engine::UNIX_EPOCH_TICKS);
}

TEST(FrameLoop, OneRuntimeAtATime)
{
    engine::testing::Harness h;
    // A runtime already exists inside the harness.
    EXPECT_THROW(engine::Runtime second, engine::InvalidOperationException);
}

} // namespace
