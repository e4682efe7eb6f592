/*
 * Loads and unloads one scene through an asset reference and sets up the two cameras that view it.
 * LoadSceneAsync starts or reuses an operation, and OnLoad takes the scene from it into
 * m_instance, on which IsActive and MoveGameObject rely. ActivateAsync finishes a load made
 * without activation. The camera methods do not depend on loading: both apply a common base, then
 * their own values.
 */
#include "game/level/SceneSettings.h"

#include <span>

#include "engine/render/Camera.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

namespace Vexmoor {

namespace {
constexpr int LOAD_PRIORITY = 100;
constexpr float WEAPON_NEAR_PLANE = 0.05f;
constexpr float WEAPON_FAR_PLANE = 100.0f;
// The weapon layer (10) alone.
constexpr std::int32_t WEAPON_CULLING_MASK = 1024;

void ConfigCommon(engine::Camera& camera)
{
    camera.SetUsePhysicalProperties(false);
    camera.SetOrthographic(false);
    camera.SetUseOcclusionCulling(false);
    camera.SetAllowHDR(false);
    camera.SetOpaqueSortMode(engine::OpaqueSortMode::NoDistanceSort);
    camera.SetDepthTextureMode(engine::DepthTextureMode::None);
}
} // namespace

const engine::Color SceneSettings::CameraSettings::DEFAULT_CLEAR_COLOR =
    engine::Color(engine::Color32(49, 77, 121, 0));

void SceneSettings::Cliping::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "near", near);
    engine::Field(visitor, "far", far);
}

void SceneSettings::CameraSettings::ConfigSceneCamera(engine::Camera& camera) const
{
    ConfigCommon(camera);
    camera.SetClearFlags(clearFlags);
    camera.SetDepth(0.0f);
    camera.SetBackgroundColor(background);
    camera.SetCullingMask(cullingMask);
    camera.SetFieldOfView(fieldOfView);
    camera.SetFarClipPlane(cliping.far);
    camera.SetNearClipPlane(cliping.near);
    // One distance per layer, matched by index: entry 10 is for layer 10.
    camera.SetLayerCullDistances(std::span<const float>(layers));
}

void SceneSettings::CameraSettings::ConfigWeaponCamera(engine::Camera& camera) const
{
    ConfigCommon(camera);
    // Clearing depth alone keeps the scene's picture and lets the weapon be drawn over it, even
    // where a wall is nearer. That needs the scene camera, at depth 0, to render before this one
    // at depth 1. The field of view is not set here, so the camera keeps its own.
    camera.SetClearFlags(engine::CameraClearFlags::Depth);
    camera.SetDepth(1.0f);
    camera.SetNearClipPlane(WEAPON_NEAR_PLANE);
    camera.SetFarClipPlane(WEAPON_FAR_PLANE);
    camera.SetCullingMask(WEAPON_CULLING_MASK);
}

void SceneSettings::CameraSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "clearFlags", clearFlags);
    engine::Field(visitor, "background", background);
    engine::Field(visitor, "cullingMask", cullingMask);
    engine::Field(visitor, "fieldOfView", fieldOfView);
    engine::Field(visitor, "cliping", cliping);
    engine::Field(visitor, "layers", layers);
}

std::shared_ptr<engine::AsyncOperation> SceneSettings::LoadSceneAsync(bool activeInLoad,
                                                                      engine::LoadSceneMode mode)
{
    // A held load is reused as it is, so mode and activeInLoad have no effect on this path.
    if (IsLoad()) {
        const std::shared_ptr<engine::ContentOperation>& held = m_sceneReference.OperationHandle();
        held->Acquire();
        // A finished load is recorded at once, as its completion has already happened; a pending
        // one calls OnLoad when it completes.
        if (held->isDone())
            OnLoad(*held);
        else
            held->OnCompleted.Add(this, &SceneSettings::OnLoad);
        return held;
    }
    std::shared_ptr<engine::SceneLoadOperation> operation =
        m_sceneReference.LoadSceneAsync(mode, activeInLoad, LOAD_PRIORITY);
    // Without an operation there is nothing to wait for: m_instance stays as it was and the caller
    // must cope with null.
    if (operation == nullptr) return nullptr;
    if (operation->isDone())
        OnLoad(*operation);
    else
        operation->OnCompleted.Add(this, &SceneSettings::OnLoad);
    return operation;
}

void SceneSettings::OnLoad(engine::AsyncOperation& operation)
{
    auto* load = dynamic_cast<engine::SceneLoadOperation*>(&operation);
    // A failed load leaves m_instance unchanged.
    if (load == nullptr || !load->succeeded()) return;
    m_instance = load->scene();
    // A scene that is not yet integrated is recorded but not made active.
    if (m_instance.isLoaded()) engine::SceneManager::SetActiveScene(m_instance);
}

std::shared_ptr<engine::AsyncOperation> SceneSettings::UnloadScene()
{
    // m_instance is not cleared here, so its users must check isLoaded() first, as IsActive and
    // MoveGameObject do.
    return m_sceneReference.UnLoadScene();
}

bool SceneSettings::IsLoad() const
{
    // True can also mean a load still under way; IsActive adds the checks on the scene itself.
    return m_sceneReference.RuntimeKeyIsValid() && m_sceneReference.IsValid();
}

bool SceneSettings::IsActive() const
{
    return IsLoad() && m_instance.isLoaded() && engine::SceneManager::GetActiveScene() == m_instance;
}

void SceneSettings::ActivateAsync()
{
    auto* load = dynamic_cast<engine::SceneLoadOperation*>(m_sceneReference.OperationHandle().get());
    // With no operation the cast gives null and nothing happens; a scene already integrated is not
    // activated a second time.
    if (load != nullptr && load->scene().IsValid() && !load->isIntegrated()) load->ActivateAsync();
}

void SceneSettings::MoveGameObject(engine::GameObject* object) const
{
    if (object == nullptr || !m_instance.isLoaded()) return;
    engine::SceneManager::MoveGameObjectToScene(object, m_instance);
}

void SceneSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "m_sceneReference", m_sceneReference);
    engine::Field(visitor, "m_spawnMode", m_spawnMode);
    engine::Field(visitor, "m_camera", m_camera);
    engine::Field(visitor, "icon", m_icon);
}

} // namespace Vexmoor
