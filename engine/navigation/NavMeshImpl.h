#pragma once

// Private to engine/navigation: the Detour side of NavMesh, shared by the mesh and its agents.

#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {

struct NavMesh::Impl
{
    static constexpr int MAX_PATH_POLYS = 1024;
    static constexpr int MAX_QUERY_NODES = 4096;
    static constexpr int MAX_LAYERS_PER_TILE = 32;
    // Tiles of the grid, and tile layers of a mesh: Detour's 32-bit references keep 22 bits for both.
    static constexpr int MAX_TILES = 1 << 14;
    static constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;

    // Tiles are kept uncompressed: the "compressor" copies.
    struct CopyCompressor final : dtTileCacheCompressor
    {
        int maxCompressedSize(const int bufferSize) override { return bufferSize; }
        dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                          const int maxCompressedSize, int* compressedSize) override;
        dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                            const int maxBufferSize, int* bufferSize) override;
    };

    // The off-mesh links in Detour's form, and the share of them a tile being built holds.
    struct LinkTable
    {
        std::vector<float> vertices; // start and end of each link, Detour space
        std::vector<float> radii;
        std::vector<unsigned char> directions; // DT_OFFMESH_CON_BIDIR or 0
        std::vector<unsigned char> areas;
        std::vector<unsigned short> flags;
        std::vector<unsigned int> ids; // the link's index
        // The links whose start lies in the tile being built; sized for every link once.
        std::vector<float> tileVertices;
        std::vector<float> tileRadii;
        std::vector<unsigned char> tileDirections;
        std::vector<unsigned char> tileAreas;
        std::vector<unsigned short> tileFlags;
        std::vector<unsigned int> tileIds;

        void Set(std::span<const NavMeshLinkDesc> links, const Impl& mesh);
        // Hands the tile's links to Detour's build parameters (the tile's box in params).
        void SelectFor(dtNavMeshCreateParams& params);
    };

    // Turns the tile cache's area ids (our area + 1, 0 being "no surface") into Detour areas and flags:
    // a polygon of area a gets flag 1 << a, so a query filter's include flags are the area mask. Adds the
    // off-mesh links that start in the tile.
    struct AreaFlagsProcess final : dtTileCacheMeshProcess
    {
        LinkTable* links = nullptr;
        void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                     unsigned short* polyFlags) override;
    };

    struct ObstacleSlot
    {
        NavMeshObstacleDesc desc;
        dtObstacleRef ref = 0; // in the tile cache, or 0
        bool removed = false;
        bool dirty = false;
    };

    // One voxel layer of a tile, as the tile cache stores it (header followed by the layer grids).
    struct TileLayer
    {
        unsigned char* data = nullptr; // allocated with dtAlloc
        int size = 0;
    };

    NavMeshBuildSettings settings;
    float heightOffset = 0.0f; // Detour surface height = world surface height + heightOffset
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    int tilesX = 1;
    int tilesZ = 1;

    std::vector<NavMeshLinkDesc> links;
    LinkTable linkTable;

    dtTileCacheAlloc allocator;
    CopyCompressor compressor;
    AreaFlagsProcess meshProcess;
    dtNavMesh* navMesh = nullptr;
    dtTileCache* tileCache = nullptr;
    dtNavMeshQuery* query = nullptr;

    std::unordered_map<NavMeshObstacleId, ObstacleSlot> obstacles;
    std::vector<NavMeshObstacleId> dirtyObstacles;
    NavMeshObstacleId nextObstacleId = 1;
    int carvingObstacles = 0; // live obstacles with carving on
    std::uint32_t version = 0;

    // The voxel layer under each Detour tile (by tile index), found on first use and forgotten whenever the
    // mesh changes: rebuilding a tile for an obstacle may put another tile in its slot.
    struct SurfaceLayer
    {
        unsigned int salt = 0;
        const dtTileCacheLayerHeader* header = nullptr; // null: not looked up yet
        const unsigned char* heights = nullptr;
    };
    mutable std::vector<SurfaceLayer> surfaceLayers;

    mutable NavMeshTriangulation triangulation;
    mutable bool triangulationValid = false;
    mutable std::vector<dtPolyRef> pathPolys;
    mutable std::vector<float> straightPoints;
    mutable std::vector<unsigned char> straightFlags;
    mutable std::vector<dtPolyRef> straightRefs;

    explicit Impl(const NavMeshBuildSettings& buildSettings);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The tiles that cover the bounds along x and z (at least one each way), given as floats so that a grid
    // beyond MAX_TILES can be refused before any conversion; `boundsMin` and `boundsMax` must be set.
    void TileGridOf(float& tilesAlongX, float& tilesAlongZ) const;
    float tileWorldSize() const { return static_cast<float>(settings.tileSize) * settings.cellSize; }

    // Sets up the tile cache, the Detour mesh and the query for `layerCount` layers; `boundsMin`,
    // `boundsMax`, `tilesX` and `tilesZ` must be set. Throws NavMeshException.
    void Init(int layerCount);
    // Keeps the links (checked by the caller) for the tiles to come; before AddLayersAndBuild.
    void SetLinks(std::span<const NavMeshLinkDesc> meshLinks);
    // Hands the layers to the tile cache (which then owns them) and builds every tile.
    // Layers not taken are freed. Throws NavMeshException naming `sourceName`.
    void AddLayersAndBuild(std::vector<TileLayer>& layers, const std::string& sourceName);

    void ToDetour(const Vector3& v, float* out) const
    {
        out[0] = v.x;
        out[1] = v.y + heightOffset;
        out[2] = v.z;
    }
    Vector3 FromDetour(const float* v) const { return {v[0], v[1] - heightOffset, v[2]}; }
    // FromDetour at the height of the voxel surface under `v` rather than the polygon's: a polygon spans
    // steps and slopes with flat triangles, and the tile cache builds no finer detail.
    Vector3 OnSurface(dtPolyRef ref, const float* v) const;
    // The voxel layer the polygon was built from, or null for a reference that names no polygon.
    const SurfaceLayer* SurfaceLayerOf(dtPolyRef ref) const;
    void ForgetSurfaceLayers();

    // Nearest polygon point to `center` (Detour space) within the box of `halfExtents` and, measured as a
    // true distance, within `maxDistance`. The search box is clipped to the mesh bounds.
    bool FindNearest(const float* center, const float* halfExtents, float maxDistance,
                     const dtQueryFilter& filter, dtPolyRef& ref, float* nearest) const;
    // Nearest point within the query extents.
    bool MapPoint(const Vector3& point, const dtQueryFilter& filter, dtPolyRef& ref, float* nearest) const;

    static void MakeFilter(int areaMask, dtQueryFilter& filter);
    Vector3 extents() const;
    int AreaOf(dtPolyRef ref) const;

    // Applies the pending obstacle changes to the tile cache and rebuilds the touched tiles.
    bool SyncObstacles();
    dtObstacleRef CarveObstacle(const NavMeshObstacleDesc& desc);
    void UncarveObstacle(dtObstacleRef ref);
    void DrainTileCache();
};

} // namespace engine
