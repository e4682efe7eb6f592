#pragma once

#include "engine/navigation/NavMeshTypes.h"

#include <span>

namespace engine {

class FieldVisitor;

// How a navigation mesh is built: the agent it is built for and the voxel grid.
struct NavMeshBuildSettings
{
    // Voxel sizes (cellSize, cellHeight), in metres.
    static constexpr float MIN_CELL = 0.01f;
    static constexpr float MAX_CELL = 100.0f;
    // Voxels along a tile's side.
    static constexpr int MIN_TILE_SIZE = 16;
    static constexpr int MAX_TILE_SIZE = 255;
    // The agent in voxels: its height from 3 to 255 cell heights, its step up to 255, its radius up to half
    // a tile.
    static constexpr int MIN_AGENT_HEIGHT_CELLS = 3;
    static constexpr int MAX_HEIGHT_CELLS = 255;

    float agentRadius = 0.5f; // walls are kept this far away
    float agentHeight = 2.0f; // headroom needed
    float maxSlope = 45.0f;   // degrees; steeper triangles are not walkable
    float stepHeight = 0.4f;  // ledges up to this high are climbed
    float cellSize = 0.1f;    // horizontal voxel size
    float cellHeight = 0.1f;  // vertical voxel size
    int tileSize = 64;        // voxels along a tile's side (obstacles rebuild whole tiles)

    void VisitFields(FieldVisitor& visitor);
    // Throws NavMeshException naming the first field out of range and its value ("navigation build
    // settings: cellSize must be at least 0.01 (got 1e-30)"). Every value that passes converts to voxel
    // counts within the ranges above.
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
    std::vector<NavMeshLinkDesc> links; // at most NavMesh::MAX_LINKS

    // Appends triangles (indices into `triangleVertices`), all of one area.
    void AddTriangles(std::span<const Vector3> triangleVertices, std::span<const int> triangleIndices,
                      int area);
    // Appends the twelve triangles of an axis-aligned solid box.
    void AddBox(const Vector3& center, const Vector3& size, int area);
    // Appends a marking volume.
    void MarkBox(const Vector3& center, const Vector3& size, int area);
    // Appends an off-mesh link.
    void AddLink(const NavMeshLinkDesc& link);

    // Throws NavMeshException naming the first bad index, area, vertex, box or link, or too many links.
    void Validate() const;
};

} // namespace engine
