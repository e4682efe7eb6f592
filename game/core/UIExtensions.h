#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
} // namespace engine

namespace Vexmoor {

class ImageExtension
{
public:
    ImageExtension() = delete;

    // Keeps the image's colour and sets its alpha.
    static void SetAlpha(engine::Image& image, float a);
};

class RectransformExtensions
{
public:
    RectransformExtensions() = delete;

    // The four world corners in the engine's order: bottom-left, top-left, top-right, bottom-right.
    // Reads through one shared buffer: main thread only.
    static void GetWorldCorners(const engine::RectTransform& rect, engine::Vector3& a, engine::Vector3& b,
                                engine::Vector3& c, engine::Vector3& d);
};

class ScrollRectExtension
{
public:
    ScrollRectExtension() = delete;

    // Brings the UI layout up to date, then moves the content by minus the target's position in the
    // scroll view's local space (x and y), so that the target comes to the view's origin. Nothing
    // happens without content.
    static void SnapTo(engine::ScrollRect& scrollView, const engine::RectTransform& target);
};

} // namespace Vexmoor
