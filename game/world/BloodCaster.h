#pragma once

#include "engine/math/Vector3.h"
#include "game/world/BloodSettings.h"

namespace Vexmoor {

// One blood ray to cast: from a position along a direction, with the settings of its splatter.
struct BloodCaster
{
    engine::Vector3 position;
    engine::Vector3 direction;
    BloodSettings settings;

    BloodCaster() = default;
    BloodCaster(const engine::Vector3& positionValue, const engine::Vector3& directionValue,
                const BloodSettings& settingsValue)
        : position(positionValue), direction(directionValue), settings(settingsValue)
    {
    }
};

} // namespace Vexmoor
