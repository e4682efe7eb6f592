/*
 * Turns the camera's settings and its transform into matrices, point conversions, rays and
 * visibility tests, computed anew at each call. Conversions between world and screen go through
 * viewport coordinates, which run from 0 to 1 across the camera's rectangle with z as the depth in
 * front of it. The screen versions only add the step to or from pixels. Activation registers the
 * camera with the render system, which main and allCameras ask in turn.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// allCameras returns this by reference when there is no render system, so it has to outlive the
// call.
const std::vector<Camera*> NO_CAMERAS;

// The w part is divided by the same length as the normal, which keeps the plane where it was and
// makes its distances true lengths: (0, 0, 2, 6) becomes the normal (0, 0, 1) with distance 3. A
// row without a normal gives a default plane.
Plane PlaneFromRow(const Vector4& row)
{
    Plane plane;
    Vector3 normal(row.x, row.y, row.z);
    float length = normal.magnitude();
    if (length <= 0.0f) return plane;
    plane.normal = normal / length;
    plane.distance = row.w / length;
    return plane;
}
} // namespace

Camera::Camera() = default;
Camera::~Camera() = default;

Camera* Camera::main()
{
    RenderSystem* system = RenderSystem::TryCurrent();
    return system != nullptr ? system->mainCamera() : nullptr;
}

const std::vector<Camera*>& Camera::allCameras()
{
    RenderSystem* system = RenderSystem::TryCurrent();
    return system != nullptr ? system->cameras() : NO_CAMERAS;
}

void Camera::SetFieldOfView(float degrees)
{
    // At 180 degrees the tangent of the half angle has no finite value, and at 0 the view has no
    // height.
    m_fieldOfView = Mathf::Clamp(degrees, 0.00001f, 179.0f);
}

float Camera::aspect() const
{
    if (m_aspectOverride > 0.0f) return m_aspectOverride;
    Rect pixels = pixelRect();
    // A rectangle without height, such as that of a zero-sized screen, counts as square instead of
    // dividing by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetAspect(float aspect)
{
    // Negated so that NaN is refused too. Zero must not get in, since aspect() takes it as no
    // override.
    if (!(aspect > 0.0f))
        throw ArgumentOutOfRangeException("Camera '" + name() + "': aspect " + std::to_string(aspect) +
                                          " is not positive");
    m_aspectOverride = aspect;
}

void Camera::SetLayerCullDistances(std::span<const float> distances)
{
    // The target has a fixed size, so a longer span would be copied past its end.
    if (distances.size() != LAYER_COUNT)
        throw ArgumentException("Camera '" + name() + "': layer cull distances need " +
                                std::to_string(LAYER_COUNT) + " values, got " +
                                std::to_string(distances.size()));
    std::copy(distances.begin(), distances.end(), m_layerCullDistances.begin());
}

Rect Camera::pixelRect() const
{
    float width = static_cast<float>(Screen::width());
    float height = static_cast<float>(Screen::height());
    // The rectangle is held in fractions of the screen: a width of 0.5 on a screen 1920 wide gives
    // 960 pixels.
    return Rect(m_rect.x * width, m_rect.y * height, m_rect.width * width, m_rect.height * height);
}

int Camera::pixelWidth() const
{
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const
{
    return static_cast<int>(std::lround(pixelRect().height));
}

Matrix4x4 Camera::cameraToWorldMatrix() const
{
    // The transform's scale is left out, so a scaled parent does not distort the view. The z flip
    // is needed because camera space looks along -z while the transform's forward is +z.
    const Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()) *
           Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f));
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    // Inverts cameraToWorldMatrix by undoing its steps in reverse order: move, rotate back, then
    // flip z, which is its own inverse. A change to one of the two must be made in the other.
    const Transform* t = transform();
    Matrix4x4 worldToLocal =
        Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) * Matrix4x4::Translate(-t->position());
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * worldToLocal;
}

Matrix4x4 Camera::projectionMatrix() const
{
    if (m_orthographic) {
        // The orthographic size is half the visible height: 5 at an aspect of 2 shows an area 20
        // wide and 10 high.
        float halfHeight = m_orthographicSize;
        float halfWidth = halfHeight * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, m_nearClipPlane,
                                m_farClipPlane);
    }
    return Matrix4x4::Perspective(m_fieldOfView, aspect(), m_nearClipPlane, m_farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const
{
    Vector3 cameraSpace = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector4 clip = projectionMatrix() * Vector4(cameraSpace.x, cameraSpace.y, cameraSpace.z, 1.0f);
    // In perspective, w is 0 for a point level with the camera; the tiny divisor avoids dividing
    // by zero.
    float w = clip.w != 0.0f ? clip.w : 1e-20f;
    // Maps -1..1 to 0..1 and turns z into a depth that is positive in front. Behind a perspective
    // camera w is negative and mirrors x and y, so check the sign of z before using them.
    return Vector3((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -cameraSpace.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const
{
    // z is the depth along the view direction, not the distance to the point. With a field of view
    // of 90 degrees and a depth of 10, the half height is 10 * tan(45°) = 10, so viewport y = 1
    // lies 10 units above the axis. At depth 0 every perspective point falls on the camera itself.
    float distance = position.z;
    float halfHeight =
        m_orthographic ? m_orthographicSize : distance * std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfWidth = halfHeight * aspect();
    Vector3 local((position.x * 2.0f - 1.0f) * halfWidth, (position.y * 2.0f - 1.0f) * halfHeight, distance);
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const
{
    Rect pixels = pixelRect();
    return Vector3(pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const
{
    Rect pixels = pixelRect();
    float x = pixels.width != 0.0f ? (position.x - pixels.x) / pixels.width : 0.0f;
    float y = pixels.height != 0.0f ? (position.y - pixels.y) / pixels.height : 0.0f;
    return Vector3(x, y, position.z);
}

Ray Camera::ViewportPointToRay(const Vector3& position) const
{
    Vector3 origin = ViewportToWorldPoint(Vector3(position.x, position.y, m_nearClipPlane));
    if (m_orthographic) return Ray(origin, transform()->forward());
    // Perspective rays start on the near plane and lead away from the camera's position. The near
    // distance must not be 0, or this difference would have no direction.
    return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const
{
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

std::array<Plane, 6> Camera::frustumPlanes() const
{
    Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
    // A point is in view when -w <= x <= w, and likewise for y and z. Since x >= -w means (r3 +
    // r0) * p >= 0, each sum or difference of rows is a plane facing inwards. The order is left,
    // right, bottom, top, near, far.
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    return {PlaneFromRow(r3 + r0), PlaneFromRow(r3 - r0), PlaneFromRow(r3 + r1),
            PlaneFromRow(r3 - r1), PlaneFromRow(r3 + r2), PlaneFromRow(r3 - r2)};
}

bool Camera::CanSee(const Bounds& bounds, int layer, const std::array<Plane, 6>& planes) const
{
    // Comes first because the layer is used below as a shift count and an array index.
    if (layer < 0 || layer >= LAYER_COUNT) return false;
    if ((static_cast<std::uint32_t>(m_cullingMask) & (1u << layer)) == 0) return false;
    float cullDistance = m_layerCullDistances[static_cast<std::size_t>(layer)];
    // Measured to the centre of the bounds, so a large object can vanish while its near side is
    // still within the distance. A value of 0 sets no limit for the layer.
    if (cullDistance > 0.0f && Vector3::Distance(transform()->position(), bounds.center) > cullDistance)
        return false;
    for (const Plane& plane : planes) {
        // Picks the corner that lies farthest along the plane's normal; for the normal (0, -1, 0)
        // that is one with the lowest y. If even this corner is behind the plane, the whole box
        // is. A box just outside an edge of the view may still pass, as no single plane rejects
        // it.
        Vector3 farthest(bounds.center.x + (plane.normal.x >= 0.0f ? bounds.extents.x : -bounds.extents.x),
                         bounds.center.y + (plane.normal.y >= 0.0f ? bounds.extents.y : -bounds.extents.y),
                         bounds.center.z + (plane.normal.z >= 0.0f ? bounds.extents.z : -bounds.extents.z));
        if (plane.GetDistanceToPoint(farthest) < 0.0f) return false;
    }
    return true;
}

void Camera::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "clearFlags", m_clearFlags);
    Field(visitor, "backgroundColor", m_backgroundColor);
    Field(visitor, "fieldOfView", m_fieldOfView);
    Field(visitor, "nearClipPlane", m_nearClipPlane);
    Field(visitor, "farClipPlane", m_farClipPlane);
    Field(visitor, "orthographic", m_orthographic);
    Field(visitor, "orthographicSize", m_orthographicSize);
    Field(visitor, "depth", m_depth);
    Field(visitor, "cullingMask", m_cullingMask);
    Field(visitor, "rect", m_rect);
    Field(visitor, "layerCullDistances", m_layerCullDistances);
    Field(visitor, "useOcclusionCulling", m_useOcclusionCulling);
    Field(visitor, "allowHDR", m_allowHDR);
    Field(visitor, "usePhysicalProperties", m_usePhysicalProperties);
    Field(visitor, "opaqueSortMode", m_opaqueSortMode);
}

void Camera::OnActivate()
{
    Behaviour::OnActivate();
    RenderSystem::Current().AddCamera(*this);
    // Set only after AddCamera returns, so OnDeactivate does not remove a camera whose
    // registration threw.
    m_registered = true;
}

void Camera::OnDeactivate()
{
    if (m_registered) {
        // The render system may already be gone by now, so it is asked for with TryCurrent; the
        // flag is cleared either way.
        if (RenderSystem* system = RenderSystem::TryCurrent()) system->RemoveCamera(*this);
        m_registered = false;
    }
    Behaviour::OnDeactivate();
}

} // namespace engine
