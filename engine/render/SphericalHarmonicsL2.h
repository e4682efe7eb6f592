#pragma once

#include <array>

#include "engine/math/Color.h"

namespace engine {

// Second-order spherical harmonics lighting: nine coefficients for each of red, green and blue,
// as light probes store it.
struct SphericalHarmonicsL2
{
    static constexpr int CHANNELS = 3;
    static constexpr int COEFFICIENTS = 9;

    std::array<float, CHANNELS * COEFFICIENTS> values{};

    // channel 0..2 (r, g, b), coefficient 0..8; anything else throws IndexOutOfRangeException.
    float& operator()(int channel, int coefficient);
    float operator()(int channel, int coefficient) const;

    void Clear() { values.fill(0.0f); }
    // Adds uniform light of this colour from every direction. Nothing is shaded here, so the constant
    // band simply accumulates the colour.
    void AddAmbientLight(const Color& color);
    // The constant band as a colour (what AddAmbientLight added, alpha 1).
    Color ambientColor() const;

    bool operator==(const SphericalHarmonicsL2& other) const;
};

} // namespace engine
