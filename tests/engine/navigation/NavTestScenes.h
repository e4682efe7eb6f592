#pragma once

#include "engine/navigation/NavMesh.h"

#include <memory>

namespace navtest {

using engine::NavMesh;
using engine::NavMeshArea;
using engine::NavMeshBuildInput;
using engine::NavMeshBuildSettings;
using engine::Vector3;

// Quarter-metre voxels, so that the 0.5 m agent radius erodes exactly two cells; 8 m tiles.
inline NavMeshBuildSettings TestSettings()
{
    NavMeshBuildSettings settings;
    settings.cellSize = 0.25f;
    settings.cellHeight = 0.1f;
    settings.tileSize = 32;
    return settings;
}

// A flat square of side `size` centred on `center`.
inline void AddFloor(NavMeshBuildInput& input, const Vector3& center, float size,
                     int area = NavMeshArea::Walkable)
{
    const float h = size * 0.5f;
    const Vector3 vertices[4] = {{center.x - h, center.y, center.z - h},
                                 {center.x + h, center.y, center.z - h},
                                 {center.x + h, center.y, center.z + h},
                                 {center.x - h, center.y, center.z + h}};
    const int indices[6] = {0, 2, 1, 0, 3, 2};
    input.AddTriangles(vertices, indices, area);
}

// A 20 m floor at height 0 with a 4 x 2 x 4 m box in its middle, whose top is not walkable.
inline NavMeshBuildInput FloorWithBox(int boxArea = NavMeshArea::NotWalkable)
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 20.0f);
    input.AddBox({0, 1, 0}, {4, 2, 4}, boxArea);
    return input;
}

inline std::shared_ptr<NavMesh> Build(const NavMeshBuildInput& input,
                                      const NavMeshBuildSettings& settings = TestSettings())
{
    return NavMesh::Build(settings, input);
}

} // namespace navtest
