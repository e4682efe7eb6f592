/*
 * Checks who hears the pause and focus events, in which order, and what happens when a hook
 * throws, destroys objects or raises another event. AppRecorder hooks write to one shared log and
 * may then run an action a test has set. An event walks the active, enabled receivers of all
 * loaded scenes by execution order and then by creation order, and it needs no frame to have run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

engine::testing::CallLog& Calls()
{
    // Outlives the harness and is shared by the tests, so SetUp empties it before each one.
    static engine::testing::CallLog s_log;
    return s_log;
}

// Records the application events as "<object>.Pause(1)", "<object>.Focus(0)", "<object>.Quit"; a hook
// may run a test's action first.
class AppRecorder : public engine::Behaviour
{
public:
    std::function<void()> onPause;
    std::function<void()> onFocus;

    void OnApplicationPause(bool paused) override
    {
        // Recorded before the action runs, because the action may destroy the object whose name is
        // read.
        Record(std::string("Pause(") + (paused ? "1" : "0") + ")");
        if (onPause) onPause();
    }
    void OnApplicationFocus(bool focused) override
    {
        Record(std::string("Focus(") + (focused ? "1" : "0") + ")");
        if (onFocus) onFocus();
    }
    void OnApplicationQuit() override { Record("Quit"); }

private:
    void Record(const std::string& what) { Calls().Add(gameObject()->name() + "." + what); }
};

// A type of its own, since the execution order is set per type.
class EarlyRecorder : public AppRecorder
{
};

// Overrides only the frame hook: the events pass it by.
class FrameOnly : public engine::Behaviour
{
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class ApplicationEvents : public ::testing::Test
{
protected:
    void SetUp() override { Calls().Clear(); }

    static AppRecorder* Make(const char* name)
    {
        return engine::GameObject::Create(name)->AddComponent<AppRecorder>();
    }

    engine::testing::Harness h;
};

TEST_F(ApplicationEvents, ReachEveryActiveEnabledReceiverOfEveryLoadedSceneInExecutionThenCreationOrder)
{
    // Lower numbers go first: the early object is made last and still heads the list. The order
    // belongs to the type, so it is set back to 0 at the end.
    engine::SetExecutionOrder<EarlyRecorder>(-10);
    Make("a");
    AppRecorder* disabled = Make("disabled");
    disabled->SetEnabled(false);
    Make("inactive")->gameObject()->SetActive(false);
    engine::GameObject* parent = engine::GameObject::Create("parent");
    AppRecorder* child = Make("child");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    engine::GameObject* keeper = engine::GameObject::Create("keeper");
    keeper->AddComponent<FrameOnly>();
    keeper->AddComponent<AppRecorder>();
    engine::DontDestroyOnLoad(keeper);
    engine::Scene level = engine::SceneManager::CreateScene("Level");
    engine::GameObject::Create("level", level)->AddComponent<AppRecorder>();
    engine::GameObject::Create("early")->AddComponent<EarlyRecorder>();

    // Before any start hook: an event does not wait for the first frame.
    engine::Application::SimulatePause(true);
    EXPECT_EQ(Calls().Joined(), "early.Pause(1) a.Pause(1) keeper.Pause(1) level.Pause(1)");
    Calls().Clear();
    engine::Application::SimulateFocus(false);
    EXPECT_EQ(Calls().Joined(), "early.Focus(0) a.Focus(0) keeper.Focus(0) level.Focus(0)");
    Calls().Clear();

    // The two rejoin at their places by creation order, ahead of keeper and level, not at the end.
    disabled->SetEnabled(true);
    parent->SetActive(true);
    engine::Application::SimulateFocus(true);
    EXPECT_EQ(Calls().Joined(), "early.Focus(1) a.Focus(1) disabled.Focus(1) child.Focus(1) keeper.Focus(1) "
                                "level.Focus(1)");
    engine::SetExecutionOrder<EarlyRecorder>(0);
}

TEST_F(ApplicationEvents, AHookThatThrowsOrDestroysEndsOnlyItsOwnCall)
{
    AppRecorder* thrower = Make("thrower");
    AppRecorder* destroyer = Make("destroyer");
    AppRecorder* victim = Make("victim");
    AppRecorder* switchedOff = Make("switchedOff");
    AppRecorder* itself = Make("itself");
    Make("last");
    thrower->onPause = [] { throw std::runtime_error("no background today"); };
    // Runs second in the walk. The victim and switchedOff are then still ahead and get nothing,
    // and the object made during the walk is not added to it.
    destroyer->onPause = [&] {
        engine::DestroyImmediate(victim->gameObject());
        switchedOff->gameObject()->SetActive(false);
        Make("latecomer");
    };
    itself->onPause = [&] { engine::DestroyImmediate(itself->gameObject()); };

    engine::Application::SimulatePause(true);
    EXPECT_EQ(Calls().Joined(), "thrower.Pause(1) destroyer.Pause(1) itself.Pause(1) last.Pause(1)");
    const std::vector<std::string> exceptions = h.log().messages(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("thrower.AppRecorder.OnApplicationPause"), std::string::npos)
        << exceptions[0];
    EXPECT_NE(exceptions[0].find("no background today"), std::string::npos);

    // A hook may raise another event: that one walks its own receivers, then the first walk goes on.
    Calls().Clear();
    thrower->onPause = nullptr;
    // Left in place, this would run again in the pause below and reach for a victim that is gone.
    destroyer->onPause = nullptr;
    thrower->onFocus = [] { engine::Application::SimulatePause(false); };
    // The application is still paused, so the Pause(0) raised inside the first hook is a change
    // and reaches all four remaining receivers, the latecomer included, before the focus walk
    // reaches its second.
    engine::Application::SimulateFocus(false);
    EXPECT_EQ(Calls().Joined(), "thrower.Focus(0) thrower.Pause(0) destroyer.Pause(0) last.Pause(0) "
                                "latecomer.Pause(0) destroyer.Focus(0) last.Focus(0) latecomer.Focus(0)");
}

} // namespace
