/*
 * Runs the services inside a full engine harness and checks that a sign-in answer reaches the main
 * thread during a later frame, never from within the call that asked for it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/runtime/Runtime.h"
#include "engine/services/ServicesSystem.h"
#include "engine/testing/Harness.h"

namespace {

TEST(ServicesSystem, AnswersArriveOnTheMainThreadDuringFramesExactlyOnce)
{
    engine::testing::Harness h;
    auto& services = h.runtime().Get<engine::ServicesSystem>();
    services.games().SetSignedIn(false);
    int calls = 0;
    std::thread::id answeredOn;
    services.games().Authenticate(engine::SignInInteractivity::CanPromptOnce, [&](engine::SignInStatus) {
        ++calls;
        answeredOn = std::this_thread::get_id();
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    // Several frames pass before the count is read, so an answer delivered twice within them would
    // show up.
    h.Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    services.analytics().LogEvent("game_completed_loading");
    EXPECT_EQ(services.analytics().events().size(), 1u);
}

} // namespace
