/*
 * Checks a timer that counts up and a keeper that drains down, driving both through fixed Update
 * steps so that no real clock is involved. In both, passing the limit calls the handler given at
 * construction, which here raises a local counter. Update moves the time while the timer is
 * active, and Start, Pause, UnPause and Stop decide whether it is. The tests therefore depend on
 * the order of their calls, and many expectations rest on the state left by the lines above.
 */
#include <gtest/gtest.h>

#include "game/core/Timer.h"
#include "game/core/TimerKeeper.h"

namespace {

using Vexmoor::Timer;
using Vexmoor::TimerKeeper;

struct Expected
{
    float time;
    bool active;
    int elapsed;
};

// Duration 1 s, steps of 0.5 s: the elapse comes with the first step after the one that went past 1.
TEST(Timer, ElapsesOnTheUpdateAfterTheDurationHasPassed)
{
    struct Case
    {
        bool autoReset;
        Expected afterStep[5];
    };
    // The limit is tested before the step is added: at step 3 the time is 1.0, which is not past
    // 1, so it grows to 1.5. Step 4 finds 1.5 and fires without adding its 0.5.
    const Case cases[] = {
        {false, {{0.5f, true, 0}, {1.0f, true, 0}, {1.5f, true, 0}, {1.5f, false, 1}, {1.5f, false, 1}}},
        {true, {{0.5f, true, 0}, {1.0f, true, 0}, {1.5f, true, 0}, {0.0f, true, 1}, {0.5f, true, 1}}},
    };
    for (const Case& c : cases) {
        int elapsed = 0;
        Timer timer(1.0f, c.autoReset, [&elapsed] { ++elapsed; });
        timer.Start();
        for (int step = 0; step < 5; ++step) {
            timer.Update(0.5f);
            const Expected& e = c.afterStep[step];
            EXPECT_FLOAT_EQ(timer.time(), e.time) << "auto-reset " << c.autoReset << ", step " << step + 1;
            EXPECT_EQ(timer.IsActive(), e.active) << "auto-reset " << c.autoReset << ", step " << step + 1;
            EXPECT_EQ(elapsed, e.elapsed) << "auto-reset " << c.autoReset << ", step " << step + 1;
        }
        // The normalized time is not clamped when read: 1.5 / 1.0 stays 1.5.
        if (!c.autoReset) {
            EXPECT_FLOAT_EQ(timer.GetNormalizedTime(), 1.5f);
        }
    }
}

TEST(Timer, ElapsedTimerResumedElapsesAgainAtItsNextUpdate)
{
    int elapsed = 0;
    Timer timer(1.0f, false, [&elapsed] { ++elapsed; });
    timer.Start();
    for (int i = 0; i < 4; ++i)
        timer.Update(0.5f);
    ASSERT_EQ(elapsed, 1);
    // UnPause keeps the time at 1.5, already past the duration, so one update is enough to fire
    // again.
    timer.UnPause();
    timer.Update(0.5f);
    EXPECT_EQ(elapsed, 2);
    EXPECT_FALSE(timer.IsActive());
}

TEST(Timer, ControlsSetTimeAndActivity)
{
    Timer timer;
    EXPECT_FLOAT_EQ(timer.duration, 3.0f);
    EXPECT_FALSE(timer.autoReset);
    timer.Update(1.0f);
    EXPECT_FLOAT_EQ(timer.time(), 0.0f) << "never started: nothing changes";

    // Writing a normalized time does clamp it to 0..1, so 2.0 becomes the full default duration of
    // 3 and -1.0 becomes 0.
    timer.SetNormalizedTime(2.0f);
    EXPECT_FLOAT_EQ(timer.time(), 3.0f);
    timer.SetNormalizedTime(-1.0f);
    EXPECT_FLOAT_EQ(timer.time(), 0.0f);

    timer.Start();
    timer.Update(1.0f);
    timer.Start(5.0f);
    EXPECT_FLOAT_EQ(timer.time(), 0.0f);
    EXPECT_FLOAT_EQ(timer.duration, 5.0f);
    EXPECT_TRUE(timer.IsActive());

    timer.Update(1.0f);
    timer.Pause();
    // This step falls in the pause and must be lost: 1 s before it and 1 s after it give 2 / 5 =
    // 0.4.
    timer.Update(1.0f);
    EXPECT_FLOAT_EQ(timer.time(), 1.0f);
    timer.UnPause();
    timer.Update(1.0f);
    EXPECT_FLOAT_EQ(timer.GetNormalizedTime(), 0.4f);
    timer.Stop();
    EXPECT_FLOAT_EQ(timer.time(), 0.0f);
    EXPECT_FALSE(timer.IsActive());

    Timer noHandler(1.0f, true, nullptr);
    EXPECT_EQ(noHandler.OnElapsed.Count(), 0u);
}

TEST(TimerKeeper, FillsWithinItsDurationAndDrainsOnlyWhenUnpaused)
{
    TimerKeeper keeper(1.0f, false, nullptr);
    keeper.Start();
    // Three additions of 0.3 carry rounding error, hence the tolerance below. The fourth would
    // reach 1.2 and is cut to 1.
    for (int i = 0; i < 3; ++i)
        keeper.AddNormalizedTime(0.3f);
    EXPECT_NEAR(keeper.time(), 0.9f, 1e-6f);
    keeper.AddNormalizedTime(0.3f);
    EXPECT_FLOAT_EQ(keeper.time(), 1.0f) << "clamped to the duration";
    // A negative amount is ignored and does not drain the keeper.
    keeper.AddNormalizedTime(-1.0f);
    EXPECT_FLOAT_EQ(keeper.time(), 1.0f);

    keeper.Update(0.5f);
    EXPECT_FLOAT_EQ(keeper.GetNormalizedTime(), 1.0f) << "inactive until unpaused";
    keeper.UnPause();
    keeper.Update(0.25f);
    EXPECT_FLOAT_EQ(keeper.GetNormalizedTime(), 0.75f);
}

TEST(TimerKeeper, ElapsesWhenDrainedBelowZero)
{
    int elapsed = 0;
    TimerKeeper keeper(1.0f, false, [&elapsed] { ++elapsed; });
    keeper.AddNormalizedTime(0.1f);
    keeper.UnPause();
    // 0.1 - 0.1 leaves exactly 0, which does not fire. The next update would go to -0.1, so it
    // fires, and the time is put back to 0.
    keeper.Update(0.1f);
    EXPECT_FLOAT_EQ(keeper.time(), 0.0f);
    EXPECT_EQ(elapsed, 0) << "exactly empty is not below zero";
    keeper.Update(0.1f);
    EXPECT_EQ(elapsed, 1);
    EXPECT_FLOAT_EQ(keeper.time(), 0.0f);
    EXPECT_FALSE(keeper.IsActive());

    // Start(duration) takes the keeper's own Start: empty and inactive.
    keeper.UnPause();
    // The keeper was unpaused just before, so the inactive state below can come only from this
    // call.
    keeper.Start(2.0f);
    EXPECT_FLOAT_EQ(keeper.duration, 2.0f);
    EXPECT_FALSE(keeper.IsActive());
}

} // namespace
