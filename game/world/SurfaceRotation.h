#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Vexmoor {

// How the world lays flat things (blood decals, authored decals) on a surface.
class SurfaceRotation
{
public:
    SurfaceRotation() = delete;

    // The reference axis is `up`, or (1, 0, 0) when the normal lies within about 25 degrees of `up` or
    // of its opposite.
    static constexpr float NEAR_UP_DOT = 0.9f;

    // The rotation whose local Z lies along the unit `normal`: the rotation of the basis T, B, N with
    // T = normalise(normal x reference) and B = normal x T. Thread-safe (a pure function, for jobs).
    static engine::Quaternion OnSurface(const engine::Vector3& normal, const engine::Vector3& up);
};

} // namespace Vexmoor
