/*
 * Checks how scenes and assets are loaded, activated and unloaded, by name, by path and by
 * reference. The fixture writes two small scenes and hooks the scene events into Calls(), the log
 * that probes also write their hooks to, so one joined string shows the order of hooks and events
 * together. A load made outside a frame is finished when the call returns, while asynchronous work
 * moves forward with h.Step(). The later tests cover template overrides, loads that fail and must
 * leave nothing behind, and operations shared through an AssetReference.
 */
#include "ContentTestSupport.h"

#include "engine/content/ShaderVariantCollection.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"

using contenttest::Aim;
using contenttest::Calls;
using contenttest::ContentTest;
using contenttest::Probe;
using engine::AsyncOperation;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;

namespace {

// Loads a scene from its frame hook, once.
class Loader : public engine::Behaviour
{
public:
    // Name of the scene to load; empty means there is nothing left to do.
    std::string scene;
    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Behaviour::VisitFields(visitor);
        engine::Field(visitor, "scene", scene);
    }
    void OnFrame() override
    {
        if (scene.empty()) return;
        // The field is emptied before the load is requested, so the hook does nothing on later
        // frames even though its object survives the load.
        std::string name = std::exchange(scene, {});
        SceneManager::LoadScene(name);
        // Counting probes straight after the call shows whether the load has already happened;
        // inside a frame the count is still 0.
        Calls().Add("loader: " + std::to_string(engine::FindObjectsOfType<Probe>().size()) +
                    " probes after the call");
    }
};

// Waits for an operation in a routine.
class Waiter : public engine::Behaviour
{
public:
    void Wait(std::shared_ptr<AsyncOperation> operation) { StartRoutine(WaitFor(std::move(operation))); }

private:
    // Taken by value on purpose: the coroutine keeps its own copy, so the operation stays alive
    // while the routine is suspended.
    engine::Routine WaitFor(std::shared_ptr<AsyncOperation> operation)
    {
        // Suspends here until the operation completes; the log entry marks the frame in which the
        // routine goes on.
        co_await operation;
        Calls().Add("routine resumed");
    }
};

class Scenes : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        engine::TypeRegistry::Global().RegisterComponent<Loader>();
        // Keeper and A are roots and B is a child of A, so the expected logs can show both file
        // order and parent before child.
        Write("scenes/Main.scene.json", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "Probe", "fields": {"label": "keeper"}}]},
            {"name": "A", "components": [{"type": "Probe", "fields": {"label": "a"}}],
             "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"label": "b"}}]}]}
        ]})");
        Write("scenes/Menu.scene.json", R"({"objects": [
            {"name": "M", "components": [{"type": "Probe", "fields": {"label": "m"}}]}
        ]})");
        // Writing the events to the same log as the probes' hooks lets a test see, for example,
        // that loaded(Main) comes after the last Activate.
        SceneManager::sceneLoaded().Add(
            [](Scene scene, LoadSceneMode) { Calls().Add("loaded(" + scene.name() + ")"); });
        SceneManager::sceneUnloaded().Add([](Scene scene) { Calls().Add("unloaded(" + scene.name() + ")"); });
    }

    // Keeps the first match and returns null if there is none, which is how the tests check that
    // an object is gone or not yet visible.
    static GameObject* Find(const std::string& name)
    {
        GameObject* found = nullptr;
        h_world().ForEachGameObject(true, [&](GameObject& object) {
            if (found == nullptr && object.name() == name) found = &object;
        });
        return found;
    }
    // Static because Find is static and cannot reach the fixture's harness.
    static engine::World& h_world() { return engine::World::Current(); }
};

TEST_F(Scenes, ALoadCreatesAndActivatesInFileOrderThenRaisesSceneLoadedThenStarts)
{
    SceneManager::LoadScene("Main");
    // The scene in use is unloaded first. Then the objects are created and activated one at a
    // time, the parent before its child, and the event follows the last of them.
    EXPECT_EQ(Calls().Joined(),
              "unloaded(Untitled) keeper.Create keeper.Activate a.Create a.Activate b.Create "
              "b.Activate loaded(Main)");
    Calls().Clear();
    // Start hooks wait for the next frame, so code that handles sceneLoaded runs before them.
    h.Step();
    EXPECT_EQ(Calls().Joined(), "keeper.Start a.Start b.Start");
    Scene main = SceneManager::GetActiveScene();
    EXPECT_EQ(main.name(), "Main");
    EXPECT_EQ(main.buildIndex(), 0);
    EXPECT_EQ(main.path(), "scenes/Main.scene.json");
    // Counts only the top-level objects Keeper and A; B hangs below A.
    EXPECT_EQ(main.rootCount(), 2);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, ASingleLoadKeepsTheSurvivorsAndDestroysTheRestWithTheirHooksFirst)
{
    SceneManager::LoadScene("Main");
    // Takes Keeper out of the reach of the single load that follows, so no keeper entry may appear
    // in its log.
    engine::DontDestroyOnLoad(Find("Keeper"));
    h.Step();
    Calls().Clear();

    SceneManager::LoadScene("Menu");
    // The whole tree is deactivated before any part of it is destroyed, and the old scene is gone
    // before the new one creates its first object.
    EXPECT_EQ(Calls().Joined(),
              "a.Deactivate b.Deactivate a.Destroyed b.Destroyed unloaded(Main) m.Create m.Activate "
              "loaded(Menu)");
    Calls().Clear();
    h.Step();
    EXPECT_EQ(Calls().Joined(), "m.Start");
    EXPECT_NE(Find("Keeper"), nullptr);
    EXPECT_EQ(Find("A"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, LoadSceneDuringAFrameIntegratesAtThatFramesSceneLoadingStep)
{
    GameObject* driver = GameObject::Create("driver");
    // A single load would otherwise destroy the driver together with the scene it was created in.
    engine::DontDestroyOnLoad(driver);
    driver->AddComponent<Loader>()->scene = "Menu";
    // One frame covers both the request and the load: the hook still sees 0 probes, and Menu is
    // integrated later in the same frame. There is no m.Start yet.
    h.Step();
    EXPECT_EQ(Calls().Joined(),
              "loader: 0 probes after the call unloaded(Untitled) m.Create m.Activate loaded(Menu)");
    EXPECT_NE(Find("M"), nullptr);
}

TEST_F(Scenes, AsyncLoadReportsProgressAndWaitsForActivation)
{
    // With one object handled per step, the progress after each frame can be predicted.
    content().SetObjectsPerStep(1);
    SceneManager::LoadScene("Menu");
    GameObject* waiter = GameObject::Create("waiter");
    // Lets the Start hook of Menu's probe run now, so that it does not end up in the log checked
    // below.
    h.Step();
    Calls().Clear();

    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync("Main", LoadSceneMode::Additive);
    // Has to be set before the first step, or the load would activate the scene as soon as it is
    // built.
    operation->SetAllowSceneActivation(false);
    operation->OnCompleted.Add([](AsyncOperation&) { Calls().Add("completed"); });
    waiter->AddComponent<Waiter>()->Wait(operation);

    std::vector<float> progress;
    // Four pieces of work share the range up to 0.9, so each adds 0.9 / 4 = 0.225. The two extra
    // frames show that the value then holds instead of creeping on.
    for (int frame = 0; frame < 6; ++frame) {
        h.Step();
        progress.push_back(operation->progress());
    }
    // Reading, two top-level objects, the fields: then it holds at 0.9.
    const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
    for (std::size_t i = 0; i < progress.size(); ++i)
        EXPECT_NEAR(progress[i], expected[i], 1e-6f) << "frame " << i;
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(Find("Keeper"), nullptr) << "a scene still loading is not visible";
    // No hook has run so far: the objects are built without being created in the eyes of their
    // components.
    EXPECT_TRUE(Calls().entries().empty());

    operation->SetAllowSceneActivation(true);
    // Activation takes one step. The hooks run in file order, then the scene event, and the
    // operation's own completion comes last.
    h.Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(Calls().Joined(),
              "keeper.Create keeper.Activate a.Create a.Activate b.Create b.Activate loaded(Main) "
              "completed");
    Calls().Clear();
    h.Step();
    // The waiting routine resumes in the frame after the completion, behind the Start hooks of the
    // new objects.
    EXPECT_EQ(Calls().Joined(), "keeper.Start a.Start b.Start routine resumed");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu") << "an additive load leaves the active scene";
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(Scenes, AsyncUnloadDestroysTheScenesObjectsAndRaisesSceneUnloaded)
{
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Main", LoadSceneMode::Additive);
    // Runs the pending Start hooks before the log is cleared.
    h.Step();
    Calls().Clear();
    std::shared_ptr<AsyncOperation> operation =
        SceneManager::UnloadSceneAsync(SceneManager::GetSceneByName("Main"));
    ASSERT_NE(operation, nullptr);
    h.Step();
    EXPECT_TRUE(operation->isDone());
    // The roots are taken one after another: Keeper is deactivated and destroyed before A's tree
    // is touched. Within that tree both objects are deactivated first.
    EXPECT_EQ(Calls().Joined(),
              "keeper.Deactivate keeper.Destroyed a.Deactivate b.Deactivate a.Destroyed b.Destroyed "
              "unloaded(Main)");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // Menu is now the only scene, so the request is refused with a null operation and one logged
    // error.
    EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetSceneByName("Menu")), nullptr)
        << "the last loaded scene stays";
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 1u);
}

TEST_F(Scenes, TemplateInstancesWithOverridesInAScene)
{
    // Ids 1 to 4 belong to the template. The gun's Aim refers to the root's Probe by id 1, and an
    // instance has to translate that to its own probe.
    Write("templates/rig.template.json", R"({
        "name": "Rig", "components": [{"type": "Probe", "id": 1, "fields": {"label": "rig", "value": 1}}],
        "children": [{"id": 2, "name": "Gun", "components": [{"type": "Aim", "id": 3, "fields": {"target": {"ref": 1}}}]},
                     {"id": 4, "name": "Light", "active": false}]
    })");
    // The overrides address parts by their template ids. Both instances contain an object with id
    // 1, so Watcher names the instance as well: id 1 inside instance 10.
    Write("scenes/Main.scene.json", R"({"objects": [
        {"template": "templates/rig.template.json", "id": 10, "name": "Boss",
         "transform": {"localPosition": [4, 0, 0]},
         "overrides": [{"target": 1, "fields": {"value": 5}},
                       {"target": 4, "active": true, "name": "Lamp"},
                       {"target": 3, "enabled": false}]},
        {"template": "templates/rig.template.json"},
        {"name": "Watcher", "components": [{"type": "Aim", "fields": {"target": {"ref": 1, "instance": 10}}}]}
    ]})");
    SceneManager::LoadScene("Main");

    GameObject* boss = Find("Boss");
    ASSERT_NE(boss, nullptr);
    auto* probe = boss->GetComponent<Probe>();
    EXPECT_EQ(probe->value, 5);
    EXPECT_EQ(probe->label, "rig") << "fields that are not overridden keep the template's values";
    EXPECT_EQ(boss->transform()->localPosition(), engine::Vector3(4, 0, 0));
    // The template has this child as an inactive "Light"; finding it as "Lamp" and active shows
    // that both overrides were applied.
    EXPECT_TRUE(boss->transform()->Find("Lamp")->gameObject()->activeSelf());
    Aim* gunAim = boss->transform()->Find("Gun")->gameObject()->GetComponent<Aim>();
    EXPECT_FALSE(gunAim->enabled());
    EXPECT_EQ(gunAim->target.get(), probe) << "references inside an instance point into it";

    // The first instance was renamed to Boss, so this name can only match the second.
    GameObject* plain = Find("Rig");
    ASSERT_NE(plain, nullptr) << "an instance without a name takes the template's";
    EXPECT_EQ(plain->GetComponent<Probe>()->value, 1);
    // The second instance must not share references with the first: its gun aims at another probe
    // than the boss's.
    EXPECT_NE(plain->transform()->Find("Gun")->gameObject()->GetComponent<Aim>()->target.get(), probe);
    EXPECT_EQ(Find("Watcher")->GetComponent<Aim>()->target.get(), probe);
}

TEST_F(Scenes, AFailedLoadLeavesNoObjectsAndNoScene)
{
    SceneManager::LoadScene("Menu");
    // The first object is valid and the second is not, so a load that builds in file order has
    // something to take back when it fails.
    Write("scenes/Broken.scene.json", R"({"objects": [
        {"name": "Fine", "components": [{"type": "Probe"}]},
        {"name": "Bad", "components": [{"type": "Probe", "fields": {"value": "many"}}]}
    ]})");
    h.Step();
    // Baseline taken after Menu has settled; both failed loads must bring the count back to
    // exactly this.
    std::size_t objects = h.world().objectCount();
    Calls().Clear();
    EXPECT_EQ(ErrorOf([] { SceneManager::LoadScene("Broken"); }),
              "scenes/Broken.scene.json: objects[1].components[0].fields.value: expected an integer, found a "
              "string");
    EXPECT_EQ(h.world().objectCount(), objects);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(Find("M"), nullptr) << "the scenes already loaded stay";

    // The status and the error text belong to the derived operation, while LoadSceneAsync returns
    // the base type.
    auto operation =
        std::static_pointer_cast<engine::SceneLoadOperation>(SceneManager::LoadSceneAsync("Broken"));
    // An asynchronous load does not throw to its caller. It ends as done with the status Failed,
    // carries the same message as the direct load, and logs one exception.
    h.Steps(4);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->status(), engine::ContentOperation::Status::Failed);
    EXPECT_EQ(operation->error(), "scenes/Broken.scene.json: objects[1].components[0].fields.value: expected "
                                  "an integer, found a string");
    EXPECT_EQ(h.world().objectCount(), objects);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 1u);
    EXPECT_TRUE(Calls().entries().empty()) << "no hook and no scene event for a failed load";
}

TEST_F(Scenes, ACheckOfASceneFileBuildsItAndLeavesNothingBehind)
{
    SceneManager::LoadScene("Menu");
    h.Step();
    Write("templates/Gate.template.json", R"({"name": "Gate", "components": [{"type": "Probe"}]})");
    Write("scenes/levels/Yard.scene.json", R"({"objects": [
        {"name": "Post", "components": [{"type": "Probe", "fields": {"label": "post"}}]},
        {"template": "templates/Gate.template.json"}
    ]})");
    const std::size_t objects = h.world().objectCount();
    int loaded = 0;
    // A separate counter besides the fixture's handler, so the scene event is checked apart from
    // the log.
    SceneManager::sceneLoaded().Add([&loaded](Scene, LoadSceneMode) { ++loaded; });
    Calls().Clear();
    content().CheckScenePath("scenes/levels/Yard.scene.json");
    // The extra frame would bring out anything the check had left for later, such as a pending
    // Start hook or a scene waiting for activation.
    h.Step();
    EXPECT_EQ(h.world().objectCount(), objects);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(Calls().entries().empty()) << Calls().Joined();

    // A broken file throws the load's error, naming the file and the field, and leaves nothing either.
    Write("scenes/levels/Yard.scene.json", R"({"objects": [
        {"name": "Post", "components": [{"type": "Probe"}]},
        {"name": "Bad", "components": [{"type": "Probe", "fields": {"value": "many"}}]}
    ]})");
    // The object before the faulty one has been read by the time the error is found, so this also
    // checks the clean-up after a partial build.
    EXPECT_EQ(ErrorOf([&] { content().CheckScenePath("scenes/levels/Yard.scene.json"); }),
              "scenes/levels/Yard.scene.json: objects[1].components[0].fields.value: expected an integer, "
              "found a string");
    EXPECT_EQ(h.world().objectCount(), objects);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_TRUE(Calls().entries().empty()) << Calls().Joined();
}

TEST_F(Scenes, SceneErrorsNameTheFileAndTheField)
{
    struct Case
    {
        const char* text; // null: no file
        const char* message;
    };
    // Messages ending in "(looked for " are beginnings only, since the path that follows depends
    // on where the test's folder lies.
    const Case cases[] = {
        {nullptr, "scenes/Broken.scene.json: missing file (looked for "},
        {R"({"objects": [], "lights": []})",
         "scenes/Broken.scene.json: lights: unknown key (a scene file has objects)"},
        {R"({"objects": [{"components": [{"type": "AllKinds", "fields": {"mood": "Sad"}}]}]})",
         "scenes/Broken.scene.json: objects[0].components[0].fields.mood: unknown value 'Sad' for Mood "
         "(expected one "
         "of Calm, Angry, Asleep)"},
        {R"({"objects": [{"template": "templates/none.template.json"}]})",
         "scenes/Broken.scene.json: objects[0].template: cannot load the template: "
         "templates/none.template.json: "
         "missing file (looked for "},
        {R"({"objects": [{"components": [{"type": "Aim", "fields": {"target": {"ref": 1, "instance": 3}}}]}]})",
         "scenes/Broken.scene.json: objects[0].components[0].fields.target: dangling reference: no object "
         "with id 1 "
         "in instance 3 in this file"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        // Removes what the previous round wrote, so that a case without text really finds no file.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove(m_root / "scenes/Broken.scene.json");
        if (test.text != nullptr) Write("scenes/Broken.scene.json", test.text);
        std::string message = ErrorOf([] { SceneManager::LoadScene("Broken"); });
        // Compares as many characters as the expected text has; on failure the complete message is
        // printed.
        EXPECT_EQ(message.substr(0, std::string(test.message).size()), test.message) << message;
    }
    // A name that is not in the scene list fails before a scene file is looked for, so the error
    // names project.json.
    EXPECT_EQ(ErrorOf([] { SceneManager::LoadScene("Nowhere"); }),
              "project.json: scenes: no scene named 'Nowhere' in the scene list");
}

// ---- scenes and assets by reference ---------------------------------------------------------------

TEST_F(Scenes, ASceneByReferenceIsActivatedSeparatelyAndItsValidOperationIsReused)
{
    SceneManager::LoadScene("Menu");
    Write("scenes/levels/Yard.scene.json",
          R"({"objects": [{"name": "Gate", "components": [{"type": "Probe"}]}]})");
    engine::AssetReference reference("scenes/levels/Yard.scene.json");
    h.Step();
    Calls().Clear();

    // The false asks for the scene to be built but not activated, which is left to ActivateAsync
    // further down.
    std::shared_ptr<engine::SceneLoadOperation> operation =
        reference.LoadSceneAsync(LoadSceneMode::Additive, false);
    h.Steps(3);
    // Done means built in this case: the operation has succeeded although its scene is not loaded
    // and its objects cannot be found.
    EXPECT_TRUE(operation->isDone()) << "built, waiting for activation";
    EXPECT_TRUE(operation->succeeded());
    EXPECT_FALSE(operation->scene().isLoaded());
    EXPECT_EQ(Find("Gate"), nullptr);

    // Reuse: the reference still holds a valid operation.
    ASSERT_TRUE(reference.IsValid());
    std::shared_ptr<engine::ContentOperation> held = reference.OperationHandle();
    EXPECT_EQ(held, operation);
    // Adds a second holder beside the reference, so the operation outlives the reference's
    // release.
    held->Acquire();
    EXPECT_EQ(held->holderCount(), 2);

    std::shared_ptr<AsyncOperation> activation = operation->ActivateAsync();
    // Asking for activation changes nothing until the next step, where the hooks and the event
    // run.
    EXPECT_FALSE(activation->isDone());
    h.Step();
    EXPECT_TRUE(activation->isDone());
    EXPECT_TRUE(operation->scene().isLoaded());
    EXPECT_EQ(operation->scene().name(), "Yard");
    EXPECT_EQ(Calls().Joined(), "Gate.Create Gate.Activate loaded(Yard)");
    SceneManager::SetActiveScene(operation->scene());

    // Released by both holders: the operation turns invalid and its scene is unloaded.
    reference.ReleaseAsset();
    // The reference has let go, but the operation stays valid until the second holder releases it
    // as well.
    EXPECT_FALSE(reference.IsValid());
    EXPECT_TRUE(operation->IsValid());
    operation->Release();
    EXPECT_FALSE(operation->IsValid());
    // The unload happens in a frame after the last release. Yard was made the active scene above,
    // so this also shows the role passing back to Menu.
    h.Step();
    EXPECT_EQ(Find("Gate"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");

    // A new load through the reference starts afresh; UnLoadScene unloads and releases.
    std::shared_ptr<engine::SceneLoadOperation> again = reference.LoadSceneAsync(LoadSceneMode::Additive);
    // The old operation is no longer valid, so the reference has to make a new one instead of
    // returning it.
    EXPECT_NE(again, operation);
    h.Steps(3);
    EXPECT_TRUE(again->isDone());
    EXPECT_NE(Find("Gate"), nullptr);
    // Gives up the reference's hold along with the unload, so no ReleaseAsset is needed
    // afterwards.
    std::shared_ptr<AsyncOperation> unload = reference.UnLoadScene();
    ASSERT_NE(unload, nullptr);
    h.Step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(reference.IsValid());
    EXPECT_EQ(Find("Gate"), nullptr);
}

TEST_F(Scenes, LoadingThroughAReferenceThatHoldsAValidOperationReturnsThatOne)
{
    Write("settings/Gun.asset.json", R"({"type": "TestSettings"})");
    engine::AssetReference reference("settings/Gun.asset.json");
    auto first = reference.LoadAssetAsync<contenttest::TestSettings>();
    // The second request gets the operation already held, before it has finished, and logs one
    // error because the reference was in use.
    EXPECT_EQ(reference.LoadAssetAsync<contenttest::TestSettings>(), first);
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 1u);
    h.Step();
    EXPECT_TRUE(first->succeeded());
    EXPECT_EQ(reference.Asset(), assets().Find("settings/Gun.asset.json"));
    // The asset's name is its file name without the .asset.json ending.
    EXPECT_EQ(first->Result<contenttest::TestSettings>()->name(), "Gun");
}

TEST_F(Scenes, AssetLoadsFailWithTheContentError)
{
    Write("settings/Other.asset.json", R"({"type": "OtherSettings"})");
    engine::AssetReference missing("settings/Missing.asset.json");
    engine::AssetReference other("settings/Other.asset.json");
    auto missingLoad = missing.LoadAssetAsync();
    auto otherLoad = other.LoadAssetAsync<contenttest::TestSettings>();
    // Even a load that is bound to fail reports it in a later frame, never inside the call.
    EXPECT_FALSE(missingLoad->isDone());
    h.Step();
    EXPECT_TRUE(missingLoad->isDone());
    EXPECT_EQ(missingLoad->status(), engine::ContentOperation::Status::Failed);
    // rfind with position 0 returns 0 only if the message begins with this text; the rest of it
    // contains a path that varies.
    EXPECT_EQ(missingLoad->error().rfind("settings/Missing.asset.json: missing file", 0), 0u);
    EXPECT_EQ(otherLoad->error(),
              "settings/Other.asset.json: wrong type: the asset is a OtherSettings, not a TestSettings");
    EXPECT_EQ(missing.Asset(), nullptr);
}

TEST_F(Scenes, AShaderCollectionPreloadsWithProgress)
{
    std::string variants;
    // Builds twenty quoted names, "Standard/V0" to "Standard/V19", with a comma before each one
    // but the first.
    for (int i = 0; i < 20; ++i)
        variants += (i > 0 ? ", \"" : "\"") + std::string("Standard/V") + std::to_string(i) + "\"";
    Write("settings/shaders/Level.asset.json",
          R"({"type": "ShaderVariantCollection", "fields": {"variants": [)" + variants + "]}}");
    engine::AssetReference reference("settings/shaders/Level.asset.json");
    auto operation = reference.LoadAssetAsync<engine::ShaderVariantCollection>();
    bool warmed = false;
    // Runs when the operation completes, inside the last step of the loop below. The callback
    // receives the base type, so it is cast back to reach the result, which is read only after a
    // success.
    operation->OnCompleted.Add([&](AsyncOperation& done) {
        auto& load = static_cast<engine::AssetLoadOperation&>(done);
        if (load.succeeded()) {
            load.Result<engine::ShaderVariantCollection>()->WarmUp();
            warmed = true;
        }
    });
    std::vector<float> progress;
    while (!operation->isDone()) {
        h.Step();
        progress.push_back(operation->progress());
    }
    // The first frame leaves the progress at 0; after that it grows as if eight of the twenty
    // variants were handled per frame: 8 / 20 = 0.4, 16 / 20 = 0.8, and the last four complete it.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.4f, 0.8f, 1.0f}));
    EXPECT_TRUE(warmed);
    EXPECT_TRUE(operation->Result<engine::ShaderVariantCollection>()->isWarmedUp());
}

} // namespace
