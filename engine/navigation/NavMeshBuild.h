#pragma once

#include "engine/navigation/NavMeshTypes.h"

#include <span>

namespace engine {

class FieldVisitor;

// How a navigation mesh is built: the agent it is built for and the voxel grid.
struct NavMeshBuildSettings
{
    float agentRadius = 0.5f; // walls are kept this far away
    float agentHeight = 2.0f; // headroom needed
    float maxSlope = 45.0f;   // degrees; steeper triangles are not walkable
    float stepHeight = 0.4f;  // ledges up to this high are climbed
    float cellSize = 0.1f;    // horizontal voxel size
    float cellHeight = 0.1f;  // vertical voxel size
    int tileSize = 64;        // voxels along a tile's side (obstacles rebuild whole tiles)

    void VisitFields(FieldVisitor& visitor);
    // Throws NavMeshException naming the first field out of range.
    void Validate() const;
};

// A volume that sets the area of every walkable surface inside it; NotWalkable removes those surfaces.
struct NavMeshBuildBox
{
    Vector3 center;
    Vector3 size;
    int area = NavMeshArea::NotWalkable;
};

// The geometry a mesh is built from, in world space.
struct NavMeshBuildInput
{
    std::vector<Vector3> vertices;
    std::vector<int> indices; // three per triangle
    std::vector<int> areas;   // one per triangle
    std::vector<NavMeshBuildBox> boxes;

    // Appends triangles (indices into `triangleVertices`), all of one area.
    void AddTriangles(std::span<const Vector3> triangleVertices, std::span<const int> triangleIndices,
                      int area);
    // Appends the twelve triangles of an axis-aligned solid box.
    void AddBox(const Vector3& center, const Vector3& size, int area);
    // Appends a marking volume.
    void MarkBox(const Vector3& center, const Vector3& size, int area);

    // Throws NavMeshException naming the first bad index, area, vertex or box.
    void Validate() const;
};

} // namespace engine
