/*
 * Builds the quads of sprite and texture graphics. Image ties its full rectangle to the shown
 * sprite's UVs with a UVMap, then emits the whole rectangle, a cut strip or a radial fan, all
 * through AddQuad. Because the map keeps to the full rectangle, a partial fill uncovers part of
 * the picture instead of squeezing it. RawImage uses the same map with a UV rectangle of its own.
 * Setters skip unchanged values and otherwise mark the graphic dirty, leaving the mesh to the next
 * rebuild.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Maps positions in a rectangle linearly onto a UV rectangle.
struct UVMap
{
    Rect rect;
    Vector4 uv; // xMin, yMin, xMax, yMax

    Vector2 At(const Vector2& p) const
    {
        // A side of zero length maps to the lower UV bound instead of dividing by zero. For x 10,
        // width 200 and u from 0.5 to 1, a point at x 60 lies 0.25 along and gets u 0.625.
        const float fx = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
        const float fy = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
        return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
    }
};

void AddQuad(VertexHelper& vh, const std::array<Vector2, 4>& points, const UVMap& map, const Color32& color)
{
    std::array<UIVertex, 4> quad;
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].position = Vector3(points[i].x, points[i].y, 0.0f);
        quad[i].color = color;
        quad[i].uv0 = map.At(points[i]);
    }
    vh.AddUIVertexQuad(quad);
}

void AddRect(VertexHelper& vh, const Rect& r, const UVMap& map, const Color32& color)
{
    AddQuad(vh,
            {Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMax()),
             Vector2(r.xMax(), r.yMin())},
            map, color);
}

// Where the ray from c at angle theta leaves the rectangle (c inside or on its edge).
Vector2 Boundary(const Rect& r, const Vector2& c, float theta)
{
    const float dx = std::cos(theta);
    const float dy = std::sin(theta);
    constexpr float EPSILON = 1e-6f;
    // t is the distance to the nearest side the ray heads for; a direction almost parallel to a
    // pair of sides skips them. From the centre of a 4 by 2 rectangle at 45 degrees, the right
    // side is 2.83 away and the top 1.41, so the ray leaves through the top.
    float t = Mathf::Infinity;
    if (dx > EPSILON)
        t = std::min(t, (r.xMax() - c.x) / dx);
    else if (dx < -EPSILON)
        t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > EPSILON)
        t = std::min(t, (r.yMax() - c.y) / dy);
    else if (dy < -EPSILON)
        t = std::min(t, (r.yMin() - c.y) / dy);
    // Rounding can make the distance slightly negative when c lies on an edge; it then counts as
    // zero and the point stays at c.
    if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
    return {c.x + dx * t, c.y + dy * t};
}

// A radial fill: the part of the rectangle swept from the start angle by `sweep` radians about c,
// clockwise or not, as a fan of triangles (each written as a quad with its last corner doubled).
void AddRadial(VertexHelper& vh, const Rect& r, const Vector2& c, float start, float sweep, bool clockwise,
               const UVMap& map, const Color32& color)
{
    constexpr float TWO_PI = 2.0f * Mathf::PI;
    const float sign = clockwise ? -1.0f : 1.0f;
    // Six slots hold the start point, up to four corners and the end point.
    std::array<std::pair<float, Vector2>, 6> points;
    std::size_t count = 0;
    points[count++] = {0.0f, Boundary(r, c, start)};
    const std::array<Vector2, 4> corners = {Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()),
                                            Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.yMin())};
    for (const Vector2& corner : corners) {
        const Vector2 d = corner - c;
        // A corner that coincides with c, as in a Radial90 fill, has no direction to measure.
        if (d.sqrMagnitude() < 1e-10f) continue;
        // How far along the sweep the corner lies, in 0..2pi.
        float along = (std::atan2(d.y, d.x) - start) * sign;
        // fmod keeps the sign, so a negative result is moved up by a full turn. Clockwise from -90
        // degrees, a corner at 135 gives -225 and then 135.
        along = std::fmod(along, TWO_PI);
        if (along < 0.0f) along += TWO_PI;
        // Corners at either end of the sweep are dropped, because the start and end points already
        // stand there.
        if (along > 1e-5f && along < sweep - 1e-5f) points[count++] = {along, corner};
    }
    // At most four corners: an insertion sort by how far along the sweep they lie.
    for (std::size_t i = 2; i < count; ++i)
        for (std::size_t j = i; j > 1 && points[j].first < points[j - 1].first; --j)
            std::swap(points[j], points[j - 1]);
    // The end point goes in after the sort, as it lies further along than the corners kept.
    points[count++] = {sweep, Boundary(r, c, start + sign * sweep)};
    // A clockwise quarter of a square about its centre, starting at the bottom, has the points
    // bottom middle, lower-left corner and left middle, which make two quads.
    for (std::size_t i = 0; i + 1 < count; ++i)
        AddQuad(vh, {c, points[i].second, points[i + 1].second, points[i + 1].second}, map, color);
}

} // namespace

void Image::SetSprite(Sprite* sprite)
{
    if (m_sprite.get() == sprite) return;
    m_sprite = sprite;
    // A new sprite can bring another texture as well as other UVs, so more than the vertices is
    // marked.
    SetAllDirty();
}

void Image::SetOverrideSprite(Sprite* sprite)
{
    if (m_overrideSprite.get() == sprite) return;
    m_overrideSprite = sprite;
    SetAllDirty();
}

void Image::SetType(ImageType type)
{
    if (m_type == type) return;
    m_type = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method)
{
    if (m_fillMethod == method) return;
    m_fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount)
{
    // std::clamp would let NaN through, and as NaN never equals itself, the comparison below would
    // then see a change on repeated calls.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount == m_fillAmount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise)
{
    if (m_fillClockwise == clockwise) return;
    m_fillClockwise = clockwise;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin)
{
    if (m_fillOrigin == origin) return;
    m_fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetNativeSize()
{
    Sprite* shown = activeSprite();
    RectTransform* rt = rectTransform();
    if (shown == nullptr || rt == nullptr) return;
    // The anchors are joined first, so that the size delta stands for the whole size and not for a
    // difference from a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(shown->rect().size());
    SetAllDirty();
}

Object* Image::mainTexture() const
{
    Sprite* shown = activeSprite();
    return shown != nullptr ? shown->texture() : nullptr;
}

void Image::OnPopulateMesh(VertexHelper& vh)
{
    vh.Clear();
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->rect();
    Sprite* shown = activeSprite();
    const UVMap map{r, shown != nullptr ? shown->outerUV() : Vector4(0.0f, 0.0f, 1.0f, 1.0f)};
    const Color32 color = vertexColor();
    if (m_type != ImageType::Filled) {
        AddRect(vh, r, map, color);
        return;
    }
    // An empty fill leaves the mesh cleared, with no quads.
    if (m_fillAmount <= 0.0f) return;
    const float f = m_fillAmount;
    constexpr float PI = Mathf::PI;
    switch (m_fillMethod) {
    case FillMethod::Horizontal: {
        Rect part = r;
        part.width = r.width * f;
        // With width 200, amount 0.25 and origin 1, the strip is 50 wide and starts 150 from the
        // left. Origins other than 1 grow from the left.
        if (m_fillOrigin == 1) part.x = r.xMax() - part.width;
        AddRect(vh, part, map, color);
        break;
    }
    case FillMethod::Vertical: {
        Rect part = r;
        part.height = r.height * f;
        if (m_fillOrigin == 1) part.y = r.yMax() - part.height;
        AddRect(vh, part, map, color);
        break;
    }
    case FillMethod::Radial90: {
        // SetFillOrigin takes any integer, so it is clamped here before it indexes the four-entry
        // tables.
        const int origin = std::clamp(m_fillOrigin, 0, 3);
        const std::array<Vector2, 4> centres = {Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()),
                                                Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.yMin())};
        // The angles are where a clockwise sweep starts at each corner. A counterclockwise one
        // starts a quarter turn earlier, so both cover the same quarter: half filled from the
        // bottom left, clockwise runs from 90 to 45 degrees and counterclockwise from 0 to 45.
        const std::array<float, 4> clockwiseStart = {PI / 2.0f, 0.0f, -PI / 2.0f, PI};
        const float quarter = PI / 2.0f;
        const float start = clockwiseStart[origin] - (m_fillClockwise ? 0.0f : quarter);
        AddRadial(vh, r, centres[origin], start, quarter * f, m_fillClockwise, map, color);
        break;
    }
    case FillMethod::Radial180: {
        const int origin = std::clamp(m_fillOrigin, 0, 3);
        const Vector2 mid = r.center();
        const std::array<Vector2, 4> centres = {Vector2(mid.x, r.yMin()), Vector2(r.xMin(), mid.y),
                                                Vector2(mid.x, r.yMax()), Vector2(r.xMax(), mid.y)};
        // As for the corners, but a counterclockwise sweep starts half a turn earlier. From the
        // bottom middle, clockwise runs from 180 degrees over the top to 0, and counterclockwise
        // from 0 to 180.
        const std::array<float, 4> clockwiseStart = {PI, PI / 2.0f, 0.0f, -PI / 2.0f};
        const float start = clockwiseStart[origin] - (m_fillClockwise ? 0.0f : PI);
        AddRadial(vh, r, centres[origin], start, PI * f, m_fillClockwise, map, color);
        break;
    }
    // A method value outside the enum also lands here. Origins run bottom, right, top, left,
    // unlike the bottom, left, top, right of Radial180, and both directions share one start angle.
    case FillMethod::Radial360:
    default: {
        const int origin = std::clamp(m_fillOrigin, 0, 3);
        const std::array<float, 4> starts = {-PI / 2.0f, 0.0f, PI / 2.0f, PI};
        AddRadial(vh, r, r.center(), starts[origin], 2.0f * PI * f, m_fillClockwise, map, color);
        break;
    }
    }
}

void Image::VisitFields(FieldVisitor& visitor)
{
    Graphic::VisitFields(visitor);
    Field(visitor, "sprite", m_sprite);
    Field(visitor, "type", m_type);
    Field(visitor, "fillMethod", m_fillMethod);
    Field(visitor, "fillAmount", m_fillAmount);
    Field(visitor, "fillClockwise", m_fillClockwise);
    Field(visitor, "fillOrigin", m_fillOrigin);
    if (visitor.IsLoading()) {
        // Loading writes the field directly, past SetFillAmount, so the same limits are applied
        // again.
        m_fillAmount = std::isnan(m_fillAmount) ? 0.0f : std::clamp(m_fillAmount, 0.0f, 1.0f);
        SetAllDirty();
    }
}

// ---- RawImage ----------------------------------------------------------------------------------

void RawImage::SetTexture(Object* texture)
{
    if (m_texture.get() == texture) return;
    m_texture = texture;
    SetAllDirty();
}

void RawImage::SetUvRect(const Rect& rect)
{
    if (rect == m_uvRect) return;
    m_uvRect = rect;
    // The UV rectangle affects only the vertices; the texture stays the same.
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh)
{
    vh.Clear();
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->rect();
    // The UV rectangle is not limited to 0..1. One with x 0.5 and width 0.5 shows the right half
    // of the texture across the whole graphic.
    const UVMap map{r, Vector4(m_uvRect.xMin(), m_uvRect.yMin(), m_uvRect.xMax(), m_uvRect.yMax())};
    AddRect(vh, r, map, vertexColor());
}

void RawImage::VisitFields(FieldVisitor& visitor)
{
    Graphic::VisitFields(visitor);
    Field(visitor, "texture", m_texture);
    Field(visitor, "uvRect", m_uvRect);
    if (visitor.IsLoading()) SetAllDirty();
}

} // namespace engine
