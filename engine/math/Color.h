/*
 * Holds colours in two forms, bytes for compact storage and floats for arithmetic, with implicit
 * conversions between them. The float operators work on all four channels, alpha included, and do
 * not clamp, so intermediate results may leave [0, 1]. The limit is applied on conversion to
 * Color32. Byte colours compare exactly, float colours within a tolerance.
 */
#pragma once

#include <cstdint>

#include "engine/math/MathTolerances.h"

namespace engine {

// A colour with 8-bit channels.
struct Color32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
};

constexpr bool operator==(const Color32& a, const Color32& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(const Color32& a, const Color32& b)
{
    return !(a == b);
}

// A colour with float channels, nominally in [0, 1].
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Gives transparent black, because alpha starts at 0; the constructor below makes a colour
    // opaque when alpha is left out.
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    // Implicit both ways with Color32: channel / 255 going up; going down each channel is clamped to
    // [0, 1], scaled by 255 and rounded (halves to even).
    constexpr Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    operator Color32() const;

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // Not pure red plus green: in bytes this is 255, 235, 4.
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }

    static Color Lerp(const Color& a, const Color& b, float t);
    // A t outside [0, 1] extrapolates beyond a or b; Lerp clamps t and then calls this.
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t)
    {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

constexpr Color operator+(const Color& a, const Color& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
constexpr Color operator-(const Color& a, const Color& b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
// Component-wise product.
constexpr Color operator*(const Color& a, const Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Alpha is scaled too, so halving an opaque colour also makes it half transparent.
constexpr Color operator*(const Color& a, float f)
{
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}
constexpr Color operator*(float f, const Color& a)
{
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}
constexpr Color operator/(const Color& a, float f)
{
    return {a.r / f, a.g / f, a.b / f, a.a / f};
}
// Approximate, like the vectors: equal when the squared distance is below
// tolerance::EQUALITY_SQR_DISTANCE.
constexpr bool operator==(const Color& a, const Color& b)
{
    // One byte step in a single channel is about 0.0039, or 1.5e-5 squared, far above the
    // tolerance, so colours converted from different Color32 values stay unequal.
    const Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < tolerance::EQUALITY_SQR_DISTANCE;
}
constexpr bool operator!=(const Color& a, const Color& b)
{
    return !(a == b);
}

} // namespace engine
