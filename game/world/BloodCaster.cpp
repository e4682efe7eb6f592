/*
 * Builds the raycast commands of two kinds of blood ray. One bends a hit direction downwards and
 * turns it by a random angle, the other derives a fixed direction from a grid cell. Both build
 * their rotations with the same half-angle helper, which does not normalise its axis.
 */
#include "game/world/BloodCaster.h"

#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Vexmoor {

namespace {

// The half-angle quaternion of a turn by `angle` radians about `axis`, the axis taken as it is.
engine::Quaternion Turn(const engine::Vector3& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

} // namespace

engine::RaycastCommand BloodCaster::CreateCommand(int mask, XorShiftRandom& random) const
{
    const float u = random.NextFloat();
    const float angle = settings.minRotation + (settings.maxRotation - settings.minRotation) * u;
    const engine::Vector3 bent = direction + engine::Vector3::down();
    // The first axis is perpendicular to the bent direction and the second to both, so the two
    // turns tilt the ray sideways in different planes.
    const engine::Vector3 first = engine::Vector3::Cross(bent, engine::Vector3::right());
    const engine::Vector3 second = engine::Vector3::Cross(bent, first);
    const engine::Quaternion turn = Turn(first, angle) * Turn(second, angle);
    return engine::RaycastCommand(position, turn * bent, settings.distance, mask);
}

int BloodSphereCaster::GridSide(int resolution)
{
    if (resolution <= 0) return 0;
    // 64 bits keep the squares below from overflowing: near the largest int the side is 46340, and
    // 46341 squared no longer fits in 32 bits.
    std::int64_t side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(resolution)));
    // The square root in floating point may land a hair off a perfect square.
    while (side * side > resolution)
        --side;
    // Covers a root that came out too low. A resolution of 1000 gives 31, as 31 squared is 961 and
    // 32 squared is 1024.
    while ((side + 1) * (side + 1) <= resolution)
        ++side;
    return static_cast<int>(side);
}

engine::Vector3 BloodSphereCaster::Direction() const
{
    const int side = GridSide(resolutuion);
    if (side <= 0) return engine::Vector3::right();
    // A resolution of 16 gives a side of 4 and a step of a quarter turn; cell (1, 0) then points
    // along (0, 1, 0).
    const float step = 2.0f * engine::Mathf::PI / static_cast<float>(side);
    const float around = step * static_cast<float>(index.x);
    const float over = step * static_cast<float>(index.y);
    engine::Vector3 direction = Turn(engine::Vector3::forward(), around) * engine::Vector3::right();
    direction = Turn(engine::Vector3::right(), over) * direction;
    return Turn(engine::Vector3::up(), over) * direction;
}

engine::RaycastCommand BloodSphereCaster::CreateCommand(int mask, XorShiftRandom& /*random*/) const
{
    return engine::RaycastCommand(position, Direction(), settings.distance, mask);
}

} // namespace Vexmoor
