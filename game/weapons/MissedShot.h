#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace Vexmoor::Weapons {

// Where a shot struck something that cannot be damaged: the gun shows an impact effect there.
struct MissedShot
{
    engine::Vector3 point;
    engine::Vector3 normal;

    MissedShot() = default;
    MissedShot(float px, float py, float pz, float nx, float ny, float nz)
        : point(px, py, pz), normal(nx, ny, nz)
    {
    }
    explicit MissedShot(const engine::RaycastHit& hit) : point(hit.point), normal(hit.normal) {}
};

} // namespace Vexmoor::Weapons
