/*
 * Stores the corners and status of a computed path; clearing keeps the buffer's capacity, and
 * copying into a shorter span drops the last corners.
 */
#include "engine/navigation/NavMeshPath.h"

#include <algorithm>

namespace engine {

NavMeshPath::NavMeshPath()
{
    m_corners.reserve(MAX_CORNERS);
}

int NavMeshPath::GetCornersNonAlloc(std::span<Vector3> results) const
{
    const std::size_t count = std::min(results.size(), m_corners.size());
    std::copy_n(m_corners.begin(), count, results.begin());
    return static_cast<int>(count);
}

void NavMeshPath::ClearCorners()
{
    m_corners.clear();
    m_status = NavMeshPathStatus::PathInvalid;
}

} // namespace engine
