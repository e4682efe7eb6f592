/*
 * Turns triangles, marked boxes and links into a tiled navigation mesh with Recast and Detour's
 * tile cache. Build checks the settings and input first, since the later float-to-int conversions
 * and array lookups rely on those checks. It then works out the bounds, the tile grid, an area id
 * for each triangle and the voxel sizes, and puts them in a TileBuilder that the tiles share. Each
 * tile with geometry is voxelised, filtered, marked, eroded and cut into layers, whose buffers
 * collect in one list. Build passes that list to the mesh once the links are set, and frees the
 * buffers itself if a tile fails.
 */
#include "engine/navigation/NavMeshBuild.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshImpl.h"

#include <Recast.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// One NaN or infinity would spread into the bounds and the tile grid, and from there into voxel
// indices.
bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// NotWalkable passes this test, because triangles and boxes may carry it. Code that can't accept
// it, such as the link check, has to refuse it separately.
bool IsValidArea(int area)
{
    return area >= 0 && area < NavMeshArea::MAX_AREAS;
}

// Voxel counts of the agent, rounded so that the agent always fits (a small tolerance keeps 0.4 / 0.1 at 4).
// They stay floats until the settings are known to be in range, so that no value converts out of range.
constexpr float CELL_ROUNDING = 1e-4f;

// For clearances the agent needs (height, radius): a part of a cell counts as a whole one. 0.5 /
// 0.2 is 2.5 and gives 3 cells.
float CeilCells(float value, float cell)
{
    return std::ceil(value / cell - CELL_ROUNDING);
}
// For what the agent can climb: a part of a cell is dropped, so the step is not overstated. 0.5 /
// 0.2 is 2.5 and gives 2 cells, and a step lower than one cell gives 0.
float FloorCells(float value, float cell)
{
    return std::floor(value / cell + CELL_ROUNDING);
}

// Recast's longest polygon edge, in metres.
constexpr float MAX_EDGE_LENGTH = 12.0f;
// Regions smaller than this (in cells) are dropped; regions up to the second are merged into neighbours.
constexpr int MIN_REGION_CELLS = 8 * 8;
constexpr int MERGE_REGION_CELLS = 20 * 20;
// Cells of border Recast builds around a tile beyond the agent's radius.
constexpr int TILE_BORDER_CELLS = 3;

// The value is a template parameter so that floats and ints are both printed in their own form.
// Callers build `rule` before the call, whether or not the check fails.
template <class T> void RequireSetting(bool ok, const char* field, const std::string& rule, T value)
{
    if (!ok)
        throw NavMeshException(fmt::format("navigation build settings: {} {} (got {})", field, rule, value));
}

// A voxel size: finite, above 0 and within the range Recast's integer grids can hold.
void RequireCell(float value, const char* field)
{
    using S = NavMeshBuildSettings;
    // Goes from the broadest fault to the narrowest, so the message names the real one: NaN is
    // reported as not finite and -1 as not above 0, rather than both as below the minimum.
    RequireSetting(std::isfinite(value), field, "must be a finite number", value);
    RequireSetting(value > 0.0f, field, "must be above 0", value);
    RequireSetting(value >= S::MIN_CELL, field, fmt::format("must be at least {}", S::MIN_CELL), value);
    RequireSetting(value <= S::MAX_CELL, field, fmt::format("must be at most {}", S::MAX_CELL), value);
}

// Recast turns a marked box into voxel indices before it clamps them to the tile: a huge box would convert
// out of range. Clipped to a margin of two voxels around the tile (and to the span heights a tile can hold)
// it marks exactly the same voxels.
constexpr float MARK_MARGIN_CELLS = 2.0f;
constexpr float MAX_SPAN_CELLS = 65535.0f;

// Works in place on a box in Detour space. With cs 0.2 and a tile starting at x = 10, lo is 9.6,
// so a box starting at -1000 is cut to 9.6, still two voxels outside the tile.
void ClipMarkedBox(float* bmin, float* bmax, const float* tileMin, const float* tileMax, float cs, float ch)
{
    const float lo[3] = {tileMin[0] - MARK_MARGIN_CELLS * cs, tileMin[1] - MARK_MARGIN_CELLS * ch,
                         tileMin[2] - MARK_MARGIN_CELLS * cs};
    // The upper height limit is measured from the tile's floor, not its top, because a marked box
    // may reach far above the geometry. With ch 0.1 it lies 6553.7 above tileMin.
    const float hi[3] = {tileMax[0] + MARK_MARGIN_CELLS * cs,
                         tileMin[1] + (MAX_SPAN_CELLS + MARK_MARGIN_CELLS) * ch,
                         tileMax[2] + MARK_MARGIN_CELLS * cs};
    for (int i = 0; i < 3; ++i) {
        bmin[i] = std::clamp(bmin[i], lo[i], hi[i]);
        bmax[i] = std::clamp(bmax[i], lo[i], hi[i]);
    }
}

// Recast's build context, keeping the last error it reports.
class BuildContext final : public rcContext
{
public:
    // Logging has to be on: Recast skips doLog when it is off, and failures would then carry no
    // reason.
    BuildContext() : rcContext(true) {}
    const std::string& lastError() const { return m_lastError; }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override
    {
        // Warnings and progress messages are ignored. An error stays until the next one replaces
        // it, and Fail adds it to its exception. The length is kept from going negative before it
        // becomes a size.
        if (category == RC_LOG_ERROR)
            m_lastError.assign(message, static_cast<std::size_t>(std::max(length, 0)));
    }

private:
    std::string m_lastError;
};

// Recast's objects come from its own allocator and must go back through the matching rcFree
// function, not delete. Holding them in unique_ptr with these deleters frees them when Fail throws
// halfway through a tile.
struct HeightfieldDeleter
{
    void operator()(rcHeightfield* hf) const { rcFreeHeightField(hf); }
};
struct CompactHeightfieldDeleter
{
    void operator()(rcCompactHeightfield* chf) const { rcFreeCompactHeightfield(chf); }
};
struct LayerSetDeleter
{
    void operator()(rcHeightfieldLayerSet* lset) const { rcFreeHeightfieldLayerSet(lset); }
};

// Everything the tiles share: the geometry in Recast's form and the voxel parameters.
struct TileBuilder
{
    // The builder keeps references, so the settings and the mesh must outlive it. BuildTile reads
    // the mesh's bounds, which therefore have to be set before the first tile.
    const NavMeshBuildSettings& settings;
    const NavMesh::Impl& mesh;
    std::vector<float> vertices;                      // x, y, z
    std::vector<int> indices;                         // three per triangle
    // The shift by one is needed because RC_NULL_AREA is 0: area 0 is stored as 1 and stays
    // distinct from unwalkable ground.
    std::vector<unsigned char> areaIds;               // Recast area per triangle: area + 1, or RC_NULL_AREA
    std::vector<std::array<float, 4>> triangleBounds; // min x, min z, max x, max z
    rcConfig config{};
    BuildContext context;

    // Always throws, so the code after a failed step is not reached. The message reads like
    // "navigation build: rasterizing failed for tile (2, 0): reason", with the reason left out
    // when Recast logged none.
    void Fail(const std::string& what, int tx, int tz) const
    {
        throw NavMeshException(fmt::format("navigation build: {} failed for tile ({}, {}){}{}", what, tx, tz,
                                           context.lastError().empty() ? "" : ": ", context.lastError()));
    }

    // Appends the layers of one tile to `out`; a tile without triangles adds none. When it throws,
    // the layers already in `out` remain there, and the caller has to free them.
    void BuildTile(int tx, int tz, const NavMeshBuildInput& input, std::vector<NavMesh::Impl::TileLayer>& out)
    {
        // The tile's box is widened by the border on all four sides. With 64 cells of 0.25 and a
        // border of 5, a tile is 16 wide and its border 1.25, so tile 1 runs from 14.75 to 33.25
        // past the mesh's minimum. That is 18.5, or 74 cells, which must agree with config.width.
        const float tileWorld = static_cast<float>(config.tileSize) * config.cs;
        const float border = static_cast<float>(config.borderSize) * config.cs;
        float tileMin[3] = {mesh.boundsMin[0] + static_cast<float>(tx) * tileWorld - border,
                            mesh.boundsMin[1],
                            mesh.boundsMin[2] + static_cast<float>(tz) * tileWorld - border};
        float tileMax[3] = {mesh.boundsMin[0] + static_cast<float>(tx + 1) * tileWorld + border,
                            mesh.boundsMax[1],
                            mesh.boundsMin[2] + static_cast<float>(tz + 1) * tileWorld + border};

        std::vector<int> tileIndices;
        std::vector<unsigned char> tileAreas;
        for (std::size_t t = 0; t < triangleBounds.size(); ++t) {
            const auto& b = triangleBounds[t];
            // Compares x and z only, since a tile spans the full height of the mesh. A triangle
            // that just touches the border is kept, and one that crosses several tiles is
            // voxelised in each of them.
            if (b[0] > tileMax[0] || b[2] < tileMin[0] || b[1] > tileMax[2] || b[3] < tileMin[2]) continue;
            // The copied indices still point into the shared vertex array, so each tile needs its
            // own triangle list but no vertices of its own.
            tileIndices.insert(tileIndices.end(), indices.begin() + static_cast<std::ptrdiff_t>(t * 3),
                               indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
            tileAreas.push_back(areaIds[t]);
        }
        if (tileIndices.empty()) return;

        std::unique_ptr<rcHeightfield, HeightfieldDeleter> heightfield(rcAllocHeightfield());
        if (!heightfield || !rcCreateHeightfield(&context, *heightfield, config.width, config.height, tileMin,
                                                 tileMax, config.cs, config.ch))
            Fail("creating the heightfield", tx, tz);
        // The climb is passed as the merge threshold: where spans overlap and their tops lie
        // within a step of each other, the merged span takes the higher area id, so walkable wins
        // over unwalkable.
        if (!rcRasterizeTriangles(&context, vertices.data(), static_cast<int>(vertices.size() / 3),
                                  tileIndices.data(), tileAreas.data(), static_cast<int>(tileAreas.size()),
                                  *heightfield, config.walkableClimb))
            Fail("rasterizing", tx, tz);

        // The order matters. This filter makes obstacles no higher than a step walkable again, and
        // it would undo the ledge filter if it ran after it. The last filter removes ground
        // without room for the agent's height above it.
        rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *heightfield);
        rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *heightfield);
        rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *heightfield);

        std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> compact(rcAllocCompactHeightfield());
        if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                                   *heightfield, *compact))
            Fail("compacting the heightfield", tx, tz);
        // Nothing below reads the heightfield, so its memory is released before the layers are
        // built.
        heightfield.reset();

        // Marked volumes first, so that the erosion keeps agents off what they remove.
        for (const NavMeshBuildBox& box : input.boxes) {
            // The size is the full extent, so half of it goes to each side. The corners are
            // converted to Detour space because the voxel surfaces lie there, heightOffset above
            // the geometry.
            const Vector3 lo = box.center - box.size * 0.5f;
            const Vector3 hi = box.center + box.size * 0.5f;
            float bmin[3];
            float bmax[3];
            mesh.ToDetour(lo, bmin);
            mesh.ToDetour(hi, bmax);
            if (bmin[0] > tileMax[0] || bmax[0] < tileMin[0] || bmin[2] > tileMax[2] || bmax[2] < tileMin[2])
                continue;
            ClipMarkedBox(bmin, bmax, tileMin, tileMax, config.cs, config.ch);
            const unsigned char id = box.area == NavMeshArea::NotWalkable
                                         ? static_cast<unsigned char>(RC_NULL_AREA)
                                         : static_cast<unsigned char>(box.area + 1);
            // Boxes apply in input order, and where two overlap the later one wins. Recast leaves
            // unwalkable spans alone, so a NotWalkable box is final: a later box can't bring its
            // ground back.
            rcMarkBoxArea(&context, bmin, bmax, id, *compact);
        }
        // Shrinks the walkable ground by the agent's radius, so the mesh describes where the
        // agent's centre may be and later queries can treat it as a point.
        if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact))
            Fail("eroding the walkable area", tx, tz);

        // A tile cache layer holds one height per cell, so floors above one another are split into
        // separate layers. The border is left out here, after the erosion has made use of it.
        std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
        if (!layers ||
            !rcBuildHeightfieldLayers(&context, *compact, config.borderSize, config.walkableHeight, *layers))
            Fail("building the layers", tx, tz);

        // Layers beyond the limit are dropped without an error, so a tile with very many stacked
        // floors loses some of them.
        const int count = std::min(layers->nlayers, NavMesh::Impl::MAX_LAYERS_PER_TILE);
        for (int i = 0; i < count; ++i) {
            const rcHeightfieldLayer& layer = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // Detour counts tiles in x and y on the ground plane, so its y is the z of this code.
            header.ty = tz;
            header.tlayer = i;
            std::copy(layer.bmin, layer.bmin + 3, header.bmin);
            std::copy(layer.bmax, layer.bmax + 3, header.bmax);
            // The header keeps these in single bytes. A layer is as wide as the tile without its
            // border, so MAX_TILE_SIZE must not go above 255.
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);

            NavMesh::Impl::TileLayer stored;
            NavMesh::Impl::CopyCompressor compressor;
            // Allocates stored.data, a raw buffer that belongs to whoever holds the list. It has
            // to be released with dtFree.
            const dtStatus status = dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                          layer.cons, &stored.data, &stored.size);
            if (dtStatusFailed(status)) Fail("storing a layer", tx, tz);
            out.push_back(stored);
        }
    }
};

} // namespace

// A visitor sees just the settings listed here, so a new one needs its own line. No ranges are
// checked at this point; that is left to Validate.
void NavMeshBuildSettings::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "agentRadius", agentRadius);
    Field(visitor, "agentHeight", agentHeight);
    Field(visitor, "maxSlope", maxSlope);
    Field(visitor, "stepHeight", stepHeight);
    Field(visitor, "cellSize", cellSize);
    Field(visitor, "cellHeight", cellHeight);
    Field(visitor, "tileSize", tileSize);
}

// Throws on the first rule broken. The single values come first, because the cell counts further
// down divide by cellSize and cellHeight.
void NavMeshBuildSettings::Validate() const
{
    RequireSetting(std::isfinite(agentRadius) && agentRadius >= 0.0f, "agentRadius", "must be 0 or more",
                   agentRadius);
    RequireSetting(std::isfinite(agentHeight) && agentHeight > 0.0f, "agentHeight", "must be above 0",
                   agentHeight);
    RequireSetting(std::isfinite(maxSlope) && maxSlope >= 0.0f && maxSlope < 90.0f, "maxSlope",
                   "must be from 0 to below 90 degrees", maxSlope);
    RequireSetting(std::isfinite(stepHeight) && stepHeight >= 0.0f, "stepHeight", "must be 0 or more",
                   stepHeight);
    RequireCell(cellSize, "cellSize");
    RequireCell(cellHeight, "cellHeight");
    RequireSetting(tileSize >= MIN_TILE_SIZE && tileSize <= MAX_TILE_SIZE, "tileSize",
                   fmt::format("must be from {} to {} voxels", MIN_TILE_SIZE, MAX_TILE_SIZE), tileSize);
    // The comparisons are made on the float counts: a count beyond the limits is never converted.
    const float heightCells = CeilCells(agentHeight, cellHeight);
    RequireSetting(heightCells >= static_cast<float>(MIN_AGENT_HEIGHT_CELLS), "agentHeight",
                   fmt::format("must be at least {} cell heights", MIN_AGENT_HEIGHT_CELLS), agentHeight);
    RequireSetting(heightCells <= static_cast<float>(MAX_HEIGHT_CELLS), "agentHeight",
                   fmt::format("must be at most {} cell heights", MAX_HEIGHT_CELLS), agentHeight);
    // A step of less than one cell height is accepted and becomes a climb of 0.
    RequireSetting(FloorCells(stepHeight, cellHeight) <= static_cast<float>(MAX_HEIGHT_CELLS), "stepHeight",
                   fmt::format("must be at most {} cell heights", MAX_HEIGHT_CELLS), stepHeight);
    // Also bounds the border, which is this radius plus 3 cells. A radius of 0.5 with cells of 0.2
    // takes 3 cells, well within the 32 allowed for a tile of 64.
    RequireSetting(CeilCells(agentRadius, cellSize) <= static_cast<float>(tileSize / 2), "agentRadius",
                   "must be at most half a tile", agentRadius);
}

// The indices count from the start of `triangleVertices`, not from the vertices already collected.
// The arguments are checked before anything is appended, so a refused call leaves the input as it
// was.
void NavMeshBuildInput::AddTriangles(std::span<const Vector3> triangleVertices,
                                     std::span<const int> triangleIndices, int area)
{
    if (triangleIndices.size() % 3 != 0)
        throw NavMeshException(fmt::format("navigation build input: {} indices do not make whole triangles",
                                           triangleIndices.size()));
    if (!IsValidArea(area))
        throw NavMeshException(fmt::format("navigation build input: area {} is not from 0 to {}", area,
                                           NavMeshArea::MAX_AREAS - 1));
    for (std::size_t i = 0; i < triangleIndices.size(); ++i)
        if (triangleIndices[i] < 0 || static_cast<std::size_t>(triangleIndices[i]) >= triangleVertices.size())
            throw NavMeshException(
                fmt::format("navigation build input: index {} ({}) is outside the {} vertices", i,
                            triangleIndices[i], triangleVertices.size()));
    // Must be read before the vertices are appended. With 8 vertices already present, the indices
    // 0, 1, 2 become 8, 9, 10.
    const int offset = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), triangleVertices.begin(), triangleVertices.end());
    for (int index : triangleIndices)
        indices.push_back(index + offset);
    areas.insert(areas.end(), triangleIndices.size() / 3, area);
}

// Adds a box as real geometry, which agents can stand on or be blocked by, whereas MarkBox changes
// the area of ground that is already there. The box is aligned to the axes around its middle:
// centre (0, 1, 0) and size (2, 2, 4) run from (-1, 0, -2) to (1, 2, 2).
void NavMeshBuildInput::AddBox(const Vector3& center, const Vector3& size, int area)
{
    const Vector3 h = size * 0.5f;
    const Vector3 corners[8] = {
        {center.x - h.x, center.y - h.y, center.z - h.z}, {center.x + h.x, center.y - h.y, center.z - h.z},
        {center.x + h.x, center.y - h.y, center.z + h.z}, {center.x - h.x, center.y - h.y, center.z + h.z},
        {center.x - h.x, center.y + h.y, center.z - h.z}, {center.x + h.x, center.y + h.y, center.z - h.z},
        {center.x + h.x, center.y + h.y, center.z + h.z}, {center.x - h.x, center.y + h.y, center.z + h.z},
    };
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order, so corner i
    // + 4 is over corner i. Changing the corner order means changing this table.
    static constexpr int BOX_INDICES[36] = {
        0, 2, 1, 0, 3, 2, // bottom
        4, 5, 6, 4, 6, 7, // top
        0, 1, 5, 0, 5, 4, // -z
        2, 3, 7, 2, 7, 6, // +z
        1, 2, 6, 1, 6, 5, // +x
        3, 0, 4, 3, 4, 7, // -x
    };
    AddTriangles(corners, BOX_INDICES, area);
}

// Nothing is checked here: a bad size or area is reported when Build validates the input, by the
// box's position in the list.
void NavMeshBuildInput::MarkBox(const Vector3& center, const Vector3& size, int area)
{
    boxes.push_back({center, size, area});
}

void NavMeshLinkDesc::Validate(const std::string& what) const
{
    if (!IsFinite(start) || !IsFinite(end))
        throw NavMeshException(fmt::format("{}: its ends must be finite", what));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(radius >= MIN_RADIUS && radius <= MAX_RADIUS))
        throw NavMeshException(fmt::format("{}: its radius must be from {} to {} (got {})", what, MIN_RADIUS,
                                           MAX_RADIUS, radius));
    // Triangles and boxes may use NotWalkable to block ground, but a link exists to be crossed, so
    // it is refused here.
    if (!IsValidArea(area) || area == NavMeshArea::NotWalkable)
        throw NavMeshException(
            fmt::format("{}: its area must be from 0 to {} and not {} (NotWalkable) (got {})", what,
                        NavMeshArea::MAX_AREAS - 1, NavMeshArea::NotWalkable, area));
}

void NavMeshBuildInput::AddLink(const NavMeshLinkDesc& link)
{
    links.push_back(link);
}

// Repeats the checks of AddTriangles because the lists can also be filled directly, and adds those
// the Add and Mark calls leave out, such as finite vertices. An empty input passes.
void NavMeshBuildInput::Validate() const
{
    if (indices.size() % 3 != 0)
        throw NavMeshException(
            fmt::format("navigation build input: {} indices do not make whole triangles", indices.size()));
    const std::size_t triangles = indices.size() / 3;
    if (areas.size() != triangles)
        throw NavMeshException(
            fmt::format("navigation build input: {} areas for {} triangles", areas.size(), triangles));
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!IsFinite(vertices[i]))
            throw NavMeshException(fmt::format("navigation build input: vertex {} is not finite", i));
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size())
            throw NavMeshException(
                fmt::format("navigation build input: index {} ({}) is outside the {} vertices", i, indices[i],
                            vertices.size()));
    for (std::size_t t = 0; t < triangles; ++t)
        if (!IsValidArea(areas[t]))
            throw NavMeshException(
                fmt::format("navigation build input: triangle {} has area {}, not from 0 to {}", t, areas[t],
                            NavMeshArea::MAX_AREAS - 1));
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const NavMeshBuildBox& box = boxes[b];
        // A size of 0 is allowed, but a negative one would swap the box's minimum and maximum,
        // which the clipping and marking in BuildTile take to be in order.
        if (!IsFinite(box.center) || !IsFinite(box.size) || box.size.x < 0 || box.size.y < 0 ||
            box.size.z < 0)
            throw NavMeshException(fmt::format(
                "navigation build input: marked box {} needs a finite centre and a size of 0 or more", b));
        if (!IsValidArea(box.area))
            throw NavMeshException(
                fmt::format("navigation build input: marked box {} has area {}, not from 0 to {}", b,
                            box.area, NavMeshArea::MAX_AREAS - 1));
    }
    if (links.size() > static_cast<std::size_t>(NavMesh::MAX_LINKS))
        throw NavMeshException(
            fmt::format("navigation build input: {} links, more than {}", links.size(), NavMesh::MAX_LINKS));
    for (std::size_t l = 0; l < links.size(); ++l)
        links[l].Validate(fmt::format("navigation build input: link {}", l));
}

// Throws NavMeshException when the settings or input are invalid, the grid is too large or a tile
// fails. An input without triangles is not an error: its bounds start from zero and its tiles
// yield no layers.
std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshBuildSettings& settings, const NavMeshBuildInput& input)
{
    settings.Validate();
    input.Validate();

    auto impl = std::make_unique<Impl>(settings);
    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;

    // The initialisers follow the order of TileBuilder's members, so the two must change together.
    // The empty lists and the config are filled in below, before the first tile is built.
    TileBuilder builder{settings, *impl, {}, {}, {}, {}, {}, {}};
    // Rasterised where they are: the voxel tops, and so the Detour surfaces, come out heightOffset above.
    builder.vertices.reserve(input.vertices.size() * 3);
    for (const Vector3& v : input.vertices)
        builder.vertices.insert(builder.vertices.end(), {v.x, v.y, v.z});
    builder.indices = input.indices;

    // Bounds of the geometry; the voxel grid starts half a cell below its lowest point, so that a surface
    // lying on the grid ends up heightOffset above itself, as every query assumes.
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    if (!builder.vertices.empty())
        rcCalcBounds(builder.vertices.data(), static_cast<int>(builder.vertices.size() / 3), bmin, bmax);
    // With ch 0.2 and a floor at y = 0, the grid starts at -0.1. The floor is then half a cell up,
    // is rounded up to one whole cell, and its voxel top comes out at 0.1.
    bmin[1] -= ch * 0.5f;
    // Leaves headroom for the agent above the highest surface.
    bmax[1] += settings.agentHeight;
    std::copy(bmin, bmin + 3, impl->boundsMin.begin());
    std::copy(bmax, bmax + 3, impl->boundsMax.begin());

    // Counted as floats: a span too wide for the grid is refused before any conversion.
    float tilesX = 0.0f;
    float tilesZ = 0.0f;
    // Reads the bounds stored in impl just above, so it can't be moved before them.
    impl->TileGridOf(tilesX, tilesZ);
    // The negated comparison also refuses a NaN product, which a plain "greater than" would let
    // through to the conversions below.
    if (!(tilesX * tilesZ <= static_cast<float>(Impl::MAX_TILES)))
        throw NavMeshException(fmt::format("navigation build: the geometry spans {} x {} tiles, more than {} "
                                           "(use larger tiles or cells)",
                                           tilesX, tilesZ, Impl::MAX_TILES));
    impl->tilesX = static_cast<int>(tilesX);
    impl->tilesZ = static_cast<int>(tilesZ);

    // A face's tilt is compared through the upward part of its unit normal. For a limit of 45
    // degrees the cosine is about 0.707: a face tilted 30 degrees has 0.866 and is walkable, one
    // tilted 60 degrees has 0.5 and is not.
    const float walkableCos = std::cos(settings.maxSlope * Mathf::PI / 180.0f);
    const std::size_t triangles = input.indices.size() / 3;
    builder.areaIds.resize(triangles);
    builder.triangleBounds.resize(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3& a = input.vertices[static_cast<std::size_t>(input.indices[t * 3])];
        const Vector3& b = input.vertices[static_cast<std::size_t>(input.indices[t * 3 + 1])];
        const Vector3& c = input.vertices[static_cast<std::size_t>(input.indices[t * 3 + 2])];
        // Either winding: a face is walkable when it is flat enough, whichever way it was authored.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const float length = n.magnitude();
        // The length test comes first because a triangle with no area has a zero normal, which
        // would otherwise be divided by zero. Such a triangle counts as unwalkable.
        const bool flatEnough = length > 0.0f && std::fabs(n.y) / length > walkableCos;
        const int area = input.areas[t];
        // Steep and NotWalkable triangles are kept with the null area rather than dropped: they
        // still fill voxels, and so block the agent and limit the headroom below them.
        builder.areaIds[t] = flatEnough && area != NavMeshArea::NotWalkable
                                 ? static_cast<unsigned char>(area + 1)
                                 : static_cast<unsigned char>(RC_NULL_AREA);
        builder.triangleBounds[t] = {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                     std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})};
    }

    rcConfig& config = builder.config;
    config.cs = cs;
    config.ch = ch;
    config.walkableSlopeAngle = settings.maxSlope;
    // Validate() keeps every count below in range.
    config.walkableHeight = static_cast<int>(CeilCells(settings.agentHeight, ch));
    config.walkableClimb = static_cast<int>(FloorCells(settings.stepHeight, ch));
    config.walkableRadius = static_cast<int>(CeilCells(settings.agentRadius, cs));
    config.maxEdgeLen = static_cast<int>(MAX_EDGE_LENGTH / cs);
    config.maxSimplificationError = Impl::MAX_SIMPLIFICATION_ERROR;
    config.minRegionArea = MIN_REGION_CELLS;
    config.mergeRegionArea = MERGE_REGION_CELLS;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.tileSize = settings.tileSize;
    // The border lets the erosion see walls just outside the tile, so neighbouring tiles agree
    // along their shared edge. A radius of 2 cells gives a border of 5, and a tile of 64 then
    // needs a grid 74 cells wide.
    config.borderSize = config.walkableRadius + TILE_BORDER_CELLS;
    config.width = config.tileSize + config.borderSize * 2;
    config.height = config.tileSize + config.borderSize * 2;

    // The entries hold raw buffers that the vector does not free, hence the catch below.
    std::vector<Impl::TileLayer> layers;
    try {
        for (int tz = 0; tz < impl->tilesZ; ++tz)
            for (int tx = 0; tx < impl->tilesX; ++tx)
                builder.BuildTile(tx, tz, input, layers);
        // Needs the total number of layers, so it has to wait until all tiles are built. It stays
        // inside the try so that the buffers are freed if it throws.
        impl->Init(static_cast<int>(layers.size()));
    } catch (...) {
        for (Impl::TileLayer& layer : layers)
            dtFree(layer.data);
        // Rethrown unchanged, so the caller still gets the message naming the step and the tile.
        throw;
    }
    // Comes before the tiles are built because Detour stores off-mesh connections inside the tile
    // data.
    impl->SetLinks(input.links);
    impl->AddLayersAndBuild(layers, "navigation build");
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

} // namespace engine
