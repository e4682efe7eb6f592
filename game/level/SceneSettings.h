#pragma once

#include <array>
#include <cstdint>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace Vexmoor {

// A loadable scene of a level. Only what the enemy code and the player read are declared here: the
// loaded scene instance (set by whoever loads the scene), the move of an object into it, and the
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

    const CameraSettings& Camera() const { return m_camera; }

    // The loaded scene; invalid while the scene is not loaded.
    engine::Scene Instance() const { return m_instance; }
    // Records the loaded scene (the scene loader does it when the load completes).
    void SetInstance(engine::Scene scene) { m_instance = scene; }

    // Moves the object into the loaded scene; nothing when the scene is not loaded.
    void MoveGameObject(engine::GameObject* object) const;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    CameraSettings m_camera;
    engine::Scene m_instance;
};

} // namespace Vexmoor
