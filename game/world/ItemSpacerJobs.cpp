/*
 * Job bodies that read pickup positions, zero the pushes, work out a push per pickup and move the
 * transforms. Each body writes only to its own index, so indexes can run in parallel.
 */
#include "game/world/ItemSpacerJobs.h"

#include <algorithm>
#include <cmath>

namespace Vexmoor {

void ItemSpacerReadJob::Execute(int index, engine::TransformAccess& transform)
{
    positions[index] = transform.position();
}

void ItemSpacerClearJob::Execute(int index)
{
    results[index] = engine::Vector3::zero();
}

void ItemSpacerJob::Execute(int index)
{
    if (count <= 0) return;
    const engine::Vector3 own = positions[index];
    const float radius = radiuses[index];
    for (int other = 0; other < count; ++other) {
        const engine::Vector3 theirs = positions[other];
        const float dx = own.x - theirs.x;
        const float dz = own.z - theirs.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        // Zero distance covers the pickup itself and would divide by zero below.
        if (distance <= 0.0f || distance >= radius + radiuses[other]) continue;
        // The push ignores how deep the overlap is: radii of 0.5 at x 0 and 0.6 give 0.55 each,
        // moving them to -0.55 and 1.15.
        const float push = std::max(radius, radiuses[other]) + PUSH_MARGIN;
        results[index] = engine::Vector3(dx / distance * push, 0.0f, dz / distance * push);
    }
}

void ItemSpacerWriteJob::Execute(int index, engine::TransformAccess& transform)
{
    const engine::Vector3 push = positions[index];
    if (push.x == 0.0f && push.z == 0.0f) return;
    transform.SetPosition(transform.position() + push);
}

} // namespace Vexmoor
