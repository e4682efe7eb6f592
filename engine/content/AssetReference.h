#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace engine {

// A load started by the content module (an asset or a scene by reference). It is valid while
// someone holds it: it starts with one holder, Acquire adds one, Release removes one; at zero it
// becomes invalid, and a scene it loaded by reference is unloaded.
class ContentOperation : public AsyncOperation
{
public:
    enum class Status
    {
        InProgress,
        Succeeded,
        Failed,
    };

    Status status() const { return m_status; }
    bool succeeded() const { return m_status == Status::Succeeded; }
    // Why the load failed (a content error's message), or empty.
    const std::string& error() const { return m_error; }

    bool IsValid() const { return m_holders > 0; }
    int holderCount() const { return m_holders; }
    void Acquire() { ++m_holders; }
    void Release();

    // For the content module.
    void Succeed();
    void Fail(std::string error);

protected:
    virtual void OnReleased() {}

private:
    Status m_status = Status::InProgress;
    std::string m_error;
    int m_holders = 1;
};

// Loading one asset; completes with the asset, or fails with the content error.
class AssetLoadOperation final : public ContentOperation
{
public:
    explicit AssetLoadOperation(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    ScriptableAsset* asset() const { return m_asset.get(); }
    template <class T> T* Result() const { return dynamic_cast<T*>(m_asset.get()); }
    void SetAsset(ScriptableAsset* asset) { m_asset = asset; }

private:
    std::string m_path;
    Ref<ScriptableAsset> m_asset;
};

// Loading one scene. Progress runs to 0.9 while the scene's objects are built; the scene is then
// integrated (hooks, scene-loaded event) at a scene-loading step once activation is allowed.
// A load made through an AssetReference with activateOnLoad off completes at 0.9 instead, with
// its scene built but not yet integrated: ActivateAsync integrates it.
class SceneLoadOperation final : public ContentOperation
{
public:
    SceneLoadOperation(std::string name, LoadSceneMode mode, bool completeWhenBuilt);

    const std::string& sceneName() const { return m_name; }
    LoadSceneMode mode() const { return m_mode; }
    // The loaded scene (valid once built; loaded once integrated).
    Scene scene() const { return m_scene; }
    bool isIntegrated() const { return m_integrated; }
    // Allows the integration and returns an operation that completes with it.
    std::shared_ptr<AsyncOperation> ActivateAsync();

    // For the content module.
    bool completesWhenBuilt() const { return m_completeWhenBuilt; }
    void SetScene(Scene scene) { m_scene = scene; }
    void MarkIntegrated();
    void SetUnloadOnRelease(bool unload) { m_unloadOnRelease = unload; }

protected:
    void OnReleased() override;

private:
    std::string m_name;
    LoadSceneMode m_mode;
    bool m_completeWhenBuilt;
    bool m_integrated = false;
    bool m_unloadOnRelease = false;
    Scene m_scene;
    std::shared_ptr<AsyncOperation> m_activation;
};

// A reference to an asset or a scene by content path, loaded asynchronously on request and
// released again. Authored as {"path": "scenes/levels/Yard.scene.json"}.
// A reference holds at most one operation: loading through a reference that already holds a valid
// one is an error (logged) and returns the one it holds, which the caller may Acquire and reuse.
class AssetReference
{
public:
    AssetReference() = default;
    explicit AssetReference(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }
    bool RuntimeKeyIsValid() const { return !m_path.empty(); }

    // Loads the asset; the operation completes at a scene-loading step (a shader collection takes a
    // few, with progress). With T, an asset of another type fails the load.
    std::shared_ptr<AssetLoadOperation> LoadAssetAsync()
    {
        return LoadAssetAs(typeid(ScriptableAsset), nullptr);
    }
    template <class T> std::shared_ptr<AssetLoadOperation> LoadAssetAsync()
    {
        static_assert(std::is_base_of_v<ScriptableAsset, T>);
        return LoadAssetAs(typeid(T),
                           [](ScriptableAsset* asset) { return dynamic_cast<T*>(asset) != nullptr; });
    }
    // Loads the scene file at the path (its name is the file name without extensions).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(LoadSceneMode mode = LoadSceneMode::Single,
                                                       bool activateOnLoad = true, int priority = 100);
    // Unloads the scene this reference loaded and releases its operation.
    std::shared_ptr<AsyncOperation> UnLoadScene();
    // Releases the operation this reference holds (an asset stays cached by the AssetDatabase).
    void ReleaseAsset();

    // True while the reference holds a valid operation.
    bool IsValid() const { return m_operation != nullptr && m_operation->IsValid(); }
    const std::shared_ptr<ContentOperation>& OperationHandle() const { return m_operation; }
    // The loaded asset, or null.
    ScriptableAsset* Asset() const;

    void VisitFields(FieldVisitor& visitor) { Field(visitor, "path", m_path); }

private:
    using Accepts = bool (*)(ScriptableAsset*);
    std::shared_ptr<AssetLoadOperation> LoadAssetAs(const std::type_info& type, Accepts accepts);

    std::string m_path;
    std::shared_ptr<ContentOperation> m_operation;
};

} // namespace engine
