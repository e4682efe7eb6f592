#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace engine {

// Screen points against UI rectangles. Without a camera (an overlay canvas) world space is screen
// space: the screen point is the line through (x, y) along z. With a camera the point is the camera's
// ray, from the function installed on the UI system (UISystem::SetScreenPointToRay).
class RectTransformUtility
{
public:
    // The ray of a screen point: from (x, y, -far) along +z without a camera. False when a camera is
    // given and no projection is installed.
    static bool ScreenPointToRay(const Component* camera, const Vector2& screenPoint, Ray& ray);

    // Where the screen point meets the plane of the rectangle, in world space. False when the ray is
    // parallel to the plane or (with a camera) the plane is behind it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Component* camera, Vector3& worldPoint);
    // The same point in the rectangle's local space.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Component* camera, Vector2& localPoint);
    // Whether the screen point falls in the rectangle: inclusive at the left and bottom edges,
    // exclusive at the right and top edges, so that rectangles sharing an edge never both contain a point.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Component* camera = nullptr);
};

} // namespace engine
