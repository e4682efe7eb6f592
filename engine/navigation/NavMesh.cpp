/*
 * Answers path, nearest-point, ray and triangulation queries on a Detour mesh whose tiles are
 * rebuilt from a tile cache when obstacles change. Init creates the cache, mesh and query, and
 * AddLayersAndBuild then fills them. Obstacle calls only record changes in slots; the mesh follows
 * when Update runs SyncObstacles, so queries made before that see the old surface. Queries convert
 * points to Detour's space, map them to polygons and take the resulting heights from the tile
 * layers. The const queries share scratch buffers and caches in Impl, so they must not run at the
 * same time on one mesh.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshDetour.h"
#include "engine/navigation/NavMeshImpl.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Requests between two tile cache updates: an obstacle touches at most DT_MAX_TOUCHED_TILES tiles and an
// update takes at most 64 tiles at a time, so 8 requests can never overflow it.
constexpr int REQUESTS_PER_DRAIN = 8;

constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

// Obstacle slots of the tile cache beyond twice MAX_OBSTACLES (every live obstacle plus as many being
// removed).
constexpr int SPARE_OBSTACLE_SLOTS = 64;
// Bits of a 32-bit Detour reference that name the tile and the polygon; the other 10 are its salt.
constexpr int REFERENCE_INDEX_BITS = 22;
// The query extents sideways: this many agent radii and cells.
constexpr float EXTENT_RADII = 2.0f;
constexpr float EXTENT_CELLS = 2.0f;

// Nearest polygon point by true distance (Detour's own search prefers polygons right under the point),
// inside the search box: Detour also hands over polygons of a tile the box only touches once clamped.
class NearestPolyQuery final : public dtPolyQuery
{
public:
    // Keeps the centre and extents as pointers, so the caller's arrays must outlive the query. The
    // distance limit is the first "best" distance, which makes anything farther lose from the
    // start.
    NearestPolyQuery(const dtNavMeshQuery& query, const float* center, const float* halfExtents,
                     float maxDistanceSqr)
        : m_query(query), m_center(center), m_half(halfExtents), m_bestSqr(maxDistanceSqr)
    {
    }

    // Detour may call this several times in one search, so the best point is carried in members
    // from batch to batch.
    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // Skip polygons whose bounds are already farther than the best point found.
            float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
            // The bounds start inside out, so the first vertex sets both ends.
            float hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (int v = 0; v < polys[i]->vertCount; ++v) {
                const float* p = &tile->verts[polys[i]->verts[v] * 3];
                dtVmin(lo, p);
                dtVmax(hi, p);
            }
            float boundsSqr = 0.0f;
            for (int k = 0; k < 3; ++k) {
                // The gap between the centre and the bounds along one axis, 0 when inside. For
                // bounds 2 to 5, a centre of 1 gives 1, 3 gives 0 and 7 gives 2.
                const float d = std::max({lo[k] - m_center[k], m_center[k] - hi[k], 0.0f});
                boundsSqr += d * d;
            }
            if (boundsSqr > m_bestSqr) continue;
            float closest[3];
            if (dtStatusFailed(m_query.closestPointOnPoly(refs[i], m_center, closest, nullptr))) continue;
            // The distance limit describes a sphere, while this keeps the point in the caller's
            // box. MapPoint sets no real distance limit and relies on the box alone.
            if (std::fabs(closest[0] - m_center[0]) > m_half[0] ||
                std::fabs(closest[1] - m_center[1]) > m_half[1] ||
                std::fabs(closest[2] - m_center[2]) > m_half[2])
                continue;
            const float d = dtVdistSqr(m_center, closest);
            // The first polygon may lie exactly at the limit, so a point on the mesh is found even
            // with a maximum distance of 0. Later ones must be strictly nearer, so the first of
            // several equal polygons stays.
            if (d < m_bestSqr || (m_ref == 0 && d <= m_bestSqr)) {
                m_bestSqr = d;
                m_ref = refs[i];
                dtVcopy(m_nearest, closest);
            }
        }
    }

    dtPolyRef ref() const { return m_ref; }
    const float* nearest() const { return m_nearest; }

private:
    const dtNavMeshQuery& m_query;
    const float* m_center;
    const float* m_half;
    float m_bestSqr;
    // 0 is Detour's null reference and means nothing was found; m_nearest has no meaning until
    // this is set.
    dtPolyRef m_ref = 0;
    float m_nearest[3] = {0, 0, 0};
};

// The triangulation's weld grid: steps per metre. Beyond WELD_MAX_STEPS a float is far coarser than a step,
// and a coordinate is its own key, placed past every grid key of its sign.
constexpr float WELD_STEPS_PER_METRE = 1000.0f;
constexpr float WELD_MAX_STEPS = 1e15f;
// Grid keys stay below 1e15 in size, well under 2^62, and adding 31 bits to 2^62 still fits in 64
// bits.
constexpr std::int64_t WELD_FAR_KEYS = std::int64_t{1} << 62;

// Turns a coordinate into an integer so that nearly equal vertices compare equal: 1.2344 and
// 1.2341 both give 1234, while 1.2346 gives 1235.
std::int64_t WeldStep(float coordinate)
{
    const float steps = coordinate * WELD_STEPS_PER_METRE;
    // Infinity and NaN fail this comparison too, so llround is never given a value it cannot hold.
    if (std::fabs(steps) < WELD_MAX_STEPS) return std::llround(steps);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &coordinate, sizeof(bits));
    // The mask drops the sign bit; the return below puts the sign back by negating the key.
    const std::int64_t key = WELD_FAR_KEYS + static_cast<std::int64_t>(bits & 0x7fffffffu);
    return coordinate < 0.0f ? -key : key;
}

struct WeldKey
{
    // Equality compares all three steps, so vertices whose hashes collide are still kept apart.
    std::int64_t x, y, z;
    bool operator==(const WeldKey&) const = default;
};

// Mixed in unsigned arithmetic: any key hashes without overflow.
struct WeldKeyHash
{
    std::size_t operator()(const WeldKey& k) const
    {
        // Negative keys wrap to large unsigned values, which is well defined, where a signed
        // product could overflow.
        const std::uint64_t h = static_cast<std::uint64_t>(k.x) * 73856093u ^
                                static_cast<std::uint64_t>(k.y) * 19349663u ^
                                static_cast<std::uint64_t>(k.z) * 83492791u;
        return static_cast<std::size_t>(h);
    }
};

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Checks the fields of both shapes whichever is chosen, so a box with a negative radius is refused
// too. It changes nothing, so callers run it before they touch their state.
void ValidateObstacle(const NavMeshObstacleDesc& desc)
{
    const bool ok = IsFinite(desc.center) && IsFinite(desc.size) && std::isfinite(desc.radius) &&
                    std::isfinite(desc.height) && std::isfinite(desc.yaw) && desc.radius >= 0 &&
                    desc.height >= 0 && desc.size.x >= 0 && desc.size.y >= 0 && desc.size.z >= 0;
    if (!ok)
        throw NavMeshException(
            "navigation obstacle: centre, size, radius, height and yaw must be finite, and the "
            "sizes 0 or more");
}

} // namespace

// --- Impl ------------------------------------------------------------------------------------------------

dtStatus NavMesh::Impl::CopyCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                                 unsigned char* compressed, const int maxCompressedSize,
                                                 int* compressedSize)
{
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    // The bytes are stored as they are. SurfaceLayerOf depends on this, as it reads heights
    // straight from the stored data without decompressing.
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus NavMesh::Impl::CopyCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                                   unsigned char* buffer, const int maxBufferSize,
                                                   int* bufferSize)
{
    // The stored size equals the original size, so the room needed is known before copying.
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

// Detour calls this for each tile it builds from the cache, before the tile data is created, so
// both the first build and every obstacle rebuild get their areas, flags and links here.
void NavMesh::Impl::AreaFlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                              unsigned short* polyFlags)
{
    // The tile cache leaves tiles without a bounding-volume tree, and every search then walks all of a
    // tile's polygons.
    params->buildBvTree = true;
    for (int i = 0; i < params->polyCount; ++i) {
        // The cache's area numbers are one higher than the engine's: 1 becomes area 0. A stored 0
        // would give -1 and is clamped to 0.
        const int area = std::clamp(static_cast<int>(polyAreas[i]) - 1, 0, NavMeshArea::MAX_AREAS - 1);
        polyAreas[i] = static_cast<unsigned char>(area);
        // One bit per area, the form that MakeFilter's include flags are matched against.
        polyFlags[i] = static_cast<unsigned short>(1u << area);
    }
    if (links != nullptr) links->SelectFor(*params);
}

void NavMesh::Impl::LinkTable::Set(std::span<const NavMeshLinkDesc> meshLinks, const Impl& mesh)
{
    const std::size_t count = meshLinks.size();
    // Six floats per link, the start point and then the end: link 2 has its start at 12 and its
    // end at 15.
    vertices.resize(count * 6);
    radii.resize(count);
    directions.resize(count);
    areas.resize(count);
    flags.resize(count);
    ids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const NavMeshLinkDesc& link = meshLinks[i];
        mesh.ToDetour(link.start, &vertices[i * 6]);
        mesh.ToDetour(link.end, &vertices[i * 6 + 3]);
        radii[i] = link.radius;
        directions[i] = link.bidirectional ? static_cast<unsigned char>(DT_OFFMESH_CON_BIDIR) : 0;
        areas[i] = static_cast<unsigned char>(link.area);
        flags[i] = static_cast<unsigned short>(1u << link.area);
        // The position in the list is the id, which is how LinkConnection finds the link again in
        // the built tiles.
        ids[i] = static_cast<unsigned int>(i);
    }
    // The tile arrays have room for every link, as all of them may start in one tile. SelectFor
    // can then fill them without resizing.
    tileVertices.resize(vertices.size());
    tileRadii.resize(count);
    tileDirections.resize(count);
    tileAreas.resize(count);
    tileFlags.resize(count);
    tileIds.resize(count);
}

void NavMesh::Impl::LinkTable::SelectFor(dtNavMeshCreateParams& params)
{
    // A link is kept by the tile its start lies in, the far sides of a tile being the next one's: Detour
    // stores it once then, and joins its end wherever that lies.
    std::size_t taken = 0;
    for (std::size_t i = 0; i < radii.size(); ++i) {
        const float* start = &vertices[i * 6];
        // The lower bound is included and the upper is not: between tiles 0 to 10 and 10 to 20, a
        // start at x = 10 belongs to the second alone. Height is not tested.
        if (start[0] < params.bmin[0] || start[0] >= params.bmax[0] || start[2] < params.bmin[2] ||
            start[2] >= params.bmax[2])
            continue;
        // The chosen links are packed at the front of the tile arrays, with the same position in
        // each array, because Detour reads them as parallel arrays.
        std::copy_n(&vertices[i * 6], 6, &tileVertices[taken * 6]);
        tileRadii[taken] = radii[i];
        tileDirections[taken] = directions[i];
        tileAreas[taken] = areas[i];
        tileFlags[taken] = flags[i];
        tileIds[taken] = ids[i];
        ++taken;
    }
    if (taken == 0) return;
    // Detour gets pointers into this table, whose contents last until the next tile's selection
    // overwrites them.
    params.offMeshConVerts = tileVertices.data();
    params.offMeshConRad = tileRadii.data();
    params.offMeshConDir = tileDirections.data();
    params.offMeshConAreas = tileAreas.data();
    params.offMeshConFlags = tileFlags.data();
    params.offMeshConUserID = tileIds.data();
    params.offMeshConCount = static_cast<int>(taken);
}

// Links reach the mesh only while a tile is being built, so they must be set before
// AddLayersAndBuild; tiles already built keep what they had.
void NavMesh::Impl::SetLinks(std::span<const NavMeshLinkDesc> meshLinks)
{
    links.assign(meshLinks.begin(), meshLinks.end());
    linkTable.Set(links, *this);
}

NavMesh::Impl::Impl(const NavMeshBuildSettings& buildSettings)
    : settings(buildSettings), heightOffset(buildSettings.cellHeight * 0.5f), pathPolys(MAX_PATH_POLYS),
      straightPoints(static_cast<std::size_t>(NavMeshPath::MAX_CORNERS) * 3),
      straightFlags(static_cast<std::size_t>(NavMeshPath::MAX_CORNERS)),
      straightRefs(static_cast<std::size_t>(NavMeshPath::MAX_CORNERS))
{
    // A raw pointer to a member of the same object: copying or moving an Impl would leave it aimed
    // at the old one.
    meshProcess.links = &linkTable;
}

NavMesh::Impl::~Impl()
{
    // The query refers to the mesh, so it goes first. Detour's free functions accept null.
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(tileCache);
    dtFreeNavMesh(navMesh);
}

void NavMesh::Impl::TileGridOf(float& tilesAlongX, float& tilesAlongZ) const
{
    const float tileWorld = tileWorldSize();
    // A part of a tile counts as a whole one: 25 units with tiles of 10 need 3. A mesh with no
    // width still gets one tile.
    tilesAlongX = std::max(1.0f, std::ceil((boundsMax[0] - boundsMin[0]) / tileWorld));
    tilesAlongZ = std::max(1.0f, std::ceil((boundsMax[2] - boundsMin[2]) / tileWorld));
}

// Creates the cache, mesh and query, each step relying on the one before. The bounds must be set
// already, since their minimum becomes the origin of both tile grids.
void NavMesh::Impl::Init(int layerCount)
{
    layerCount = std::max(layerCount, 1);
    if (layerCount > MAX_TILES)
        throw NavMeshException(
            fmt::format("navigation mesh: {} tile layers, more than {}", layerCount, MAX_TILES));
    // The smallest number of bits that can number the layers: 5 layers need 3 bits, which gives 8
    // tile slots.
    int tileBits = 0;
    while ((1 << tileBits) < layerCount)
        ++tileBits;

    dtTileCacheParams cacheParams{};
    std::copy(boundsMin.begin(), boundsMin.end(), cacheParams.orig);
    cacheParams.cs = settings.cellSize;
    cacheParams.ch = settings.cellHeight;
    cacheParams.width = settings.tileSize;
    cacheParams.height = settings.tileSize;
    cacheParams.walkableHeight = settings.agentHeight;
    cacheParams.walkableRadius = settings.agentRadius;
    cacheParams.walkableClimb = settings.stepHeight;
    cacheParams.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    cacheParams.maxTiles = 1 << tileBits;
    cacheParams.maxObstacles = MAX_OBSTACLES * 2 + SPARE_OBSTACLE_SLOTS;

    tileCache = dtAllocTileCache();
    // The cache keeps the addresses of these three helpers and calls them on each rebuild, so they
    // must live as long as it does.
    if (tileCache == nullptr ||
        dtStatusFailed(tileCache->init(&cacheParams, &allocator, &compressor, &meshProcess)))
        throw NavMeshException("navigation mesh: the tile cache could not be set up");

    dtNavMeshParams meshParams{};
    // The same origin and tile size as the cache, so that tile (x, z) is the same square in both.
    std::copy(boundsMin.begin(), boundsMin.end(), meshParams.orig);
    meshParams.tileWidth = tileWorldSize();
    meshParams.tileHeight = meshParams.tileWidth;
    meshParams.maxTiles = 1 << tileBits;
    // Tiles and polygons share the index bits: 3 bits for tiles leave 19, or 524288 polygons per
    // tile. More layers therefore mean fewer polygons allowed in each tile.
    meshParams.maxPolys = 1 << (REFERENCE_INDEX_BITS - tileBits);
    navMesh = dtAllocNavMesh();
    if (navMesh == nullptr || dtStatusFailed(navMesh->init(&meshParams)))
        throw NavMeshException("navigation mesh: the Detour mesh could not be set up");

    query = dtAllocNavMeshQuery();
    // The node count limits how far one search can spread; a path search that runs out ends at the
    // best polygon it reached.
    if (query == nullptr || dtStatusFailed(query->init(navMesh, MAX_QUERY_NODES)))
        throw NavMeshException("navigation mesh: the query could not be set up");
}

// Takes over the layers' data. Whether it returns or throws, the list is empty afterwards and each
// block belongs to the cache or has been freed.
void NavMesh::Impl::AddLayersAndBuild(std::vector<TileLayer>& layers, const std::string& sourceName)
{
    // Marks the first layer not yet handed over; it lives outside the try block so that the
    // handler can read it.
    std::size_t next = 0;
    try {
        for (; next < layers.size(); ++next) {
            const dtStatus status = tileCache->addTile(layers[next].data, layers[next].size,
                                                       DT_COMPRESSEDTILE_FREE_DATA, nullptr);
            if (dtStatusFailed(status))
                throw NavMeshException(
                    fmt::format("{}: tile layer {} was refused (bad or repeated layer)", sourceName, next));
            // The cache now owns the block and frees it, as the free-data flag asks.
            layers[next].data = nullptr;
        }
        for (int tz = 0; tz < tilesZ; ++tz)
            for (int tx = 0; tx < tilesX; ++tx)
                if (dtStatusFailed(tileCache->buildNavMeshTilesAt(tx, tz, navMesh)))
                    throw NavMeshException(fmt::format(
                        "{}: tile ({}, {}) could not be built (too many polygons?)", sourceName, tx, tz));
    } catch (...) {
        // A refused layer is still at next and is freed with those after it. If a tile build
        // failed, next is already at the end and nothing is freed twice.
        for (; next < layers.size(); ++next)
            dtFree(layers[next].data);
        layers.clear();
        throw;
    }
    layers.clear();
    ForgetSurfaceLayers();
}

Vector3 NavMesh::Impl::extents() const
{
    // An agent radius of 0.5 and cells of 0.2 give 2 * 0.5 + 2 * 0.2 = 1.4 to each side.
    const float side = EXTENT_RADII * settings.agentRadius + EXTENT_CELLS * settings.cellSize;
    return {side, settings.agentHeight, side};
}

void NavMesh::Impl::MakeFilter(int areaMask, dtQueryFilter& filter)
{
    // Detour's flags have 16 bits, so higher mask bits are dropped. A mask of -1 becomes 0xffff
    // and admits every flagged polygon; a mask of 0 admits none.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
}

bool NavMesh::Impl::FindNearest(const float* center, const float* halfExtents, float maxDistance,
                                const dtQueryFilter& filter, dtPolyRef& ref, float* nearest) const
{
    ref = 0;
    // Clip the search box to the tile grid: a huge radius then costs no more than the whole mesh.
    const float tileWorld = tileWorldSize();
    // The height range gets one cell of slack at each end, so a surface lying exactly on the
    // bounds stays inside the box.
    const float gridMin[3] = {boundsMin[0], boundsMin[1] - settings.cellHeight, boundsMin[2]};
    const float gridMax[3] = {boundsMin[0] + tileWorld * static_cast<float>(tilesX),
                              boundsMax[1] + settings.cellHeight,
                              boundsMin[2] + tileWorld * static_cast<float>(tilesZ)};
    float boxCenter[3];
    float boxHalf[3];
    for (int i = 0; i < 3; ++i) {
        const float lo = std::max(center[i] - halfExtents[i], gridMin[i]);
        const float hi = std::min(center[i] + halfExtents[i], gridMax[i]);
        // Written as a negation so that a NaN bound ends the search as well as a box wholly
        // outside the grid.
        if (!(lo <= hi)) return false;
        // The clipped box can have another centre: a centre of 5 with a half size of 100 on a grid
        // from 0 to 30 becomes centre 15, half size 15.
        boxCenter[i] = (lo + hi) * 0.5f;
        boxHalf[i] = (hi - lo) * 0.5f;
    }
    // Distances are still measured from the caller's own centre and extents; only the box given to
    // Detour is clipped.
    NearestPolyQuery nearestQuery(*query, center, halfExtents, maxDistance * maxDistance);
    query->queryPolygons(boxCenter, boxHalf, &filter, &nearestQuery);
    if (nearestQuery.ref() == 0) return false;
    ref = nearestQuery.ref();
    dtVcopy(nearest, nearestQuery.nearest());
    return true;
}

bool NavMesh::Impl::MapPoint(const Vector3& point, const dtQueryFilter& filter, dtPolyRef& ref,
                             float* nearest) const
{
    if (!IsFinite(point)) return false;
    float center[3];
    ToDetour(point, center);
    const Vector3 e = extents();
    const float half[3] = {e.x, e.y, e.z};
    // The largest float squares to infinity, so distance excludes nothing and the extents alone
    // decide.
    return FindNearest(center, half, std::numeric_limits<float>::max(), filter, ref, nearest);
}

// Finds the height grid under a polygon, remembering it per mesh tile. Null means there is no grid
// to read, and OnSurface then keeps the polygon's height.
const NavMesh::Impl::SurfaceLayer* NavMesh::Impl::SurfaceLayerOf(dtPolyRef ref) const
{
    unsigned int salt = 0;
    unsigned int tileIndex = 0;
    unsigned int polyIndex = 0;
    navMesh->decodePolyId(ref, salt, tileIndex, polyIndex);
    if (tileIndex >= surfaceLayers.size()) return nullptr;
    SurfaceLayer& known = surfaceLayers[tileIndex];
    // A slot that receives a new tile gets a new salt, so an entry for an earlier tile does not
    // match and is looked up again.
    if (known.header != nullptr && known.salt == salt) return &known;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(navMesh->getTileAndPolyByRef(ref, &tile, &poly))) return nullptr;
    // The lookup goes by grid position and layer, because a tile's index in the mesh need not be
    // its index in the cache.
    const dtCompressedTile* layer =
        tileCache->getTileAt(tile->header->x, tile->header->y, tile->header->layer);
    if (layer == nullptr || layer->header == nullptr) return nullptr;
    // The copying compressor leaves the layer's grids as they are: heights first, 0xff where empty.
    known = {salt, layer->header, layer->compressed};
    return &known;
}

void NavMesh::Impl::ForgetSurfaceLayers()
{
    // Sized to the mesh's tile slots so that any decoded tile index fits. The entries hold
    // pointers into the cache's data, so they are dropped whenever tiles change.
    surfaceLayers.assign(static_cast<std::size_t>(navMesh->getMaxTiles()), SurfaceLayer{});
}

// Replaces the simplified polygon's height with that of the cell under the point, leaving x and z
// as they are.
Vector3 NavMesh::Impl::OnSurface(dtPolyRef ref, const float* v) const
{
    Vector3 world = FromDetour(v);
    const SurfaceLayer* layer = SurfaceLayerOf(ref);
    if (layer == nullptr) return world;
    const dtTileCacheLayerHeader& header = *layer->header;
    const unsigned char* heights = layer->heights;
    // With a layer starting at 10 and cells of 0.5, a point at 11.2 lies in column 2.
    const float column = std::floor((v[0] - header.bmin[0]) / settings.cellSize);
    const float row = std::floor((v[2] - header.bmin[2]) / settings.cellSize);
    // A point beyond the layer's grid and its neighbour cells keeps the polygon's height (and is not
    // converted to a cell index it could not hold).
    if (!(column >= -1.0f && column <= static_cast<float>(header.width)) ||
        !(row >= -1.0f && row <= static_cast<float>(header.height)))
        return world;
    const int cx = static_cast<int>(column);
    const int cz = static_cast<int>(row);
    // The cell under the point; on the mesh's border that cell may be empty: then the neighbour whose
    // height is nearest the polygon's.
    float best = std::numeric_limits<float>::max();
    // This stays in use if all nine cells are empty or outside the grid.
    float height = v[1];
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx;
            const int z = cz + dz;
            if (x < 0 || z < 0 || x >= header.width || z >= header.height) continue;
            const unsigned char h = heights[x + z * header.width];
            if (h == 0xff) continue;
            // Heights are stored in whole cells: 10 with a cell height of 0.2 above a base of 1 is
            // 3.
            const float y = header.bmin[1] + static_cast<float>(h) * settings.cellHeight;
            // The point's own cell scores -1, below any distance, so it wins whenever it is
            // filled, wherever it comes in the loop.
            const float score = dx == 0 && dz == 0 ? -1.0f : std::fabs(y - v[1]);
            if (score < best) {
                best = score;
                height = y;
            }
        }
    world.y = height - heightOffset;
    return world;
}

int NavMesh::Impl::AreaOf(dtPolyRef ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // A reference that no longer names a polygon reports area 0.
    if (dtStatusFailed(navMesh->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return poly->getArea();
}

// One update call does a limited amount of work, so it is repeated until the cache says the mesh
// has caught up.
void NavMesh::Impl::DrainTileCache()
{
    bool upToDate = false;
    while (!upToDate)
        if (dtStatusFailed(tileCache->update(0.0f, navMesh, &upToDate)))
            throw NavMeshException("navigation mesh: rebuilding a tile for an obstacle failed");
}

dtObstacleRef NavMesh::Impl::CarveObstacle(const NavMeshObstacleDesc& desc)
{
    // Widened by the agent radius (the tile cache does not), and reaching a step below its base.
    const float widen = settings.agentRadius;
    const float step = settings.stepHeight;
    // Repeats only while the cache's request queue is full; each round empties the queue before
    // trying again.
    for (;;) {
        dtObstacleRef ref = 0;
        dtStatus status;
        if (desc.shape == NavMeshObstacleShape::Capsule) {
            float base[3];
            // The base drops by a step and the height grows by a step, so the top stays put:
            // centre 2, height 2 and step 0.4 cover 0.6 to 3.
            ToDetour(desc.center - Vector3(0.0f, desc.height * 0.5f + step, 0.0f), base);
            status = tileCache->addObstacle(base, desc.radius + widen, desc.height + step, &ref);
        } else {
            float center[3];
            // A box is given by its centre, so it moves down half a step while growing by a whole
            // one. With the capsule's numbers, centre 1.8 and half height 1.2 again cover 0.6 to
            // 3.
            ToDetour(desc.center - Vector3(0.0f, step * 0.5f, 0.0f), center);
            const float half[3] = {desc.size.x * 0.5f + widen, (desc.size.y + step) * 0.5f,
                                   desc.size.z * 0.5f + widen};
            status = tileCache->addBoxObstacle(center, half, desc.yaw * DEG_TO_RAD, &ref);
        }
        if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            DrainTileCache();
            continue;
        }
        // Other failures, such as no free obstacle slot, would not go away by retrying.
        if (dtStatusFailed(status))
            throw NavMeshException("navigation mesh: the tile cache refused an obstacle");
        return ref;
    }
}

void NavMesh::Impl::UncarveObstacle(dtObstacleRef ref)
{
    for (;;) {
        // Only a full queue is retried; any other result ends the loop without an error.
        const dtStatus status = tileCache->removeObstacle(ref);
        if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            DrainTileCache();
            continue;
        }
        return;
    }
}

// Brings the mesh in line with the recorded obstacle changes. Returns true only if the cache was
// asked for something, so changes to obstacles that do not carve give false.
bool NavMesh::Impl::SyncObstacles()
{
    bool changed = false;
    int requests = 0;
    auto request = [&](auto&& action) {
        // The ninth request first drains the eight before it, keeping the count within what one
        // update can take.
        if (requests == REQUESTS_PER_DRAIN) {
            DrainTileCache();
            requests = 0;
        }
        action();
        ++requests;
        changed = true;
    };
    for (NavMeshObstacleId id : dirtyObstacles) {
        auto it = obstacles.find(id);
        // An id may name a slot that is already gone or handled, and is then skipped.
        if (it == obstacles.end() || !it->second.dirty) continue;
        ObstacleSlot& slot = it->second;
        slot.dirty = false;
        if (slot.ref != 0) {
            const dtObstacleRef old = slot.ref;
            // Cleared before the request, so the slot does not go on naming an obstacle that is
            // being removed.
            slot.ref = 0;
            request([&] { UncarveObstacle(old); });
        }
        // A changed obstacle is taken out and added again, as two requests. One that does not
        // carve stays in the slot table only.
        if (!slot.removed && slot.desc.carving) request([&] { slot.ref = CarveObstacle(slot.desc); });
        // Erased last, because the steps above still use the slot.
        if (slot.removed) obstacles.erase(it);
    }
    dirtyObstacles.clear();
    if (changed) {
        // Everything derived from the tiles is renewed only after this last drain; a cache cleared
        // earlier could be filled again from tiles about to be replaced.
        DrainTileCache();
        ++version;
        triangulationValid = false;
        ForgetSurfaceLayers();
    }
    return changed;
}

// --- NavMesh ---------------------------------------------------------------------------------------------

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs it to be for deletion.
NavMesh::~NavMesh() = default;

const NavMeshBuildSettings& NavMesh::settings() const
{
    return m_impl->settings;
}

Vector3 NavMesh::queryExtents() const
{
    return m_impl->extents();
}

std::uint32_t NavMesh::version() const
{
    return m_impl->version;
}

// The mesh keeps ownership, and later updates change the tiles seen through this reference.
const dtNavMesh& NavMeshDetour::MeshOf(const NavMesh& mesh)
{
    return *mesh.m_impl->navMesh;
}

float NavMeshDetour::HeightOffsetOf(const NavMesh& mesh)
{
    return mesh.m_impl->heightOffset;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const
{
    const Impl& m = *m_impl;
    // Reset first, so that each early return leaves an empty, invalid path and not the caller's
    // previous one.
    path.m_corners.clear();
    path.m_status = NavMeshPathStatus::PathInvalid;

    dtQueryFilter filter;
    Impl::MakeFilter(areaMask, filter);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float startPos[3];
    float endPos[3];
    if (!m.MapPoint(from, filter, startRef, startPos) || !m.MapPoint(to, filter, endRef, endPos))
        return false;

    int count = 0;
    // Finds the chain of polygons from start to end. It goes into a shared buffer that the corner
    // search and the loop below still read.
    dtStatus status = m.query->findPath(startRef, endRef, startPos, endPos, &filter, m.pathPolys.data(),
                                        &count, Impl::MAX_PATH_POLYS);
    if (dtStatusFailed(status) || count == 0) return false;
    // A chain cut off at the buffer's size also counts as partial, which the last polygon shows by
    // not being the end's.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || m.pathPolys[count - 1] != endRef;
    float target[3];
    dtVcopy(target, endPos);
    // A partial path ends at the point of its last polygon nearest the wanted end.
    if (partial) m.query->closestPointOnPoly(m.pathPolys[count - 1], endPos, target, nullptr);

    int corners = 0;
    // Pulls the polygon chain tight into corner points, the start and the target included.
    status = m.query->findStraightPath(startPos, target, m.pathPolys.data(), count, m.straightPoints.data(),
                                       m.straightFlags.data(), m.straightRefs.data(), &corners,
                                       NavMeshPath::MAX_CORNERS, 0);
    if (dtStatusFailed(status) || corners == 0) return false;
    // More corners than fit: those found are kept, but the path stops short of its target.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) partial = true;
    for (int i = 0; i < corners; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // The end point's entry names no polygon: it lies on the last one of the path.
        const dtPolyRef ref = m.straightRefs[at] != 0 ? m.straightRefs[at] : m.pathPolys[count - 1];
        path.m_corners.push_back(m.OnSurface(ref, &m.straightPoints[at * 3]));
    }
    path.m_status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) const
{
    const Impl& m = *m_impl;
    hit = NavMeshHit{};
    // The negated test refuses NaN as well as negative distances. The hit has been reset by then,
    // so a failure leaves no old result.
    if (!IsFinite(point) || !(maxDistance >= 0.0f)) return false;
    dtQueryFilter filter;
    Impl::MakeFilter(areaMask, filter);
    float center[3];
    m.ToDetour(point, center);
    // A cube around the search sphere; FindNearest also applies the distance, so the cube's
    // corners do not count.
    const float half[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (!m.FindNearest(center, half, maxDistance, filter, ref, nearest)) return false;
    hit.position = m.OnSurface(ref, nearest);
    // Measured to the point with its final surface height, so it can differ a little from the
    // distance used in the search.
    hit.distance = (hit.position - point).magnitude();
    hit.mask = NavMeshArea::Mask(m.AreaOf(ref));
    hit.hit = true;
    return true;
}

// Returns true when the ray is blocked. Input that cannot be used also counts as blocked, with a
// distance of 0, so a caller never takes it for a clear line.
bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) const
{
    const Impl& m = *m_impl;
    hit = NavMeshHit{};
    dtQueryFilter filter;
    Impl::MakeFilter(areaMask, filter);
    dtPolyRef startRef = 0;
    float start[3];
    if (!IsFinite(target) || !m.MapPoint(source, filter, startRef, start)) {
        hit.position = source;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    float end[3];
    m.ToDetour(target, end);
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    int count = 0;
    // The start is on the mesh but the ray gave no result, so the hit is reported at the mapped
    // start.
    if (dtStatusFailed(m.query->raycast(startRef, start, end, &filter, &t, normal, m.pathPolys.data(), &count,
                                        Impl::MAX_PATH_POLYS)) ||
        count == 0) {
        hit.position = m.FromDetour(start);
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    // Detour gives the fraction of the way to the wall, or a huge value if the end was reached.
    // From 0 to 10, t = 0.3 is a hit at 3.
    const bool blocked = t <= 1.0f;
    float point[3];
    if (blocked)
        dtVlerp(point, start, end, t);
    else
        dtVcopy(point, end);
    // The ray runs in the ground plane: take the height of the last polygon crossed.
    const dtPolyRef last = m.pathPolys[count - 1];
    float onMesh[3];
    if (dtStatusFailed(m.query->closestPointOnPoly(last, point, onMesh, nullptr))) dtVcopy(onMesh, point);
    hit.position = m.OnSurface(last, onMesh);
    hit.normal = blocked ? Vector3(normal[0], normal[1], normal[2]) : Vector3();
    // Both ends are taken on the surface, so height differences along the way count.
    hit.distance = (hit.position - m.OnSurface(startRef, start)).magnitude();
    hit.mask = NavMeshArea::Mask(m.AreaOf(last));
    hit.hit = blocked;
    return blocked;
}

const NavMeshTriangulation& NavMesh::CalculateTriangulation() const
{
    const Impl& m = *m_impl;
    // The result is kept until SyncObstacles changes the mesh. The next rebuild reuses the same
    // object, so a held reference then shows the new triangles.
    if (m.triangulationValid) return m.triangulation;

    NavMeshTriangulation& out = m.triangulation;
    out.vertices.clear();
    out.indices.clear();
    out.areas.clear();

    // Vertices on tile borders repeat in both tiles: weld them on a millimetre grid.
    std::unordered_map<WeldKey, int, WeldKeyHash> welded;
    auto vertexIndex = [&](const float* v) {
        const Vector3 p = m.FromDetour(v);
        const WeldKey key{WeldStep(p.x), WeldStep(p.y), WeldStep(p.z)};
        // The number offered is the position the vertex would take. A known key keeps its old
        // number and adds no vertex, so the two stay in step.
        auto [it, inserted] = welded.try_emplace(key, static_cast<int>(out.vertices.size()));
        if (inserted) out.vertices.push_back(p);
        return it->second;
    };

    const dtNavMesh& mesh = *m.navMesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile == nullptr || tile->header == nullptr) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Links are stored as polygons too, but have no surface to triangulate.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (unsigned int t = 0; t < detail.triCount; ++t) {
                // Four bytes per triangle: three vertex numbers and then edge flags, which are not
                // needed here.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + t) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Numbers below the polygon's vertex count are its own corners and the rest
                    // are extra detail vertices: with 4 corners, number 5 is the tile's detail
                    // vertex at vertBase + 1.
                    const float* v =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(detail.vertBase + (tri[k] - poly.vertCount)) * 3];
                    out.indices.push_back(vertexIndex(v));
                }
                // One area per triangle, so triangle n has its indices from 3 * n on.
                out.areas.push_back(poly.getArea());
            }
        }
    }
    m.triangulationValid = true;
    return out;
}

std::span<const NavMeshLinkDesc> NavMesh::links() const
{
    return m_impl->links;
}

// Searches every tile for the link with this index. If no tile stored it, the connection is
// returned with its initial values.
NavMeshLinkConnection NavMesh::LinkConnection(std::size_t index) const
{
    NavMeshLinkConnection connection;
    const dtNavMesh& mesh = *m_impl->navMesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile == nullptr || tile->header == nullptr) continue;
        for (int c = 0; c < tile->header->offMeshConCount; ++c) {
            const dtOffMeshConnection& link = tile->offMeshCons[c];
            if (link.userId != index) continue;
            // The link's polygon has an edge-0 link where its start met the mesh, an edge-1 link at its end;
            // Detour moves the polygon's two vertices onto the points met.
            const dtPoly& poly = tile->polys[link.poly];
            // The polygon's links form a chain through the tile's link array, ended by the null
            // link.
            for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                connection.start = connection.start || tile->links[k].edge == 0;
                connection.end = connection.end || tile->links[k].edge == 1;
            }
            connection.startOnMesh = m_impl->FromDetour(&tile->verts[poly.verts[0] * 3]);
            connection.endOnMesh = m_impl->FromDetour(&tile->verts[poly.verts[1] * 3]);
        }
    }
    return connection;
}

NavMeshObstacleId NavMesh::AddObstacle(const NavMeshObstacleDesc& obstacle)
{
    Impl& m = *m_impl;
    // All checks come before the first change, so a refused obstacle leaves the mesh as it was.
    ValidateObstacle(obstacle);
    if (obstacle.carving && m.carvingObstacles >= MAX_OBSTACLES)
        throw NavMeshException(fmt::format("navigation mesh: more than {} carving obstacles", MAX_OBSTACLES));
    // Ids come from a counter, and removing an obstacle does not give its id back.
    const NavMeshObstacleId id = m.nextObstacleId++;
    Impl::ObstacleSlot& slot = m.obstacles[id];
    slot.desc = obstacle;
    slot.dirty = true;
    m.dirtyObstacles.push_back(id);
    m.carvingObstacles += obstacle.carving ? 1 : 0;
    return id;
}

void NavMesh::SetObstacle(NavMeshObstacleId id, const NavMeshObstacleDesc& obstacle)
{
    Impl& m = *m_impl;
    auto it = m.obstacles.find(id);
    // An obstacle that was removed but not yet synchronised already counts as gone.
    if (it == m.obstacles.end() || it->second.removed)
        throw NavMeshException(fmt::format("navigation mesh: no obstacle with id {}", id));
    ValidateObstacle(obstacle);
    Impl::ObstacleSlot& slot = it->second;
    // Only switching carving on needs a free place; an obstacle that already carves can change
    // even at the limit.
    if (obstacle.carving && !slot.desc.carving && m.carvingObstacles >= MAX_OBSTACLES)
        throw NavMeshException(fmt::format("navigation mesh: more than {} carving obstacles", MAX_OBSTACLES));
    // Adds 1 when carving is switched on, takes 1 off when it is switched off, and otherwise
    // changes nothing.
    m.carvingObstacles += (obstacle.carving ? 1 : 0) - (slot.desc.carving ? 1 : 0);
    slot.desc = obstacle;
    // The flag keeps each id in the list once, however often it changes between updates; the last
    // description wins.
    if (!slot.dirty) {
        slot.dirty = true;
        m.dirtyObstacles.push_back(id);
    }
}

void NavMesh::RemoveObstacle(NavMeshObstacleId id)
{
    Impl& m = *m_impl;
    auto it = m.obstacles.find(id);
    if (it == m.obstacles.end() || it->second.removed)
        throw NavMeshException(fmt::format("navigation mesh: no obstacle with id {}", id));
    Impl::ObstacleSlot& slot = it->second;
    // The place is free at once, while the old obstacle stays in the cache until the next update.
    // That is why the cache has more slots than MAX_OBSTACLES.
    m.carvingObstacles -= slot.desc.carving ? 1 : 0;
    // The slot itself must stay until SyncObstacles, which needs its reference to take the
    // obstacle out of the cache.
    slot.removed = true;
    if (!slot.dirty) {
        slot.dirty = true;
        m.dirtyObstacles.push_back(id);
    }
}

bool NavMesh::HasObstacle(NavMeshObstacleId id) const
{
    auto it = m_impl->obstacles.find(id);
    return it != m_impl->obstacles.end() && !it->second.removed;
}

const NavMeshObstacleDesc& NavMesh::obstacle(NavMeshObstacleId id) const
{
    auto it = m_impl->obstacles.find(id);
    if (it == m_impl->obstacles.end() || it->second.removed)
        throw NavMeshException(fmt::format("navigation mesh: no obstacle with id {}", id));
    // Refers into the slot: SetObstacle changes what it shows, and the update after a removal ends
    // its life.
    return it->second.desc;
}

bool NavMesh::Update()
{
    return m_impl->SyncObstacles();
}

} // namespace engine
