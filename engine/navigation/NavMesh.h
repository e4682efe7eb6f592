#pragma once

#include "engine/navigation/NavMeshBuild.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A tiled navigation mesh over Recast/Detour. Obstacles carve its tiles; their changes reach the queries
// at the next Update(). Queries run on the calling thread and share scratch buffers: one thread at a time.
//
// Paths may cross the mesh's off-mesh links: a path's corners then hold a link's start and end in turn.
//
// Points given to queries are mapped to the mesh within the query extents (twice the agent radius and two
// cells sideways, the agent height up and down): a point farther from the mesh is off it. Heights reported
// are those of the voxelised surfaces (exact for surfaces on the cell-height grid), not of the polygons.
class NavMesh
{
public:
    // Throws NavMeshException on bad settings or input.
    static std::unique_ptr<NavMesh> Build(const NavMeshBuildSettings& settings,
                                          const NavMeshBuildInput& input);

    // Baked form: the build settings and the voxel tiles (obstacles are not part of it).
    std::vector<std::uint8_t> ToBytes() const;
    void Save(const std::filesystem::path& file) const;
    // Throw NavMeshException naming the source and what is wrong with it.
    static std::unique_ptr<NavMesh> FromBytes(std::span<const std::uint8_t> bytes,
                                              const std::string& sourceName);
    static std::unique_ptr<NavMesh> Load(const std::filesystem::path& file);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshBuildSettings& settings() const;
    Vector3 queryExtents() const;
    // Grows by one every time Update() changes the mesh.
    std::uint32_t version() const;

    // Path from `from` to `to` over the areas of `areaMask`. True when a complete or partial path was
    // found; false (status PathInvalid, no corners) when either end is off the mesh.
    bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;

    // Nearest mesh point within `maxDistance` (a sphere) of `point`, over the areas of `areaMask`.
    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) const;

    // Walks the mesh surface from `source` towards `target`. True when something stopped it before the
    // target: `hit` is where, with the normal of the edge met. False when the target was reached.
    // A source off the mesh is blocked at once (hit at the source, distance 0).
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) const;

    // The whole mesh as triangles (off-mesh links are not triangles); computed on first use and kept until
    // the mesh changes.
    const NavMeshTriangulation& CalculateTriangulation() const;

    // The off-mesh links the mesh was built with (or baked with), in their order.
    static constexpr int MAX_LINKS = 1024;
    std::span<const NavMeshLinkDesc> links() const;
    // Whether each end of the link met the mesh; nothing (both false) for an index out of range. Carving
    // obstacles rebuilds tiles, and the links with them.
    NavMeshLinkConnection LinkConnection(std::size_t index) const;

    // Obstacles. Ids are never reused. Throws NavMeshException when too many obstacles carve at once
    // (nothing is changed then) or when the id is unknown. An obstacle carves at most 8 tile layers, so
    // keep it within two tiles a side (with the default settings, about 12 m).
    static constexpr int MAX_OBSTACLES = 256;
    NavMeshObstacleId AddObstacle(const NavMeshObstacleDesc& obstacle);
    void SetObstacle(NavMeshObstacleId id, const NavMeshObstacleDesc& obstacle);
    void RemoveObstacle(NavMeshObstacleId id);
    bool HasObstacle(NavMeshObstacleId id) const;
    const NavMeshObstacleDesc& obstacle(NavMeshObstacleId id) const;

    // Carves the obstacle changes made since the last update into the mesh. True when the mesh changed.
    bool Update();

    // The Detour side, defined in the module's private NavMeshImpl.h.
    struct Impl;

private:
    friend class NavMeshAgentCore;
    friend struct NavMeshDetour;

    explicit NavMesh(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
