/*
 * Small static helpers over engine UI objects: replacing an image's alpha, splitting a rectangle's
 * corners into four outputs, and scrolling a view's content to a target. They keep no state
 * between calls except the corner buffer, which each corner query overwrites before copying from
 * it.
 */
#include "game/core/UIExtensions.h"

#include <array>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace Vexmoor {

namespace {
std::array<engine::Vector3, 4> s_corners;
} // namespace

void ImageExtension::SetAlpha(engine::Image& image, float a)
{
    engine::Color colour = image.color();
    colour.a = a;
    image.SetColor(colour);
}

void RectransformExtensions::GetWorldCorners(const engine::RectTransform& rect, engine::Vector3& a,
                                             engine::Vector3& b, engine::Vector3& c, engine::Vector3& d)
{
    rect.GetWorldCorners(s_corners);
    a = s_corners[0];
    b = s_corners[1];
    c = s_corners[2];
    d = s_corners[3];
}

void ScrollRectExtension::SnapTo(engine::ScrollRect& scrollView, const engine::RectTransform& target)
{
    // Positions read below depend on the layout, so pending changes are applied first; otherwise
    // the offset could come from stale positions.
    engine::Canvas::ForceUpdateCanvases();
    engine::RectTransform* content = scrollView.content();
    if (content == nullptr) return;
    const engine::Vector3 local = scrollView.transform()->InverseTransformPoint(target.position());
    // A target at local (30, -200) shifts the content by (-30, +200).
    content->SetAnchoredPosition(content->anchoredPosition() - engine::Vector2(local.x, local.y));
}

} // namespace Vexmoor
