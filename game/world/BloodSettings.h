#pragma once

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// How a blood splatter casts its rays (authored per zombie kind): each ray is turned by an angle drawn
// between the two rotations (radians), reaches `distance` metres, and a cast queues `count` rays.
struct BloodSettings
{
    float minRotation = 0.0f;
    float maxRotation = 0.0f;
    float distance = 0.0f;
    int count = 0;

    void VisitFields(engine::FieldVisitor& visitor)
    {
        engine::Field(visitor, "minRotation", minRotation);
        engine::Field(visitor, "maxRotation", maxRotation);
        engine::Field(visitor, "distance", distance);
        engine::Field(visitor, "count", count);
    }
};

} // namespace Vexmoor
