/*
 * Makes an opaque colour from three draws on the engine's global generator.
 */
#include "game/core/FColorUtility.h"

#include <cstdint>

#include "engine/core/Random.h"

namespace Vexmoor {

engine::Color FColorUtility::Random()
{
    // Separate statements fix the draw order as red, green, blue; written as call arguments, the
    // order would be unspecified.
    const auto red = static_cast<std::uint8_t>(engine::Random::Range(0, 255));
    const auto green = static_cast<std::uint8_t>(engine::Random::Range(0, 255));
    const auto blue = static_cast<std::uint8_t>(engine::Random::Range(0, 255));
    return engine::Color32(red, green, blue, 255);
}

} // namespace Vexmoor
