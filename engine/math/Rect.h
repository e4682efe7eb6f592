/*
 * Stores a rectangle as its min corner and size, and derives the max edges and centre on demand.
 * Edge setters therefore rewrite the size, while position and centre setters leave it alone. Sizes
 * are not checked or reordered, so negative ones are kept as given.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle from (x, y) with a width and a height.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue)
    {
    }
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y)
    {
    }

    static constexpr Rect zero() { return {}; }
    // The corners are taken in the given order: MinMaxRect(1, 2, 4, 6) has size (3, 4), and
    // swapped corners give a negative size.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax)
    {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge where it was.
    constexpr void SetXMin(float value)
    {
        // The right edge is derived from x, so it must be read before x changes. With x = 2 and
        // width = 5, SetXMin(4) keeps the edge at 7 and leaves width 3; SetXMin(9) leaves width
        // -2.
        const float oldMax = x + width;
        x = value;
        width = oldMax - value;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMin(float value)
    {
        const float oldMax = y + height;
        y = value;
        height = oldMax - value;
    }
    constexpr void SetYMax(float value) { height = value - y; }
    // Resizes by moving the min corner while the max corner stays; SetPosition moves the whole
    // rectangle instead.
    constexpr void SetMin(const Vector2& value)
    {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    constexpr void SetMax(const Vector2& value)
    {
        SetXMax(value.x);
        SetYMax(value.y);
    }
    constexpr void SetPosition(const Vector2& value)
    {
        x = value.x;
        y = value.y;
    }
    // The min corner is the anchor, so growth goes towards the max edges and the centre shifts.
    constexpr void SetSize(const Vector2& value)
    {
        width = value.x;
        height = value.y;
    }
    // Moves the rectangle so that its centre is value; the size stays.
    constexpr void SetCenter(const Vector2& value)
    {
        x = value.x - width * 0.5f;
        y = value.y - height * 0.5f;
    }

    // Inclusive at the min edges, exclusive at the max edges.
    constexpr bool Contains(const Vector2& point) const
    {
        // The half-open test gives a shared edge to one neighbour: with x ranges 0 to 10 and 10 to
        // 20, x = 10 belongs to the second. A zero or negative width or height contains no point.
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // True when the interiors overlap (touching edges do not overlap).
    constexpr bool Overlaps(const Rect& other) const
    {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }
};

// Exact comparison, unlike the tolerant one of Vector2, so rounding in an edge setter can make two
// rectangles differ.
constexpr bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b)
{
    return !(a == b);
}

} // namespace engine
