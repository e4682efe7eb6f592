#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace Vexmoor {

class IAvoidanceElement;

// One element's snapshot for the avoidance job.
struct AvoidanceData
{
    // The element's centre.
    engine::Vector3 position;
    engine::Vector3 velocity;
    engine::Vector3 forward;
    float radius = 0.0f;
    float heigth = 0.0f;
    std::int32_t mask = 0;
    bool isAvoidanceActive = false;

    AvoidanceData() = default;
    explicit AvoidanceData(const IAvoidanceElement& element);
};

} // namespace Vexmoor
