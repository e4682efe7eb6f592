/*
 * Counts the holders of content loads and lets an AssetReference start, reuse and give up one load
 * at a time. The reference asks ContentSystem for an operation and shares it; ContentSystem later
 * reports back through Succeed or Fail and, for scenes, MarkIntegrated. When Release takes the
 * last holder away, OnReleased lets a scene operation ask for the unload of its scene.
 */
#include "engine/content/AssetReference.h"

#include "engine/content/ContentSystem.h"
#include "engine/core/Log.h"

namespace engine {

void ContentOperation::Release()
{
    // Extra releases are ignored, so Release cannot take the count below zero or run OnReleased
    // again for the same drop.
    if (m_holders <= 0) return;
    if (--m_holders == 0) OnReleased();
}

void ContentOperation::Succeed()
{
    m_status = Status::Succeeded;
    m_error.clear();
}

void ContentOperation::Fail(std::string error)
{
    m_status = Status::Failed;
    m_error = std::move(error);
}

SceneLoadOperation::SceneLoadOperation(std::string name, LoadSceneMode mode, bool completeWhenBuilt)
    : m_name(std::move(name)), m_mode(mode), m_completeWhenBuilt(completeWhenBuilt)
{
}

std::shared_ptr<AsyncOperation> SceneLoadOperation::ActivateAsync()
{
    if (!m_activation) m_activation = std::make_shared<AsyncOperation>();
    SetAllowSceneActivation(true);
    // Covers a call made after the integration, when MarkIntegrated has already run and would not
    // complete this new operation.
    if (m_integrated) m_activation->Complete();
    return m_activation;
}

void SceneLoadOperation::MarkIntegrated()
{
    m_integrated = true;
    if (m_activation) m_activation->Complete();
}

void SceneLoadOperation::OnReleased()
{
    if (m_unloadOnRelease && m_integrated && m_scene.isLoaded())
        ContentSystem::Current().UnloadSceneAsync(m_scene);
}

std::shared_ptr<AssetLoadOperation> AssetReference::LoadAssetAs(const std::type_info& type, Accepts accepts)
{
    if (IsValid()) {
        Debug::LogError("AssetReference '" + m_path +
                        "' already holds a valid operation: reuse its OperationHandle() or release it first");
        // Null when the held operation is a scene load.
        return std::dynamic_pointer_cast<AssetLoadOperation>(m_operation);
    }
    std::shared_ptr<AssetLoadOperation> operation =
        ContentSystem::Current().LoadAssetAsync(m_path, type, accepts);
    m_operation = operation;
    return operation;
}

std::shared_ptr<SceneLoadOperation> AssetReference::LoadSceneAsync(LoadSceneMode mode, bool activateOnLoad,
                                                                   int priority)
{
    if (IsValid()) {
        Debug::LogError("AssetReference '" + m_path +
                        "' already holds a valid operation: reuse its OperationHandle() or release it first");
        return std::dynamic_pointer_cast<SceneLoadOperation>(m_operation);
    }
    // With activation off, the last argument makes the operation complete as soon as the scene is
    // built.
    std::shared_ptr<SceneLoadOperation> operation =
        ContentSystem::Current().LoadScenePathAsync(m_path, mode, activateOnLoad, priority, !activateOnLoad);
    operation->SetUnloadOnRelease(true);
    m_operation = operation;
    return operation;
}

std::shared_ptr<AsyncOperation> AssetReference::UnLoadScene()
{
    auto operation = std::dynamic_pointer_cast<SceneLoadOperation>(m_operation);
    if (!IsValid() || operation == nullptr) {
        Debug::LogError("AssetReference '" + m_path + "' holds no loaded scene to unload");
        return nullptr;
    }
    std::shared_ptr<AsyncOperation> unload;
    if (operation->scene().isLoaded()) unload = ContentSystem::Current().UnloadSceneAsync(operation->scene());
    // Cleared before Release, or dropping the last holder would ask for the same unload a second
    // time.
    operation->SetUnloadOnRelease(false);
    operation->Release();
    m_operation.reset();
    return unload;
}

void AssetReference::ReleaseAsset()
{
    if (m_operation) m_operation->Release();
    m_operation.reset();
}

ScriptableAsset* AssetReference::Asset() const
{
    auto operation = std::dynamic_pointer_cast<AssetLoadOperation>(m_operation);
    // A released operation gives null even if someone still keeps the pointer to it.
    return operation != nullptr && operation->IsValid() ? operation->asset() : nullptr;
}

} // namespace engine
