#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetReference.h"
#include "engine/content/ProjectSettings.h"
#include "engine/runtime/Subsystem.h"
#include "engine/scene/Scene.h"

namespace engine {

class HierarchyBuilder;
class Runtime;
class TypeRegistry;
class World;

// Registers the content module's types (the shader-collection asset, the methods scene-bound
// events call on game objects and components). Idempotent.
void RegisterContentTypes(TypeRegistry& registry);

// The content of the Runtime: the project settings (applied to the Runtime when read), the
// AssetDatabase, and the scene loader behind SceneManager.
//
// A scene file (`*.scene.json`) is {"objects": [object or template instance descriptions]} (see
// HierarchyBuilder). Scenes load by name from the project's scene list, or by path through an
// AssetReference. A load builds the scene's objects inactive in a scene that is not yet loaded,
// then integrates it at the frame's scene-loading step: a single load first unloads every scene
// but the one of the objects kept by DontDestroyOnLoad (their deactivation and destruction hooks
// run, then the scene-unloaded events), then the new objects get their creation and activation
// hooks (depth-first in file order), then the scene-loaded event is raised, then the operation
// completes; their start hooks run at the next start pass. A scene that fails to build leaves no
// object and no scene behind.
//
// LoadScene builds inside the call (a ContentException escapes for a broken scene) and integrates
// inside the call too when it is called outside the frame loop (boot, tests, tools); called during
// a frame it integrates at that frame's scene-loading step, or the next frame's when that step has
// passed. LoadSceneAsync does one piece of work per scene-loading step (reading the file, building
// up to objectsPerStep() top-level objects, reading the fields); a failed asynchronous load logs the
// content error and completes failed. Loads are served in order of priority, then of request; a load
// waiting for activation holds back the loads after it.
class ContentSystem final : public Subsystem, public ISceneLoader
{
public:
    explicit ContentSystem(Runtime& runtime);
    ~ContentSystem() override;

    // The content system of the current Runtime (made on first use, which reads project.json).
    static ContentSystem& Current();

    const ProjectSettings& project() const { return m_project; }
    AssetDatabase& assets() { return m_assets; }
    // Reads content from another folder from now on (assets, project settings, scenes).
    void SetContentRoot(std::filesystem::path root);
    // Reads project.json again and applies it. A broken file is a ContentException; the settings in
    // use do not change then. A content folder without project.json keeps the defaults.
    void ReloadProject();

    // Top-level objects an asynchronous scene load builds per scene-loading step (default 500).
    int objectsPerStep() const { return m_objectsPerStep; }
    void SetObjectsPerStep(int count) { m_objectsPerStep = count < 1 ? 1 : count; }

    // ISceneLoader (through SceneManager). A name that is not in the scene list is a ContentException.
    void LoadScene(std::string_view name, LoadSceneMode mode) override;
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) override;
    // Null (and an error logged) for a scene that is not loaded, or the last loaded scene.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene) override;

    // A scene file by content path (AssetReference). With completeWhenBuilt the operation completes
    // once the scene is built, and integrates when its activation is allowed.
    std::shared_ptr<SceneLoadOperation> LoadScenePathAsync(std::string_view path, LoadSceneMode mode,
                                                           bool activateOnLoad, int priority,
                                                           bool completeWhenBuilt);
    // Builds the scene file at a content path as a load builds it (its objects, the templates they
    // instance and their fields, references resolved) and drops it again: nothing is integrated, no
    // hook runs, no scene event is raised and no object or scene stays. Throws the ContentException
    // that a load of the file would meet. For content checks.
    void CheckScenePath(std::string_view path);
    // An asset by content path; `accepts` (may be null) checks its type.
    std::shared_ptr<AssetLoadOperation> LoadAssetAsync(std::string_view path, const std::type_info& type,
                                                       bool (*accepts)(ScriptableAsset*));

    // Loads still running (scenes and assets).
    std::size_t pendingCount() const { return m_scenes.size() + m_assetLoads.size() + m_unloads.size(); }

    void OnFrameStart() override;
    void OnSceneLoading() override;
    void OnEndOfFrame() override;
    void OnShutdown() override;

private:
    struct SceneJob;
    struct AssetJob;
    struct UnloadJob
    {
        std::shared_ptr<AsyncOperation> operation;
        Scene scene;
    };

    std::unique_ptr<SceneJob> MakeJob(std::string name, std::string path, int buildIndex, LoadSceneMode mode,
                                      std::shared_ptr<SceneLoadOperation> operation);
    // One piece of work; true when the job is built (ready to integrate).
    bool Advance(SceneJob& job);
    void BuildAll(SceneJob& job);
    void Integrate(SceneJob& job);
    void FailJob(SceneJob& job, const std::exception& error);
    void DropStaging(SceneJob& job);
    void UpdateProgress(SceneJob& job);
    bool AdvanceAsset(AssetJob& job);
    const SceneListEntry& FindListed(std::string_view name) const;
    bool IsStaging(int sceneHandle) const;

    Runtime& m_runtime;
    World& m_world;
    AssetDatabase& m_assets;
    ProjectSettings m_project;
    int m_objectsPerStep = 500;
    bool m_inFrame = false;
    std::deque<std::unique_ptr<SceneJob>> m_scenes;
    std::vector<std::unique_ptr<AssetJob>> m_assetLoads;
    std::vector<UnloadJob> m_unloads;
};

} // namespace engine
