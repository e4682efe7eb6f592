#pragma once

#include <concepts>

#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "game/world/BloodSettings.h"
#include "game/world/XorShiftRandom.h"

namespace Vexmoor {

// A queued blood ray: a plain value (kept in the splatter's native arrays) that builds the raycast
// command of its ray inside the command-building job: a single-hit ray from the caster's position over
// settings.distance against the mask.
template <class T>
concept IBloodCaster = requires(const T& caster, int mask, XorShiftRandom& random)
{
    {
        caster.CreateCommand(mask, random)
        } -> std::same_as<engine::RaycastCommand>;
};

// A ray sprayed from a hit, around its direction bent down: the direction plus (0, -1, 0) turned by an
// angle drawn from the job's generator between the settings' rotations, about the axes
// A1 = V x (1, 0, 0) and A2 = V x A1 (the product of the two unnormalised half-angle quaternions,
// applied by the rotation formula as it stands).
struct BloodCaster
{
    engine::Vector3 position;
    engine::Vector3 direction; // any length
    BloodSettings settings;

    BloodCaster() = default;
    BloodCaster(const engine::Vector3& positionValue, const engine::Vector3& directionValue,
                const BloodSettings& settingsValue)
        : position(positionValue), direction(directionValue), settings(settingsValue)
    {
    }

    // Draws one number of `random`.
    engine::RaycastCommand CreateCommand(int mask, XorShiftRandom& random) const;
};

// One ray of an all-round spray of `resolutuion` rays: cell (x, y) of the n x n grid over the sphere
// around the position, n = floor(sqrt(resolutuion)). Its direction is (1, 0, 0) turned about Z by
// s * x, then about X by s * y, then about Y by s * y, with the step s = 2 pi / n, so that every row
// of the grid sweeps a whole great circle.
struct BloodSphereCaster
{
    struct Index
    {
        int x = 0;
        int y = 0;
    };

    Index index;
    int resolutuion = 0;
    engine::Vector3 position;
    BloodSettings settings;

    BloodSphereCaster() = default;
    BloodSphereCaster(const engine::Vector3& positionValue, int resolutuionValue,
                      const BloodSettings& settingsValue, int x, int y)
        : index{x, y}, resolutuion(resolutuionValue), position(positionValue), settings(settingsValue)
    {
    }

    // The grid's side: floor(sqrt(resolution)), 0 for a resolution of 0 or less.
    static int GridSide(int resolution);
    // The ray's direction (unit length); (1, 0, 0) for a grid of no cell.
    engine::Vector3 Direction() const;
    // Draws nothing of `random`.
    engine::RaycastCommand CreateCommand(int mask, XorShiftRandom& random) const;
};

static_assert(IBloodCaster<BloodCaster> && IBloodCaster<BloodSphereCaster>);

} // namespace Vexmoor
