/*
 * Checks the quit, pause and focus events an application raises and how they meet the frame and
 * the shutdown. A QuitWatcher turns its hooks into log entries; the log is declared ahead of the
 * harness, so hooks raised while the runtime shuts down still have a place to write and can be
 * read afterwards. A quit runs its hooks once per runtime: at the end of the frame that asked, at
 * once outside a frame, or in the shutdown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"

namespace {

// Records its hooks into a log that outlives the runtime, and may ask to quit from its frame hook.
class QuitWatcher : public engine::Behaviour
{
public:
    // Borrowed, and used by every hook without a null check. Watch sets it right after
    // AddComponent, which is soon enough because no creation or activation hook is overridden
    // here.
    engine::testing::CallLog* log = nullptr;
    bool quitInFrame = false;

    void OnFrame() override
    {
        log->Add(gameObject()->name() + ".Frame");
        if (quitInFrame) engine::Application::Quit();
    }
    void OnLateFrame() override { log->Add(gameObject()->name() + ".Late"); }
    void OnApplicationPause(bool paused) override
    {
        log->Add(gameObject()->name() + (paused ? ".Pause(1)" : ".Pause(0)"));
    }
    void OnApplicationFocus(bool focused) override
    {
        log->Add(gameObject()->name() + (focused ? ".Focus(1)" : ".Focus(0)"));
    }
    void OnApplicationQuit() override { log->Add(gameObject()->name() + ".Quit"); }
    void OnDestroyed() override { log->Add(gameObject()->name() + ".Destroyed"); }
};

QuitWatcher* Watch(const char* name, engine::testing::CallLog& log)
{
    auto* watcher = engine::GameObject::Create(name)->AddComponent<QuitWatcher>();
    watcher->log = &log;
    return watcher;
}

TEST(ApplicationQuit, AQuitAskedForDuringAFrameRunsTheQuitHooksAtItsEndAndEndsTheRun)
{
    engine::testing::CallLog log;
    {
        engine::testing::Harness h;
        QuitWatcher* quitter = Watch("a", log);
        QuitWatcher* doomed = Watch("doomed", log);
        h.Step();
        log.Clear();
        quitter->quitInFrame = true;
        // Deferred to the end of the frame: the doomed object still gets its frame and late hooks,
        // but it is gone before the quit hooks run and so has no Quit entry.
        engine::Destroy(doomed->gameObject());
        h.Step();
        EXPECT_TRUE(engine::Application::quitRequested());
        EXPECT_EQ(log.Joined(), "a.Frame doomed.Frame a.Late doomed.Late doomed.Destroyed a.Quit")
            << "the frame goes on to its end, its pending destruction included";

        log.Clear();
        const std::int64_t frames = engine::Time::frameCount();
        // Asks for three more frames; the unchanged count shows that none ran.
        h.Steps(3);
        EXPECT_EQ(engine::Time::frameCount(), frames) << "no frame runs after the quit";
        engine::Application::Quit();
        // After the end these change no state either, which is why isPaused stays false.
        engine::Application::SimulatePause(true);
        engine::Application::SimulateFocus(false);
        EXPECT_TRUE(log.entries().empty()) << "nothing is raised once the run has ended";
        EXPECT_FALSE(engine::Application::isPaused());
    }
    EXPECT_EQ(log.Joined(), "a.Destroyed") << "the shutdown does not raise the quit hooks again";
}

TEST(ApplicationQuit, OutsideAFrameTheQuitHooksRunAtOnceAndTheShutdownRaisesThemIfNothingDid)
{
    engine::testing::CallLog log;
    {
        engine::testing::Harness h;
        Watch("a", log);
        // No frame is running, so there is no frame end to wait for: the hook has run by the time
        // Quit returns.
        engine::Application::Quit();
        EXPECT_EQ(log.Joined(), "a.Quit");
    }
    EXPECT_EQ(log.Joined(), "a.Quit a.Destroyed");

    log.Clear();
    {
        // Nobody asks to quit in this run. The shutdown then raises the hooks for both objects
        // before it destroys either.
        engine::testing::Harness h;
        Watch("a", log);
        Watch("b", log);
        h.Step();
    }
    EXPECT_EQ(log.Joined(), "a.Frame b.Frame a.Late b.Late a.Quit b.Quit a.Destroyed b.Destroyed")
        << "an orderly shutdown raises the quit hooks once, before anything goes";
}

TEST(ApplicationPauseAndFocus, OnlyAChangeRaisesItsHooks)
{
    struct Case
    {
        const char* what;
        std::function<void()> report;
        const char* heard; // by the watcher, in order
        bool paused;       // afterwards
        bool focused;
    };
    const Case cases[] = {
        {"pause", [] { engine::Application::SimulatePause(true); }, "a.Pause(1)", true, true},
        {"pause twice",
         [] {
             engine::Application::SimulatePause(true);
             engine::Application::SimulatePause(true);
         },
         "a.Pause(1)", true, true},
        {"resume while running", [] { engine::Application::SimulatePause(false); }, "", false, true},
        {"pause and resume",
         [] {
             engine::Application::SimulatePause(true);
             engine::Application::SimulatePause(false);
         },
         "a.Pause(1) a.Pause(0)", false, true},
        {"focus while focused", [] { engine::Application::SimulateFocus(true); }, "", false, true},
        {"focus lost twice then regained",
         [] {
             engine::Application::SimulateFocus(false);
             engine::Application::SimulateFocus(false);
             engine::Application::SimulateFocus(true);
         },
         "a.Focus(0) a.Focus(1)", false, true},
        {"focus lost, then to the background",
         [] {
             engine::Application::SimulateFocus(false);
             engine::Application::SimulatePause(true);
         },
         "a.Focus(0) a.Pause(1)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::CallLog log;
        // A new runtime for each case, running and focused again. If the pause of the first case
        // carried over, the second would hear nothing, since a repeated value raises no hook.
        engine::testing::Harness h;
        Watch("a", log);
        c.report();
        EXPECT_EQ(log.Joined(), c.heard);
        EXPECT_EQ(engine::Application::isPaused(), c.paused);
        EXPECT_EQ(engine::Application::isFocused(), c.focused);
        log.Clear();
        h.Step();
        EXPECT_EQ(log.Joined(), "a.Frame a.Late") << "the runtime still runs the frames it is asked for";
        log.Clear();
        engine::Application::Quit();
    }
}

} // namespace
