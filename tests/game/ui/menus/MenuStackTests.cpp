/*
 * Tests the menu stack on its own, with tiny scenes written to disk for each test. The scenes hold
 * recording menus, which log the calls they receive in one shared log, and a data menu, which
 * keeps the value it was opened with. SetUp writes the scenes, boots the game, then creates the
 * manager and registers each menu type with its scene name. Scene pushes load over several frames,
 * so tests step the harness until the load ends before they look at the stack.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/InputDriver.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/DontDestroy.h"
#include "game/core/GameBoot.h"
#include "game/data/GameData.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/MenuManager.h"

namespace {

using engine::LoadSceneMode;
using Vexmoor::MenuManager;

// One log for the whole process: the menus are created from scene files, so a test has no chance
// to hand them a log. It outlives each fixture, which is why SetUp clears it.
engine::testing::CallLog& Calls()
{
    static engine::testing::CallLog calls;
    return calls;
}

// A screen that records what the stack calls on it, under its object's name.
class RecordedMenu : public Vexmoor::Menu<>
{
public:
    // Logs first, then lets the base do the work, because the tests also read the order from the
    // canvas.
    void SetSortingOrder(int order) override
    {
        Calls().Add(name() + ".SetSortingOrder(" + std::to_string(order) + ")");
        BaseMenu::SetSortingOrder(order);
    }
    void Open() override { Calls().Add(name() + ".Open"); }
    void ToTheFront() override
    {
        Calls().Add(name() + ".ToTheFront");
        BaseMenu::ToTheFront();
    }
    // The base call has to stay: tests check that a menu at the bottom takes no input.
    void ToTheBottom() override
    {
        Calls().Add(name() + ".ToTheBottom");
        BaseMenu::ToTheBottom();
    }
    // Only logs. The scene of a popped menu unloads all the same, so the stack does not depend on
    // this call for it.
    void Remove() override { Calls().Add(name() + ".Remove"); }
};

// These classes differ in type alone, which is what the stack registers and pushes by. The letter
// in the log comes from the object's name, not from the class.
class MenuA : public RecordedMenu
{
};
class MenuB : public RecordedMenu
{
};
class MenuC : public RecordedMenu
{
};
// Registered for a scene that holds no menu, and for a scene that does not load.
class MenuEmpty : public RecordedMenu
{
};
// Like MenuEmpty it is known to the manager only; no scene file names it, so it needs no component
// registration.
class MenuBroken : public RecordedMenu
{
};

struct TestData : public Vexmoor::IMenuData
{
    // The value a menu sees when it is pushed without data.
    int value = -1;
};
// Valid menu data, but not of the type DataMenu takes.
struct OtherData : public Vexmoor::IMenuData
{
};

// A screen with data; its back key is the stack's default (a pop).
class DataMenu : public Vexmoor::Menu<TestData>
{
public:
    void Open(const TestData& data) override { received = data.value; }
    // Differs from the default of TestData, so -2 means never opened and -1 means opened with
    // default data.
    int received = -2;
};

// Small scenes made for the tests: each menu scene holds its menu on a root with a canvas.
class MenuStack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        // These names are the component types written in the scene files below and must match
        // them.
        registry.RegisterComponent<MenuA>("TestMenuA");
        registry.RegisterComponent<MenuB>("TestMenuB");
        registry.RegisterComponent<MenuC>("TestMenuC");
        registry.RegisterComponent<DataMenu>("TestDataMenu");
        Calls().Clear();
        m_root = h.dataFolder() / "content";
        // Level is listed here but never added to the manager, so it serves as a scene load that
        // is no push.
        Write("project.json", R"({"scenes": [
            {"name": "A", "path": "scenes/A.scene.json"}, {"name": "B", "path": "scenes/B.scene.json"},
            {"name": "C", "path": "scenes/C.scene.json"}, {"name": "D", "path": "scenes/D.scene.json"},
            {"name": "Empty", "path": "scenes/Empty.scene.json"},
            {"name": "Broken", "path": "scenes/Broken.scene.json"},
            {"name": "Level", "path": "scenes/Level.scene.json"}]})");
        // The child's authored order of 5 is the base value in the particle sorting test.
        WriteMenuScene("A", "TestMenuA", R"(, "children": [{"name": "Sparks", "components": [
            {"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer", "fields": {"sortingOrder": 5}}]}])");
        // The second root is an inactive data menu within B's scene. It stands for a menu that
        // opens in place, without a scene of its own.
        WriteMenuScene("B", "TestMenuB", "",
                       R"(, {"name": "B Pause", "active": false, "rect": true, "components": [
            {"type": "Canvas"}, {"type": "CanvasGroup"}, {"type": "TestDataMenu"}]})");
        WriteMenuScene("C", "TestMenuC");
        WriteMenuScene("D", "TestDataMenu");
        // Loads without trouble but has only a canvas, so no menu is found in it.
        Write("scenes/Empty.scene.json", R"({"objects": [{"name": "Empty", "rect": true,
            "components": [{"type": "Canvas"}]}]})");
        // The text stops inside an object, so it cannot be parsed and the load fails.
        Write("scenes/Broken.scene.json", R"({"objects": [{"name": "Broken", )");
        Write("scenes/Level.scene.json", R"({"objects": [{"name": "Ground"}]})");
        content().SetContentRoot(m_root);
        Vexmoor::BootGame(h.runtime());

        // Created after the boot. The manager must survive single loads, since tests go on using
        // the pointer after them.
        engine::GameObject* object = engine::GameObject::Create("Menu Manager");
        object->AddComponent<Vexmoor::DontDestroy>();
        menus = object->AddComponent<MenuManager>();
        // Ties a type to a scene name. Each may be used once: adding the type again, or another
        // type for the same scene, throws.
        menus->AddMenu<MenuA>("A");
        menus->AddMenu<MenuB>("B");
        menus->AddMenu<MenuC>("C");
        menus->AddMenu<DataMenu>("D");
        menus->AddMenu<MenuEmpty>("Empty");
        menus->AddMenu<MenuBroken>("Broken");
    }

    engine::ContentSystem& content() { return h.runtime().Get<engine::ContentSystem>(); }

    void Write(const std::string& path, const std::string& text)
    {
        const std::filesystem::path full = m_root / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
    }
    // The root is named after the scene, which gives the log entries their prefix. rootExtra is
    // placed inside the root object, after its components, so it starts with a comma and a key.
    // moreRoots is placed after the root's closing brace, so it starts with a comma and a whole
    // object.
    void WriteMenuScene(const std::string& name, const std::string& type, const std::string& rootExtra = "",
                        const std::string& moreRoots = "")
    {
        Write("scenes/" + name + ".scene.json", R"({"objects": [{"name": ")" + name +
                                                    R"(", "rect": true, "components": [{"type": "Canvas"},
                 {"type": "CanvasGroup"}, {"type": "GraphicRaycaster"}, {"type": ")" +
                                                    type + R"("}])" + rootExtra + "}" + moreRoots + "]}");
    }

    // Pushes and runs frames until the pushed menu is open (at most 20).
    template <class T> void Open(LoadSceneMode mode)
    {
        // A fatal failure here leaves only this helper; the calling test goes on to its next line.
        ASSERT_NE(MenuManager::Push<T>(mode), nullptr);
        Settle();
    }
    // Steps up to 20 frames and not at all when nothing is loading. A load that is still running
    // afterwards fails the test.
    void Settle()
    {
        for (int i = 0; i < 20 && menus->IsLoading(); ++i)
            h.Step();
        ASSERT_FALSE(menus->IsLoading());
    }
    // The argument includes inactive objects, without which the closed pause menu in B could not
    // be found.
    template <class T> T* Find() { return engine::FindObjectOfType<T>(true); }
    static engine::CanvasGroup* GroupOf(Vexmoor::BaseMenu& menu) { return menu.CanvasGroup(); }

    engine::testing::Harness h;
    MenuManager* menus = nullptr;
    std::filesystem::path m_root;
};

TEST_F(MenuStack, MenusOpenInOrderWithGrowingSortingOrdersAndAPopFrontsTheOneBelow)
{
    Open<MenuA>(LoadSceneMode::Single);
    Open<MenuB>(LoadSceneMode::Additive);
    Open<MenuC>(LoadSceneMode::Additive);
    // For each push the old top goes to the bottom before the new menu gets its order, opens and
    // comes to the front.
    EXPECT_EQ(Calls().Joined(),
              "A.SetSortingOrder(1) A.Open A.ToTheFront A.ToTheBottom B.SetSortingOrder(2) B.Open "
              "B.ToTheFront B.ToTheBottom C.SetSortingOrder(3) C.Open C.ToTheFront");
    ASSERT_EQ(menus->actives().size(), 3u);

    Calls().Clear();
    MenuManager::Pop();
    // B receives 4, not its old 2: orders are never handed out twice, so a menu coming to the
    // front is always above those numbered before it.
    EXPECT_EQ(Calls().Joined(), "C.ToTheBottom C.Remove B.SetSortingOrder(4) B.ToTheFront");
    // The pop takes effect on the stack at once, but the scene needs some frames to unload.
    h.Steps(3);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("C").isLoaded()) << "the popped menu's scene unloads";
    MenuA* a = Find<MenuA>();
    MenuB* b = Find<MenuB>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Canvas()->sortingOrder(), 4);
    EXPECT_TRUE(GroupOf(*b)->interactable());
    EXPECT_EQ(a->Canvas()->sortingOrder(), 1);
    EXPECT_FALSE(GroupOf(*a)->interactable()) << "the bottom menu stays drawn but takes no input";
    EXPECT_FALSE(GroupOf(*a)->blocksRaycasts());
}

TEST_F(MenuStack, OnlyOneMenuSceneLoadsAtATimeAndUnpushedScenesChangeNothing)
{
    EXPECT_NE(MenuManager::Push<MenuA>(LoadSceneMode::Single), nullptr);
    // The first load is still running, as no frame has been stepped since.
    EXPECT_EQ(MenuManager::Push<MenuB>(LoadSceneMode::Additive), nullptr)
        << "a push while one loads is dropped";
    EXPECT_EQ(MenuManager::Push<RecordedMenu>(LoadSceneMode::Additive), nullptr) << "not registered";
    Settle();
    ASSERT_EQ(menus->actives().size(), 1u);
    // The second push was dropped, not queued: B does not appear once the first load is over.
    EXPECT_EQ(Find<MenuB>(), nullptr);

    // Loaded past the manager, so neither its loading state nor its stack may react to it.
    std::shared_ptr<engine::AsyncOperation> level =
        engine::SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    EXPECT_FALSE(menus->IsLoading());
    for (int i = 0; i < 20 && !level->isDone(); ++i)
        h.Step();
    ASSERT_TRUE(level->isDone());
    EXPECT_EQ(menus->actives().size(), 1u);
    EXPECT_FALSE(menus->IsLoading());
    EXPECT_NE(MenuManager::Push<MenuB>(LoadSceneMode::Additive), nullptr);
}

TEST_F(MenuStack, ASinglePushReplacesEveryOpenMenu)
{
    Open<MenuA>(LoadSceneMode::Single);
    Open<MenuB>(LoadSceneMode::Additive);
    Open<MenuC>(LoadSceneMode::Additive);
    // From here on the log holds only what the single push causes.
    Calls().Clear();
    Open<DataMenu>(LoadSceneMode::Single);
    ASSERT_EQ(menus->actives().size(), 1u);
    EXPECT_NE(dynamic_cast<DataMenu*>(menus->Top()), nullptr);
    EXPECT_EQ(Calls().Count("C.ToTheBottom"), 0u) << "the dropped menus hear nothing";
}

TEST_F(MenuStack, AnInSceneMenuOpensOnceAndItsPopOnlyDeactivatesIt)
{
    Open<MenuA>(LoadSceneMode::Single);
    Open<MenuB>(LoadSceneMode::Additive);
    auto* pause = Find<DataMenu>();
    ASSERT_NE(pause, nullptr);
    ASSERT_FALSE(pause->gameObject()->activeSelf());

    TestData data;
    data.value = 7;
    // An in-scene push takes the menu itself and no load mode. It is done when the call returns,
    // so nothing is stepped before the checks.
    MenuManager::Push<DataMenu, TestData>(pause, data);
    MenuManager::Push<DataMenu, TestData>(pause, data);
    // The three are A, B and the pause menu; a second entry for the pause menu would make four.
    ASSERT_EQ(menus->actives().size(), 3u) << "the second push finds the menu active";
    EXPECT_EQ(pause->received, 7);
    // An in-scene entry has no scene name, which sets it apart from menus that have a scene to
    // unload.
    EXPECT_TRUE(menus->actives().back().name.empty());

    MenuManager::Pop();
    h.Steps(3);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    // B's scene has to stay, because the pause menu lives in it and B itself is in front again.
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("B").isLoaded());
    EXPECT_EQ(menus->Top(), static_cast<Vexmoor::IMenu*>(Find<MenuB>()));
}

TEST_F(MenuStack, PoppingAMenuTypeBelowTheTopLeavesTheTopInFront)
{
    Open<MenuA>(LoadSceneMode::Single);
    Open<MenuB>(LoadSceneMode::Additive);
    Open<MenuC>(LoadSceneMode::Additive);
    Calls().Clear();
    // The type picks the entry to remove wherever it lies in the stack.
    MenuManager::Pop<MenuB>();
    EXPECT_EQ(Calls().Joined(), "") << "nothing is called on the removed menu or the top";
    ASSERT_EQ(menus->actives().size(), 2u);
    EXPECT_EQ(menus->actives()[0].name, "A");
    EXPECT_EQ(menus->actives()[1].name, "C");
    h.Steps(3);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("B").isLoaded());
    // C keeps the 3 it got when opened; bringing it to the front again would have given it 4.
    EXPECT_EQ(Find<MenuC>()->Canvas()->sortingOrder(), 3);
}

TEST_F(MenuStack, AMenuSceneWithoutItsMenuOrThatFailsToLoadEndsTheLoadWithAnError)
{
    for (const char* scene : {"Empty", "Broken"}) {
        SCOPED_TRACE(scene);
        // Errors from the round before must not satisfy this round's search.
        h.log().Clear();
        std::shared_ptr<engine::AsyncOperation> push =
            std::string(scene) == "Empty" ? MenuManager::Push<MenuEmpty>(LoadSceneMode::Additive)
                                          : MenuManager::Push<MenuBroken>(LoadSceneMode::Additive);
        ASSERT_NE(push, nullptr);
        // Waits on the operation itself, which has to finish even when the scene fails to load.
        for (int i = 0; i < 20 && !push->isDone(); ++i)
            h.Step();
        ASSERT_TRUE(push->isDone());
        EXPECT_FALSE(menus->IsLoading()) << "navigation stays usable";
        bool named = false;
        // The name is searched with its quotes, and one matching error among several is enough.
        for (const std::string& error : h.log().messages(engine::LogType::Error))
            named = named || error.find(std::string("\"") + scene + "\"") != std::string::npos;
        EXPECT_TRUE(named) << "an error names the scene";
        EXPECT_TRUE(menus->actives().empty());
    }
    // After two failed loads a normal push still opens its menu, alone in the stack.
    Open<MenuA>(LoadSceneMode::Additive);
    EXPECT_EQ(menus->actives().size(), 1u);
}

TEST_F(MenuStack, PoppingAnEmptyStackIsRefusedWithAnError)
{
    MenuManager::Pop();
    const std::vector<std::string> errors = h.log().messages(engine::LogType::Error);
    // Exactly one error, so the refusal is neither silent nor reported twice.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Pop with no open menu"), std::string::npos) << errors[0];
    Open<MenuA>(LoadSceneMode::Single);
    EXPECT_EQ(menus->actives().size(), 1u);
}

TEST_F(MenuStack, TheBackKeyReachesOnlyTheTopMenuWhoseDefaultPopsIt)
{
    engine::InputDriver input;
    input.KeyDown(engine::KeyCode::Escape);
    h.Step();
    input.KeyUp(engine::KeyCode::Escape);
    h.Step();
    // Unlike a direct Pop, the back key on an empty stack logs no error.
    EXPECT_TRUE(h.log().messages(engine::LogType::Error).empty()) << "no menu, nothing to pop";

    Open<MenuA>(LoadSceneMode::Single);
    Open<DataMenu>(LoadSceneMode::Additive);
    input.KeyDown(engine::KeyCode::Escape);
    h.Step();
    // Popped in the frame of the press, while the key is still down.
    EXPECT_EQ(menus->actives().size(), 1u) << "the data menu's default back key pops it";
    input.KeyUp(engine::KeyCode::Escape);
    h.Step();
    // The frame of the release must not count as a second press, or A would be popped too.
    EXPECT_EQ(menus->actives().size(), 1u) << "one press, one pop";
}

TEST_F(MenuStack, TheFrontSetsFrameRateVerticalSyncShadowsAndTheActiveScene)
{
    Open<MenuA>(LoadSceneMode::Single);
    MenuA& menu = *Find<MenuA>();
    // The stored settings are what the menu applies in rows where it does not override them.
    Vexmoor::Data::GameData::SetMaxFrameRate(60);
    Vexmoor::Data::GameData::SetEnableShadows(true);
    struct Case
    {
        bool release;
        bool overrideFrameRate;
        bool overrideShadows;
        int frameRate;
        int vSync; // -1: left as it was
        engine::ShadowQuality shadows;
    };
    // Rows one and two override the frame rate and get 30, rows three and four take the stored 60.
    // Only the release rows write a vertical sync count, 2 at 30 and 1 at 60. Shadows are All only
    // in row three, where the stored setting applies.
    const Case cases[] = {
        {false, true, true, 30, -1, engine::ShadowQuality::Disable},
        {true, true, true, 30, 2, engine::ShadowQuality::Disable},
        {true, false, false, 60, 1, engine::ShadowQuality::All},
        {false, false, true, 60, -1, engine::ShadowQuality::Disable},
    };
    int round = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << "release " << test.release << ", own frame rate " << test.overrideFrameRate);
        engine::Application::SetDebugBuild(!test.release);
        // A marker that no row expects, so an untouched count can be told from a written one.
        engine::QualitySettings::SetVSyncCount(7);
        menu.SetOverrideFrameRate(test.overrideFrameRate);
        menu.SetOverrideShadows(test.overrideShadows, false);
        // Another scene is made active first, so the check for "A" passes only if coming to the
        // front switches back. The counter gives each round's scene its own name.
        engine::SceneManager::SetActiveScene(
            engine::SceneManager::CreateScene("Elsewhere " + std::to_string(++round)));
        menu.ToTheFront();
        EXPECT_EQ(engine::Application::targetFrameRate(), test.frameRate);
        EXPECT_EQ(engine::QualitySettings::vSyncCount(), test.vSync < 0 ? 7 : test.vSync);
        EXPECT_EQ(engine::QualitySettings::shadows(), test.shadows);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "A");
    }
    // The build flag is static and outlasts the test; setting it here keeps the end state
    // independent of the last row.
    engine::Application::SetDebugBuild(true);
}

TEST_F(MenuStack, AParticleRendererSortsAboveTheCanvasFromItsAuthoredOrderAtEachFront)
{
    Open<MenuA>(LoadSceneMode::Single);
    auto* sparks = Find<engine::ParticleSystemRenderer>();
    ASSERT_NE(sparks, nullptr);
    // Canvas order 1, plus the authored 5, plus 1 gives 7.
    EXPECT_EQ(sparks->sortingOrder(), 1 + 5 + 1);
    // B takes 2 and its pop gives A 3, so the sparks go to 3 + 5 + 1 = 9. Adding to the previous 7
    // instead would give 11, and the error would grow each round.
    for (int round = 0; round < 3; ++round) {
        Open<MenuB>(LoadSceneMode::Additive);
        MenuManager::Pop();
        const int canvas = Find<MenuA>()->Canvas()->sortingOrder();
        EXPECT_EQ(sparks->sortingOrder(), canvas + 5 + 1) << "round " << round;
    }
}

TEST_F(MenuStack, MenuDataOfTheMenusTypeArrivesNoneGivesTheDefaultAndAnotherTypeIsAProgrammingError)
{
    TestData data;
    data.value = 3;
    // The extra parentheses keep the macro from splitting the call at the comma between the
    // template arguments.
    ASSERT_NE((MenuManager::Push<DataMenu, TestData>(data, LoadSceneMode::Single)), nullptr);
    Settle();
    EXPECT_EQ(Find<DataMenu>()->received, 3);
    Open<DataMenu>(LoadSceneMode::Single);
    // The replaced menu held 3, so -1 also shows that a new one was opened.
    EXPECT_EQ(Find<DataMenu>()->received, -1) << "no data opens with the default";

    DataMenu& menu = *Find<DataMenu>();
    const OtherData other;
    // The cast is needed because DataMenu's own Open, which takes TestData, hides the one that
    // takes a pointer to any menu data.
    EXPECT_THROW(static_cast<Vexmoor::IMenu&>(menu).Open(&other), engine::InvalidOperationException);
    // The push is accepted, as the wrong type shows only when the loaded menu is opened.
    ASSERT_NE((MenuManager::Push<DataMenu, OtherData>(OtherData(), LoadSceneMode::Single)), nullptr);
    Settle();
    EXPECT_FALSE(menus->IsLoading()) << "a menu that throws at its opening ends the load";
    // MenuA is already added for "A"; a new scene name does not make it acceptable.
    EXPECT_THROW(menus->AddMenu<MenuA>("A2"), engine::InvalidOperationException);
    // Here the type is new but the scene name is taken.
    EXPECT_THROW(menus->AddMenu<RecordedMenu>("A"), engine::InvalidOperationException);
}

} // namespace
