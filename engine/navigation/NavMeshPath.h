#pragma once

#include "engine/navigation/NavMeshTypes.h"

#include <span>

namespace engine {

// A path computed by NavMesh::CalculatePath: its corners from start to end and its status.
// The corner buffer is reserved once, so computing into the same path again does not allocate.
class NavMeshPath
{
public:
    static constexpr int MAX_CORNERS = 256;

    NavMeshPath();

    const std::vector<Vector3>& corners() const { return m_corners; }
    NavMeshPathStatus status() const { return m_status; }

    // Copies as many corners as fit into `results`; returns how many were copied.
    int GetCornersNonAlloc(std::span<Vector3> results) const;
    // Empties the path (status PathInvalid).
    void ClearCorners();

private:
    friend class NavMesh;

    std::vector<Vector3> m_corners;
    NavMeshPathStatus m_status = NavMeshPathStatus::PathInvalid;
};

} // namespace engine
