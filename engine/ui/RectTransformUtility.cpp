/*
 * Turns a screen point into a ray, intersects that ray with a rectangle's plane, and expresses the
 * hit in the rectangle's local space to test whether it lies inside. Each step calls the one
 * before it and passes failure on as false, leaving the caller's result unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <array>
#include <cmath>

#include "engine/ui/UISystem.h"

namespace engine {

namespace {
constexpr float OVERLAY_RAY_START = -10000.0f;
} // namespace

bool RectTransformUtility::ScreenPointToRay(const Component* camera, const Vector2& screenPoint, Ray& ray)
{
    if (camera == nullptr) {
        ray = Ray(Vector3(screenPoint.x, screenPoint.y, OVERLAY_RAY_START), Vector3::forward());
        return true;
    }
    UISystem* ui = UISystem::Current();
    // Only the camera path needs the UI system, so overlay queries work even when no UI system
    // exists.
    if (ui == nullptr || !ui->screenPointToRay()) return false;
    return ui->screenPointToRay()(*camera, screenPoint, ray);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              const Component* camera, Vector3& worldPoint)
{
    Ray ray;
    if (!ScreenPointToRay(camera, screenPoint, ray)) return false;
    // The rectangle's plane: through its corners (read up to date), facing along its forward axis.
    std::array<Vector3, 4> corners;
    rect.GetWorldCorners(corners);
    const Vector3 normal = rect.rotation() * Vector3::forward();
    const float facing = Vector3::Dot(normal, ray.direction);
    // A plane seen edge-on has no single meeting point, and dividing by a near-zero facing would
    // give a huge or infinite distance.
    if (std::fabs(facing) < 1e-6f) return false;
    // For an unrotated overlay rectangle at z = 0, facing is 1 and the distance is 0 - (-10000) =
    // 10000, which puts the hit back at z = 0.
    const float distance = Vector3::Dot(normal, corners[0] - ray.origin) / facing;
    // An overlay's line runs both ways; a camera sees only what is in front of it.
    if (camera != nullptr && distance < 0.0f) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              const Component* camera, Vector2& localPoint)
{
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Component* camera)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.rect().Contains(local);
}

} // namespace engine
