#pragma once

#include <array>
#include <cstddef>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace Vexmoor {

// Overlap and sweep queries that allocate nothing: overlaps write into COLLIDER_BUFFER, sweeps into
// HIT_BUFFER, and every query answers how many entries it wrote from index 0. Entries past that
// count are whatever earlier queries left there, so read the results by index, within the count,
// before the next query of the same kind. Main thread only; the queries are not reentrant.
class FPhysics
{
public:
    FPhysics() = delete;

    static constexpr int COLLIDER_BUFFER_SIZE = 400;
    static constexpr int HIT_BUFFER_SIZE = 64;

    // Orders two hits by distance: -1 when the first is nearer, 1 when farther, 0 when equal.
    struct PhysicsComparer
    {
        int Compare(const engine::RaycastHit& a, const engine::RaycastHit& b) const
        {
            return a.distance < b.distance ? -1 : (a.distance > b.distance ? 1 : 0);
        }
        bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const
        {
            return Compare(a, b) < 0;
        }
    };

    static inline std::array<engine::Collider*, COLLIDER_BUFFER_SIZE> COLLIDER_BUFFER{};
    static inline std::array<engine::RaycastHit, HIT_BUFFER_SIZE> HIT_BUFFER{};
    static constexpr PhysicsComparer PHYSICS_COMPARER{};

    // The non-trigger colliders on the mask's layers touching the sphere; at most 400 are kept.
    static int OverlapSphere(const engine::Vector3& center, float radius, int mask);
    // The same for a box of half extents `size` and orientation `rotation`.
    static int OverlapBox(const engine::Vector3& center, const engine::Vector3& size,
                          const engine::Quaternion& rotation, int mask);
    // COLLIDER_BUFFER[index]; throws IndexOutOfRangeException outside 0..399.
    static engine::Collider* Get(int index);

    // The hits of a sphere swept along the direction up to `distance`, nearest first; at most 64
    // are kept. Triggers are reported as the physics engine's global setting says.
    static int SphereCast(const engine::Ray& ray, float radius, float distance, int mask);
    static int SphereCast(const engine::Vector3& origin, const engine::Vector3& direction, float radius,
                          float distance, int mask);
    // The same for a box of half extents `size` and orientation `rotation`.
    static int BoxCast(const engine::Vector3& center, const engine::Vector3& size,
                       const engine::Quaternion& rotation, const engine::Vector3& direction, float distance,
                       int mask);
    // A copy of HIT_BUFFER[index]; throws IndexOutOfRangeException outside 0..63.
    static engine::RaycastHit GetHit(int index);

    // Empties both buffers.
    static void Init();
};

} // namespace Vexmoor
