#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetReference.h"
#include "engine/core/Ref.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Routine.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/LoadingMenuData.h"

namespace Vexmoor {

class ProgressBar;
class SceneSettings;

// The loading screen (scene "Loading") that the level director pushes, replacing every open screen,
// to load a level scene. Each time it comes to the front it runs its request: the bar at 0; the comic,
// when the request has one, made, waited for until it completes (or is destroyed) and destroyed; the
// shader collections of m_preloadShaders loaded all at once and each warmed up as it arrives (a failed
// one is not, and does not stop the routine), the bar going from 0 to 0.3 over them; the scene loaded
// additively from 0.3 to 0.7 (unloaded first when it is loaded already), then, for an active request,
// waited for until it is the active scene; last, the request's completion. A scene that cannot load
// (no scene settings, a content error, a scene gone before it became active) ends the request with
// the request's failure and an error logged, instead of waiting for ever. It stays open under the HUD
// until the HUD pops it; the back key does nothing.
//
// Bar values are in steps of the bar (its Stepts, 1 in the scene: 0.3 reads 30 %).
class LoadingMenu : public Menu<LoadingMenuData>
{
public:
    static constexpr float SHADERS_END = 0.3f;
    static constexpr float SCENE_END = 0.7f;

    void Open(const LoadingMenuData& data) override;
    void ToTheFront() override;
    void OnBackPress() override {}

    // Warms up a shader collection that loaded.
    void OnLoadShaderCollection(engine::AsyncOperation& handle);

    // Starts the load of every asset of the list as a T, all at once, each completion reaching
    // `onComplete` (while this menu lives), then waits for them in turn from start to end of the bar.
    // The references are released once they have loaded (the assets stay cached).
    template <class T>
    engine::Routine LoadAssets(std::vector<engine::AssetReference>* assets, float start, float end,
                               void (LoadingMenu::*onComplete)(engine::AsyncOperation&))
    {
        std::vector<std::shared_ptr<engine::AsyncOperation>> loads;
        loads.reserve(assets->size());
        const engine::Ref<LoadingMenu> self(this);
        for (engine::AssetReference& asset : *assets) {
            if (!asset.RuntimeKeyIsValid()) continue;
            std::shared_ptr<engine::AssetLoadOperation> load = asset.template LoadAssetAsync<T>();
            if (load == nullptr) continue;
            load->OnCompleted.Add([self, onComplete](engine::AsyncOperation& done) {
                if (LoadingMenu* menu = self.get()) (menu->*onComplete)(done);
            });
            loads.push_back(std::move(load));
        }
        engine::Routine waits = LoadProgress(std::move(loads), start, end);
        co_await waits;
        for (engine::AssetReference& asset : *assets)
            asset.ReleaseAsset();
    }
    // Waits for `operation`, showing its progress between start and end of the bar (not set to end).
    engine::Routine LoadProgress(std::shared_ptr<engine::AsyncOperation> operation, float start, float end);
    // Waits for each operation in turn, the range split evenly among them.
    engine::Routine LoadProgress(std::vector<std::shared_ptr<engine::AsyncOperation>> operations, float start,
                                 float end);
    // Loads the scene in `mode` (unloaded first when loaded) and, with isActive, waits until it is the
    // active scene. A failure is kept in LoadError() (empty after a load that succeeded).
    engine::Routine LoadScene(SceneSettings* scene, bool isActive, engine::LoadSceneMode mode, float start,
                              float end);
    const std::string& LoadError() const { return m_loadError; }

    // The request being served; the bar.
    const LoadingMenuData& data() const { return m_data; }
    ProgressBar* bar() const { return m_bar.get(); }
    void SetProgressBar(ProgressBar* bar);
    std::vector<engine::AssetReference>& preloadShaders() { return m_preloadShaders; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Routine Loading(LoadingMenuData request);
    engine::Routine ShowComic(engine::Template* comic);
    void SetBar(float steps);

    std::vector<engine::AssetReference> m_preloadShaders;
    engine::Ref<ProgressBar> m_bar;
    LoadingMenuData m_data;
    std::string m_loadError;
};

} // namespace Vexmoor
