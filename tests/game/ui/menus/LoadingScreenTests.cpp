/*
 * Runs the loading screen and checks the order in which a request is worked off: first the comic,
 * if there is one, then the shader collections, then the scene, and at the end a call to completed
 * or failed. A test names its collections with Preload, opens a request and steps frames until one
 * of the callbacks has run. Meanwhile a recorder notes the bar in each frame, so that its whole
 * rise can be checked afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadingTestSupport.h"
#include "engine/content/ShaderVariantCollection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/SceneSettings.h"
#include "game/ui/menus/Comic.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/ProgressBar.h"

namespace {

using Vexmoor::LoadingMenu;
using Vexmoor::LoadingMenuData;

// A loading screen made in code, as its scene holds it: a canvas group, the bar (one step) and the
// collections to preload; and what its request did.
class LoadingScreen : public menutest::LoadingContentTest
{
protected:
    void SetUp() override
    {
        LoadingContentTest::SetUp();
        engine::GameObject* object = engine::GameObject::CreateWithRect("Loading");
        object->AddComponent<engine::CanvasGroup>();
        bar = object->AddComponent<Vexmoor::ProgressBar>();
        menu = object->AddComponent<LoadingMenu>();
        // The recorder is a separate script and reaches the fixture only through this pointer, so
        // it has to be set before the first frame.
        object->AddComponent<Recorder>()->screen = this;
        // No scene file links the bar to the menu here, so it is handed over by hand.
        menu->SetProgressBar(bar);
    }

    // Records the bar as the frame ends.
    class Recorder final : public Vexmoor::Script
    {
    public:
        LoadingScreen* screen = nullptr;

    protected:
        void OnLateFrame() override { screen->shown.push_back(screen->bar->Progress()); }
    };

    // Has to be called before the request is opened. The paths are worked through in the order
    // given.
    void Preload(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            menu->preloadShaders().emplace_back(path);
    }
    // Opens the screen with a request for the scene (as the stack does) and runs until the request
    // completes or fails (at most 200 frames).
    void Load(const char* scenePath, engine::Template* comic = nullptr)
    {
        LoadingMenuData request;
        request.loadScene = assets().Load<Vexmoor::SceneSettings>(scenePath);
        request.isActive = true;
        request.comic = comic;
        // Both callbacks hold the fixture and nothing local to Load, so they may still run after
        // it has returned, as happens when a comic holds the request up for longer than the loop
        // below.
        request.completed = [this] { ++completed; };
        request.failed = [this](const std::string& reason) { failures.push_back(reason); };
        // Open is called through the interface, which takes the request by its address.
        static_cast<Vexmoor::IMenu*>(menu)->Open(&request);
        menu->ToTheFront();
        // The results of an earlier call count here too: a second Load in the same test would take
        // no step unless `completed` was set back to 0 first.
        for (int i = 0; i < 200 && completed == 0 && failures.empty(); ++i)
            h.Step();
    }
    engine::ShaderVariantCollection* Collection(const char* path)
    {
        return assets().Load<engine::ShaderVariantCollection>(path);
    }

    Vexmoor::ProgressBar* bar = nullptr;
    LoadingMenu* menu = nullptr;
    std::vector<float> shown;
    int completed = 0;
    std::vector<std::string> failures;
};

TEST_F(LoadingScreen, TheBarRisesOverTheCollectionsToATenthEachThenOverTheSceneAndTheRequestCompletes)
{
    Preload({"shaders/A.asset.json", "shaders/B.asset.json", "shaders/C.asset.json"});
    Load("settings/Yard.asset.json");
    ASSERT_EQ(completed, 1);
    EXPECT_TRUE(failures.empty());
    for (const char* path : {"shaders/A.asset.json", "shaders/B.asset.json", "shaders/C.asset.json"})
        EXPECT_TRUE(Collection(path)->isWarmedUp()) << path;
    const Vexmoor::SceneSettings* yard = assets().Load<Vexmoor::SceneSettings>("settings/Yard.asset.json");
    EXPECT_TRUE(yard->IsActive()) << "the request waits until its scene is the active one";

    // Each collection moves the bar within its tenth, the scene within 0.3 to 0.7, never backwards.
    bool inFirst = false, inSecond = false, inThird = false, inScene = false;
    // The small tolerance allows for rounding in the sums that make up the bar's value.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float value = shown[i];
        if (i > 0) {
            EXPECT_GE(value, shown[i - 1] - 1e-6f) << "frame " << i;
        }
        EXPECT_LE(value, LoadingMenu::SCENE_END + 1e-6f);
        // The bounds are strict on purpose. A bar that jumped from 0 to 0.1 to 0.2 would touch
        // only the edges; a value such as 0.05 proves that it moved within the tenth.
        inFirst = inFirst || (value > 0.0f && value < 0.1f);
        inSecond = inSecond || (value > 0.1f && value < 0.2f);
        inThird = inThird || (value > 0.2f && value < 0.3f);
        inScene = inScene || (value > 0.3f && value < 0.7f);
    }
    EXPECT_TRUE(inFirst && inSecond && inThird)
        << "a tenth for each collection: " << testing::PrintToString(shown);
    EXPECT_TRUE(inScene);
}

TEST_F(LoadingScreen, ACollectionThatFailsToLoadIsNotWarmedAndTheLoadGoesOn)
{
    // The path that fails comes first, so a load that stopped there would leave A cold and never
    // complete.
    Preload({"shaders/Not A Collection.asset.json", "shaders/A.asset.json"});
    Load("settings/Yard.asset.json");
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Collection("shaders/A.asset.json")->isWarmedUp());
}

TEST_F(LoadingScreen, ASceneThatIsLoadedAlreadyIsUnloadedAndLoadedAgain)
{
    Load("settings/Yard.asset.json");
    ASSERT_EQ(completed, 1);
    // A scene value is a handle and not the scene itself, so it can still be asked after the
    // unload. It then reports that it is not loaded, and the new copy has another handle.
    const engine::Scene first = engine::SceneManager::GetSceneByName("Yard");
    ASSERT_TRUE(first.isLoaded());
    completed = 0;
    Load("settings/Yard.asset.json");
    ASSERT_EQ(completed, 1);
    EXPECT_FALSE(first.isLoaded()) << "the first copy is gone";
    const engine::Scene second = engine::SceneManager::GetSceneByName("Yard");
    EXPECT_TRUE(second.isLoaded());
    EXPECT_NE(second.handle(), first.handle());
}

TEST_F(LoadingScreen, ASceneThatCannotLoadFailsTheRequestNamingItInsteadOfWaitingForEver)
{
    Load("settings/Missing.asset.json");
    EXPECT_EQ(completed, 0);
    ASSERT_EQ(failures.size(), 1u) << "the request ends";
    // The reason has to name the scene's own file, not the settings file that the request was made
    // with.
    EXPECT_NE(failures[0].find("scenes/Missing.scene.json"), std::string::npos) << failures[0];
    bool logged = false;
    // Other errors may be logged as well, so one that names the scene is enough.
    for (const std::string& error : h.log().messages(engine::LogType::Error))
        logged = logged || error.find("scenes/Missing.scene.json") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(assets().Load<Vexmoor::SceneSettings>("settings/Missing.asset.json")->IsLoad())
        << "the failed load is let go";
}

TEST_F(LoadingScreen, NothingLoadsBeforeTheComicCompletesAndItsObjectGoesFirst)
{
    Preload({"shaders/A.asset.json"});
    auto* comic = assets().Load<engine::Template>("templates/Comic.template.json");
    LoadingMenuData request;
    request.loadScene = assets().Load<Vexmoor::SceneSettings>("settings/Yard.asset.json");
    request.isActive = true;
    request.comic = comic;
    request.completed = [this] { ++completed; };
    // Opened by hand instead of with Load, which would step up to 200 frames: this test has to
    // look at the screen while the comic is still up.
    static_cast<Vexmoor::IMenu*>(menu)->Open(&request);
    menu->ToTheFront();
    h.Steps(30);
    Vexmoor::Comic* shown = engine::FindObjectOfType<Vexmoor::Comic>();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(Collection("shaders/A.asset.json")->isWarmedUp()) << "nothing loads while the comic plays";
    EXPECT_EQ(bar->Progress(), 0.0f);

    shown->OnSkip();
    // The wait for the comic has to end and its object has to be destroyed within these two
    // frames.
    h.Steps(2);
    EXPECT_EQ(engine::FindObjectOfType<Vexmoor::Comic>(), nullptr) << "the comic is destroyed once complete";
    for (int i = 0; i < 200 && completed == 0; ++i)
        h.Step();
    EXPECT_EQ(completed, 1);
}

TEST_F(LoadingScreen, AComicDestroyedBeforeItCompletesEndsItsWait)
{
    // Nobody skips the comic, so Load uses up its 200 frames and returns with neither callback
    // run.
    Load("settings/Yard.asset.json", assets().Load<engine::Template>("templates/Comic.template.json"));
    ASSERT_EQ(completed, 0);
    Vexmoor::Comic* shown = engine::FindObjectOfType<Vexmoor::Comic>();
    ASSERT_NE(shown, nullptr);
    // The comic goes without ever having completed, so its completion cannot be what releases the
    // request; the wait has to end because its object is gone.
    engine::Destroy(shown->gameObject());
    for (int i = 0; i < 200 && completed == 0; ++i)
        h.Step();
    EXPECT_EQ(completed, 1) << "the load goes on without the comic";
}

} // namespace
