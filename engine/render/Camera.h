#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// A view into the scene. Headless: nothing is drawn, but the projection, the conversions between
// world, viewport and screen, and the frustum that decides renderer visibility are all real.
//
// Conventions: the camera looks along its transform's forward axis (+z) with its up axis up; scale
// is ignored. Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right of
// the camera's rect; screen coordinates are pixels of the Screen (engine/runtime/Application.h).
// The z of a viewport or screen point is the distance in front of the camera along its forward axis.
class Camera : public Behaviour
{
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr bool DISALLOW_MULTIPLE = true;

    Camera();
    ~Camera() override;

    // The first active and enabled camera tagged "MainCamera", in activation order; null when none.
    static Camera* main();
    // Every active and enabled camera, in activation order.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    // Vertical field of view in degrees, kept within [0.00001, 179].
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
    float farClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance) { m_farClipPlane = distance; }
    // Width over height: the pixel rect's unless set explicitly (ResetAspect goes back to it).
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { m_aspectOverride = 0.0f; }
    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    // Half the vertical size of the view volume in orthographic mode.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }

    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    const Color& backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
    // Draw order among cameras (lower first).
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    // Layers this camera sees (bit n for layer n; -1 is every layer).
    std::int32_t cullingMask() const { return m_cullingMask; }
    void SetCullingMask(std::int32_t mask) { m_cullingMask = mask; }
    // Per-layer distances beyond which renderers of that layer are culled; 0 uses the far plane.
    const std::array<float, LAYER_COUNT>& layerCullDistances() const { return m_layerCullDistances; }
    // Takes exactly 32 values, else ArgumentException (nothing changes).
    void SetLayerCullDistances(std::span<const float> distances);

    bool usePhysicalProperties() const { return m_usePhysicalProperties; }
    void SetUsePhysicalProperties(bool use) { m_usePhysicalProperties = use; }
    bool useOcclusionCulling() const { return m_useOcclusionCulling; }
    void SetUseOcclusionCulling(bool use) { m_useOcclusionCulling = use; }
    bool allowHDR() const { return m_allowHDR; }
    void SetAllowHDR(bool allow) { m_allowHDR = allow; }
    OpaqueSortMode opaqueSortMode() const { return m_opaqueSortMode; }
    void SetOpaqueSortMode(OpaqueSortMode mode) { m_opaqueSortMode = mode; }
    DepthTextureMode depthTextureMode() const { return m_depthTextureMode; }
    void SetDepthTextureMode(DepthTextureMode mode) { m_depthTextureMode = mode; }

    // The normalised viewport rect within the screen (default the whole screen).
    const Rect& rect() const { return m_rect; }
    void SetRect(const Rect& rect) { m_rect = rect; }
    // The rect in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Camera space is right-handed and looks down -z (the clip convention of Matrix4x4::Perspective).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    // z is the distance in front of the camera: at z 0 a perspective camera gives its own position.
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    // Rays start on the near plane and go through the point (along the forward axis when orthographic).
    // The z of the point is ignored.
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

    // The six planes of the view volume (left, right, bottom, top, near, far), normals pointing inwards.
    std::array<Plane, 6> frustumPlanes() const;
    // Whether a world box would be drawn by this camera: inside the frustum, on a layer of the culling
    // mask and within the layer's cull distance (measured to the box's centre).
    bool CanSee(const Bounds& bounds, int layer) const { return CanSee(bounds, layer, frustumPlanes()); }
    // The same with planes from frustumPlanes(), for testing many boxes against one view.
    bool CanSee(const Bounds& bounds, int layer, const std::array<Plane, 6>& planes) const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    float m_aspectOverride = 0.0f; // 0: from the pixel rect
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor = Color(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    float m_depth = 0.0f;
    std::int32_t m_cullingMask = -1;
    std::array<float, LAYER_COUNT> m_layerCullDistances{};
    bool m_usePhysicalProperties = false;
    bool m_useOcclusionCulling = true;
    bool m_allowHDR = true;
    OpaqueSortMode m_opaqueSortMode = OpaqueSortMode::Default;
    DepthTextureMode m_depthTextureMode = DepthTextureMode::None;
    Rect m_rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    bool m_registered = false;
};

} // namespace engine
