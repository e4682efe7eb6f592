/*
 * Reaches the lighting coefficients through one checked index into a flat array laid out channel
 * by channel. The ambient helpers use only coefficient 0 of each channel.
 */
#include "engine/render/SphericalHarmonicsL2.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"

namespace engine {

namespace {
int IndexOf(int channel, int coefficient)
{
    // Each argument is checked by itself: channel 0 with coefficient 9 would otherwise land on
    // channel 1's first value.
    if (channel < 0 || channel >= SphericalHarmonicsL2::CHANNELS || coefficient < 0 ||
        coefficient >= SphericalHarmonicsL2::COEFFICIENTS)
        throw IndexOutOfRangeException("SphericalHarmonicsL2: channel " + std::to_string(channel) +
                                       ", coefficient " + std::to_string(coefficient) + " out of range");
    // Channel 2, coefficient 3 gives 2 * 9 + 3 = 21; the last index is 26.
    return channel * SphericalHarmonicsL2::COEFFICIENTS + coefficient;
}
} // namespace

float& SphericalHarmonicsL2::operator()(int channel, int coefficient)
{
    return values[static_cast<std::size_t>(IndexOf(channel, coefficient))];
}

float SphericalHarmonicsL2::operator()(int channel, int coefficient) const
{
    return values[static_cast<std::size_t>(IndexOf(channel, coefficient))];
}

void SphericalHarmonicsL2::AddAmbientLight(const Color& color)
{
    (*this)(0, 0) += color.r;
    (*this)(1, 0) += color.g;
    (*this)(2, 0) += color.b;
}

Color SphericalHarmonicsL2::ambientColor() const
{
    return Color((*this)(0, 0), (*this)(1, 0), (*this)(2, 0), 1.0f);
}

bool SphericalHarmonicsL2::operator==(const SphericalHarmonicsL2& other) const
{
    // The tolerance is absolute and applies to each value separately, so small differences do not
    // add up.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (std::fabs(values[i] - other.values[i]) > 1e-6f) return false;
    return true;
}

} // namespace engine
