#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/AssetReference.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"

namespace engine {
class AsyncOperation;
class Camera;
class GameObject;
class Sprite;
} // namespace engine

namespace Vexmoor {

// How enemies of a scene choose their spawn points: any registered point, or (NewSystem) points in
// a ring around the player, unless the scene brings spawn points of its own.
enum class EnemySpawnerMode : std::int32_t
{
    Default = 0,
    NewSystem = 1,
};

// A loadable scene of a level: the scene file loaded by reference, its enemy-spawn mode and the
// settings of the cameras that view it.
class SceneSettings : public engine::ScriptableAsset
{
public:
    static constexpr int MAX_LEYERS = 32;

    // The near and far planes of the scene camera.
    struct Cliping
    {
        float near = 0.3f;
        float far = 1000.0f;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    // The scene camera's settings; the weapon camera takes fixed ones.
    struct CameraSettings
    {
        static const engine::Color DEFAULT_CLEAR_COLOR;

        engine::CameraClearFlags clearFlags = engine::CameraClearFlags::Skybox;
        engine::Color background = DEFAULT_CLEAR_COLOR;
        std::int32_t cullingMask = -1;
        float fieldOfView = 60.0f;
        Cliping cliping;
        // The cull distance of each layer; 0 is the far plane.
        std::array<float, MAX_LEYERS> layers{};

        // No physical properties, perspective, no occlusion culling, no HDR, no distance sort of
        // opaque objects, no depth texture; then these settings, depth 0.
        void ConfigSceneCamera(engine::Camera& camera) const;
        // The same first six, then depth only, depth 1, near 0.05, far 100, the weapon layer alone.
        void ConfigWeaponCamera(engine::Camera& camera) const;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    EnemySpawnerMode SpawnMode() const { return m_spawnMode; }
    const CameraSettings& Camera() const { return m_camera; }
    engine::Sprite* Icon() const { return m_icon.get(); }
    // The loaded scene; invalid while the scene is not loaded.
    engine::Scene Instance() const { return m_instance; }
    // Records the loaded scene (the load through this asset does it when it completes).
    void SetInstance(engine::Scene scene) { m_instance = scene; }
    const engine::AssetReference& SceneReference() const { return m_sceneReference; }
    // Names the scene file to load (for scene settings made in code).
    void SetSceneReference(std::string path) { m_sceneReference.SetPath(std::move(path)); }
    void SetSpawnMode(EnemySpawnerMode mode) { m_spawnMode = mode; }

    // Loads the scene through its reference (priority 100) with the mode and activation flag; when
    // the reference already holds a valid load, that one is acquired once more and reused. Once the
    // load has succeeded, the scene instance is kept and becomes the active scene (at once for a
    // finished load). Answers the load operation.
    std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(bool activeInLoad, engine::LoadSceneMode mode);
    // Unloads through the reference; answers the unload operation.
    std::shared_ptr<engine::AsyncOperation> UnloadScene();
    // The reference holds a valid load / and its scene is the active scene / not that.
    bool IsLoad() const;
    bool IsActive() const;
    bool IsInactive() const { return !IsActive(); }
    // Integrates a scene loaded without activation.
    void ActivateAsync();
    // Moves the object into the loaded scene; nothing when the scene is not loaded.
    void MoveGameObject(engine::GameObject* object) const;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void OnLoad(engine::AsyncOperation& operation);

    engine::AssetReference m_sceneReference;
    EnemySpawnerMode m_spawnMode = EnemySpawnerMode::Default;
    CameraSettings m_camera;
    engine::Ref<engine::Sprite> m_icon;
    engine::Scene m_instance;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::EnemySpawnerMode>
{
    static constexpr EnumEntry entries[] = {{"Default", 0}, {"NewSystem", 1}};
};
