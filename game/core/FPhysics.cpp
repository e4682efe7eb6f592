/*
 * Runs the engine's overlap and sweep queries into two shared static buffers and returns how many
 * entries were written. Overlap results keep the order the engine wrote them in, while sweep
 * results pass through SortHits first. Callers then read entries by index, before another query of
 * the same kind overwrites them.
 */
#include "game/core/FPhysics.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/physics/Physics.h"

namespace Vexmoor {

namespace {
// Sorts just the first count entries, since leftovers from earlier sweeps further on would
// otherwise mix with the new hits. The count passes through unchanged so that a query can return
// it directly. Hits at equal distance come in no particular order, as std::sort is not stable.
int SortHits(int count)
{
    if (count > 1)
        std::sort(FPhysics::HIT_BUFFER.begin(), FPhysics::HIT_BUFFER.begin() + count,
                  FPhysics::PHYSICS_COMPARER);
    return count;
}

// Checks against the buffer's capacity, not the last query's count: after a query that returned 3,
// index 5 passes and reads a leftover entry. Staying within the count is up to the caller.
void CheckIndex(int index, int size, const char* buffer)
{
    if (index < 0 || index >= size)
        throw engine::IndexOutOfRangeException(std::string(buffer) + " index " + std::to_string(index) +
                                               " is outside 0.." + std::to_string(size - 1));
}
} // namespace

int FPhysics::OverlapSphere(const engine::Vector3& center, float radius, int mask)
{
    return engine::Physics::OverlapSphere(center, radius, COLLIDER_BUFFER, mask,
                                          engine::QueryTriggerInteraction::Ignore);
}

int FPhysics::OverlapBox(const engine::Vector3& center, const engine::Vector3& size,
                         const engine::Quaternion& rotation, int mask)
{
    return engine::Physics::OverlapBox(center, size, COLLIDER_BUFFER, rotation, mask,
                                       engine::QueryTriggerInteraction::Ignore);
}

engine::Collider* FPhysics::Get(int index)
{
    CheckIndex(index, COLLIDER_BUFFER_SIZE, "Collider buffer");
    return COLLIDER_BUFFER[static_cast<std::size_t>(index)];
}

int FPhysics::SphereCast(const engine::Ray& ray, float radius, float distance, int mask)
{
    return SphereCast(ray.origin, ray.direction, radius, distance, mask);
}

int FPhysics::SphereCast(const engine::Vector3& origin, const engine::Vector3& direction, float radius,
                         float distance, int mask)
{
    // The engine call takes the radius before the direction, unlike this method's own parameters.
    return SortHits(engine::Physics::SphereCastAll(origin, radius, direction, HIT_BUFFER, distance, mask,
                                                   engine::QueryTriggerInteraction::UseGlobal));
}

int FPhysics::BoxCast(const engine::Vector3& center, const engine::Vector3& size,
                      const engine::Quaternion& rotation, const engine::Vector3& direction, float distance,
                      int mask)
{
    return SortHits(engine::Physics::BoxCastAll(center, size, direction, HIT_BUFFER, rotation, distance, mask,
                                                engine::QueryTriggerInteraction::UseGlobal));
}

// Returning by value keeps the hit intact when a later sweep overwrites the buffer.
engine::RaycastHit FPhysics::GetHit(int index)
{
    CheckIndex(index, HIT_BUFFER_SIZE, "Hit buffer");
    return HIT_BUFFER[static_cast<std::size_t>(index)];
}

void FPhysics::Init()
{
    // The buffer is static, so collider pointers from old queries stay in it until overwritten or
    // cleared here.
    COLLIDER_BUFFER.fill(nullptr);
    HIT_BUFFER.fill(engine::RaycastHit{});
}

} // namespace Vexmoor
