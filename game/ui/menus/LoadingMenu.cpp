/*
 * Serves a loading request as a chain of coroutines: Loading awaits the comic, the shader
 * collections and the scene in turn, and each loading stage moves the bar within its own share.
 * Open only stores the request; the work starts in ToTheFront. Failures of the comic or the
 * shaders do not stop the chain, while a scene failure travels through m_loadError, which Loading
 * reads once LoadScene has ended, to choose between the request's two callbacks.
 */
#include "game/ui/menus/LoadingMenu.h"

#include <utility>

#include "engine/content/ShaderVariantCollection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Log.h"
#include "game/level/SceneSettings.h"
#include "game/ui/menus/Comic.h"
#include "game/ui/menus/ProgressBar.h"

namespace Vexmoor {

void LoadingMenu::Open(const LoadingMenuData& data)
{
    m_data = data;
}

void LoadingMenu::ToTheFront()
{
    BaseMenu::ToTheFront();
    // Loading takes the request by value, so a later Open that replaces m_data does not alter a
    // routine already under way.
    StartRoutine(Loading(m_data));
}

void LoadingMenu::SetProgressBar(ProgressBar* bar)
{
    m_bar = bar;
}

void LoadingMenu::SetBar(float steps)
{
    if (ProgressBar* bar = m_bar.get()) bar->SetProgress(steps);
}

void LoadingMenu::OnLoadShaderCollection(engine::AsyncOperation& handle)
{
    auto* load = dynamic_cast<engine::AssetLoadOperation*>(&handle);
    if (load == nullptr || !load->succeeded()) return;
    if (auto* collection = load->Result<engine::ShaderVariantCollection>()) collection->WarmUp();
}

engine::Routine LoadingMenu::Loading(LoadingMenuData request)
{
    SetBar(0.0f);
    if (engine::Template* comic = request.comic.get()) {
        engine::Routine shown = ShowComic(comic);
        co_await shown;
    }
    engine::Routine shaders = LoadAssets<engine::ShaderVariantCollection>(
        &m_preloadShaders, 0.0f, SHADERS_END, &LoadingMenu::OnLoadShaderCollection);
    co_await shaders;
    engine::Routine scene = LoadScene(request.loadScene.get(), request.isActive,
                                      engine::LoadSceneMode::Additive, SHADERS_END, SCENE_END);
    co_await scene;
    // LoadScene clears the text when it starts, so anything found here comes from this load and
    // not from an earlier request.
    if (!m_loadError.empty()) {
        Log::Error("LoadingMenu: ", m_loadError);
        if (request.failed) request.failed(m_loadError);
        co_return;
    }
    if (request.completed) request.completed();
}

// Each early return ends just this routine. Loading then carries on with the shaders, so a broken
// comic costs the player the comic and not the level.
engine::Routine LoadingMenu::ShowComic(engine::Template* comic)
{
    engine::GameObject* object = nullptr;
    try {
        object = engine::Instantiate(*comic);
    } catch (const std::exception& error) {
        Log::Error("LoadingMenu: the comic ", comic->assetPath(), " cannot be made: ", error.what());
        co_return;
    }
    if (object == nullptr) co_return;
    // The comic object may be destroyed while the wait below is suspended. The reference then
    // gives null, where the raw pointer would dangle and be destroyed a second time.
    engine::Ref<engine::GameObject> made(object);
    Comic* shown = object->GetComponent<Comic>();
    if (shown == nullptr) {
        Log::Error("LoadingMenu: the comic ", comic->assetPath(), " has no Comic on its root");
    } else {
        WaitForComic wait(shown);
        co_await wait;
    }
    if (engine::GameObject* left = made.get()) engine::Destroy(left);
}

engine::Routine LoadingMenu::LoadProgress(std::shared_ptr<engine::AsyncOperation> operation, float start,
                                          float end)
{
    if (operation == nullptr) co_return;
    while (!operation->isDone()) {
        // Maps progress into the given share of the bar: from 0.3 to 0.7, a progress of 0.5 shows
        // 0.5. An operation that is already done skips the loop, taking no frame and leaving the
        // bar alone.
        SetBar(start + (end - start) * operation->progress());
        co_await engine::NextFrame();
    }
}

engine::Routine LoadingMenu::LoadProgress(std::vector<std::shared_ptr<engine::AsyncOperation>> operations,
                                          float start, float end)
{
    if (operations.empty()) co_return;
    // Three operations over 0 to 0.3 get 0.1 each, so the second runs from 0.1 to 0.2. The empty
    // check above also keeps this from dividing by zero.
    const float delta = (end - start) / static_cast<float>(operations.size());
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const float from = start + delta * static_cast<float>(i);
        engine::Routine one = LoadProgress(operations[i], from, from + delta);
        co_await one;
    }
}

engine::Routine LoadingMenu::LoadScene(SceneSettings* scene, bool isActive, engine::LoadSceneMode mode,
                                       float start, float end)
{
    m_loadError.clear();
    if (scene == nullptr) {
        m_loadError = "the request names no scene to load";
        co_return;
    }
    // Held across the waits below, during which the settings object could go away; the last loop
    // tests it before each use.
    const engine::Ref<SceneSettings> settings(scene);
    if (scene->IsLoad()) {
        std::shared_ptr<engine::AsyncOperation> unload = scene->UnloadScene();
        if (unload) co_await unload;
    }
    std::shared_ptr<engine::AsyncOperation> load = settings->LoadSceneAsync(isActive, mode);
    if (load == nullptr) {
        m_loadError = "the scene " + settings->name() + " (" + settings->SceneReference().path() +
                      ") did not start loading";
        co_return;
    }
    engine::Routine progress = LoadProgress(load, start, end);
    co_await progress;
    const auto* content = dynamic_cast<const engine::ContentOperation*>(load.get());
    // Only a ContentOperation can report a failure here; an operation of another type counts as
    // loaded once it is done.
    if (content != nullptr && !content->succeeded()) {
        m_loadError = "the scene " + settings->name() + " (" + settings->SceneReference().path() +
                      ") did not load: " + content->error();
        // The reference lets the failed load go, so that a later request starts a new one.
        if (SceneSettings* failed = settings.get()) failed->UnloadScene();
        co_return;
    }
    if (!isActive) co_return;
    // A finished load does not yet mean an active scene, so this looks again on each frame. IsLoad
    // is tested before Instance, so the instance is asked only while the scene counts as loaded.
    while (settings && settings->IsInactive()) {
        if (!settings->IsLoad() || !settings->Instance().isLoaded()) {
            m_loadError = "the scene " + settings->name() + " was unloaded before it became the active scene";
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void LoadingMenu::VisitFields(engine::FieldVisitor& visitor)
{
    BaseMenu::VisitFields(visitor);
    engine::Field(visitor, "m_preloadShaders", m_preloadShaders);
    engine::Field(visitor, "m_bar", m_bar);
}

} // namespace Vexmoor
