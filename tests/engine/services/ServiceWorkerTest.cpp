/*
 * Checks the worker that runs queued requests on its own thread, and the scripts that decide which
 * operations fail. Tick hands over the requests that are due and waits for them, which is why
 * these tests can share plain variables with the worker and read them straight after.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/LogCapture.h"
#include "engine/services/ServiceWorker.h"

namespace engine {
namespace {

TEST(ServiceWorker, RequestRunsOnTheTickItsDelayNames)
{
    struct Case
    {
        int delay;
        int runsOnTick;
    };
    // A delay of n runs on tick n + 1, so 0 gives tick 1 and 3 gives tick 4. A negative delay such
    // as -2 counts as 0.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 4}, Case{-2, 1}}) {
        ServiceWorker worker;
        int ranOnTick = 0;
        int tick = 0;
        worker.Enqueue(c.delay, [&] { ranOnTick = tick; });
        for (tick = 1; tick <= 5; ++tick)
            worker.Tick();
        EXPECT_EQ(ranOnTick, c.runsOnTick) << "delay " << c.delay;
    }
}

TEST(ServiceWorker, RunsOnItsOwnThreadInOrderAndTickWaitsForThem)
{
    ServiceWorker worker;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 3; ++i)
        worker.Enqueue(0, [&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    worker.Tick();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (std::thread::id id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, worker.threadId());
    }
    EXPECT_EQ(worker.pendingCount(), 0u);
}

TEST(ServiceWorker, RequestQueuedByARunningRequestWaitsForTheNextTick)
{
    ServiceWorker worker;
    int stage = 0;
    worker.Enqueue(0, [&] {
        stage = 1;
        // Queued while the first Tick is still running, this request does not join it even with a
        // delay of 0.
        worker.Enqueue(0, [&] { stage = 2; });
    });
    worker.Tick();
    EXPECT_EQ(stage, 1);
    worker.Tick();
    EXPECT_EQ(stage, 2);
}

TEST(ServiceWorker, ThrowingRequestIsLoggedAndTheOthersStillRun)
{
    LogCapture log;
    Debug::SetConsoleEnabled(false);
    ServiceWorker worker;
    bool laterRan = false;
    worker.Enqueue(0, [] { throw std::runtime_error("broken request"); });
    worker.Enqueue(0, [&] { laterRan = true; });
    worker.Tick();
    // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
    // the console off for later tests.
    Debug::SetConsoleEnabled(true);
    EXPECT_TRUE(laterRan);
    ASSERT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_NE(log.messages(LogType::Exception)[0].find("broken request"), std::string::npos);
}

TEST(ServiceWorker, RequestsStillQueuedAtDestructionNeverRun)
{
    std::atomic<bool> ran{false};
    {
        ServiceWorker worker;
        // Due on the third tick, so it is still queued when the worker is destroyed after one.
        worker.Enqueue(2, [&] { ran = true; });
        worker.Tick();
    }
    EXPECT_FALSE(ran);
}

TEST(OperationScripts, FailuresAreUsedUpOrLastForever)
{
    // Two operations, addressed as 0 and 1, each with its own count of failures.
    OperationScripts scripts(2);
    scripts.SetFailures(0, 2);
    scripts.SetFailures(1, OperationScripts::FAIL_ALWAYS);
    EXPECT_TRUE(scripts.TakeFailure(0));
    EXPECT_TRUE(scripts.TakeFailure(0));
    EXPECT_FALSE(scripts.TakeFailure(0));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(scripts.TakeFailure(1));
}

} // namespace
} // namespace engine
