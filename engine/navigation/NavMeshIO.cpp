#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshImpl.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

// Baked navigation data, in host byte order:
//   "VXNAVMSH", u32 format version, u64 FNV-1a checksum of everything after it,
//   the build settings (six f32, one i32), the bounds (six f32), the tile grid (two i32),
//   u32 layer count, then each voxel layer as u32 size and its bytes (tile cache header and grids),
//   then (from version 2 on) u32 link count and each off-mesh link: start and end (six f32), radius (f32),
//   area (u8), flags (u8: bit 0 both ways) and two zero bytes.
// Version 1 files, which have no links, still load.

namespace engine {

namespace {

constexpr char MAGIC[8] = {'V', 'X', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t FORMAT_VERSION = 2;
constexpr std::uint32_t FIRST_VERSION_WITH_LINKS = 2;
constexpr std::uint8_t LINK_BOTH_WAYS = 0x01;
constexpr std::size_t CHECKSUM_OFFSET = sizeof(MAGIC) + sizeof(std::uint32_t);
constexpr std::size_t BODY_OFFSET = CHECKSUM_OFFSET + sizeof(std::uint64_t);
// A layer: the tile cache's header, then three grids of one byte per voxel (heights, areas, links).
constexpr std::uint32_t LAYER_HEADER_SIZE = (sizeof(dtTileCacheLayerHeader) + 3u) & ~3u; // 4-byte aligned
constexpr std::uint32_t LAYER_GRIDS = 3;
// A voxel's links: the low four bits to its -x, +z, +x and -z neighbours, the high four portals that way.
constexpr int DIRECTIONS = 4;
constexpr int DIRECTION_X[DIRECTIONS] = {-1, 0, 1, 0};
constexpr int DIRECTION_Z[DIRECTIONS] = {0, 1, 0, -1};
constexpr unsigned NEIGHBOUR_BITS = 0x0fu;
constexpr unsigned PORTAL_SHIFT = 4;
constexpr std::uint8_t NO_AREA = 0; // the tile cache's id of a voxel without surface
// How far a layer's corner may lie from where its tile puts it: in voxels, plus float steps of its size.
constexpr float CORNER_TOLERANCE_CELLS = 0.5f;
constexpr float CORNER_TOLERANCE_STEPS = 8.0f;

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

class Writer
{
public:
    explicit Writer(std::vector<std::uint8_t>& out) : m_out(out) {}

    template <class T> void Put(const T& value) { PutBytes(&value, sizeof(T)); }
    void PutBytes(const void* data, std::size_t size)
    {
        const std::size_t at = m_out.size();
        m_out.resize(at + size);
        if (size != 0) std::memcpy(m_out.data() + at, data, size);
    }

private:
    std::vector<std::uint8_t>& m_out;
};

class Reader
{
public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& source) : m_bytes(bytes), m_source(source)
    {
    }

    template <class T> T Get(const char* what)
    {
        T value;
        std::memcpy(&value, Take(sizeof(T), what), sizeof(T));
        return value;
    }
    const std::uint8_t* Take(std::size_t size, const char* what)
    {
        if (m_bytes.size() - m_position < size) Fail(fmt::format("ends inside the {}", what));
        const std::uint8_t* data = m_bytes.data() + m_position;
        m_position += size;
        return data;
    }
    bool AtEnd() const { return m_position == m_bytes.size(); }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw NavMeshException(fmt::format("{}: navigation data {}", m_source, what));
    }

private:
    std::span<const std::uint8_t> m_bytes;
    const std::string& m_source;
    std::size_t m_position = 0;
};

// The bounds finite and ordered, and the tile grid the one that covers them (as a build makes it).
void CheckGrid(const Reader& reader, const NavMesh::Impl& mesh)
{
    static constexpr char AXES[] = "xyz";
    for (std::size_t i = 0; i < 3; ++i) {
        const float lo = mesh.boundsMin[i];
        const float hi = mesh.boundsMax[i];
        if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi)
            reader.Fail(fmt::format("has bad bounds along {} ({} to {})", AXES[i], lo, hi));
    }
    float tilesX = 0.0f;
    float tilesZ = 0.0f;
    mesh.TileGridOf(tilesX, tilesZ);
    if (!(tilesX * tilesZ <= static_cast<float>(NavMesh::Impl::MAX_TILES)) ||
        static_cast<float>(mesh.tilesX) != tilesX || static_cast<float>(mesh.tilesZ) != tilesZ)
        reader.Fail(fmt::format("has a bad tile grid of {} x {} (its bounds take {} x {} tiles)", mesh.tilesX,
                                mesh.tilesZ, tilesX, tilesZ));
}

// The checks one voxel layer passes before the tile cache sees it: Detour trusts every field of a layer
// (a NaN corner, a neighbour link off the grid) and crashes or corrupts memory on a bad one.
class LayerCheck
{
public:
    LayerCheck(const Reader& reader, const NavMesh::Impl& mesh, std::uint32_t index)
        : m_reader(reader), m_mesh(mesh), m_index(index)
    {
    }

    void Size(std::uint32_t size) const
    {
        if (size < LAYER_HEADER_SIZE) Fail(fmt::format("is {} bytes, too short for its header", size));
    }

    // The header of a tile of the grid, placed where that tile lies.
    void Header(const dtTileCacheLayerHeader& header, std::uint32_t size) const
    {
        const NavMeshBuildSettings& s = m_mesh.settings;
        if (header.magic != DT_TILECACHE_MAGIC || header.version != DT_TILECACHE_VERSION)
            Fail("does not start with a tile layer header");
        if (header.tx < 0 || header.tx >= m_mesh.tilesX || header.ty < 0 || header.ty >= m_mesh.tilesZ)
            Fail(fmt::format("names tile ({}, {}) outside the {} x {} grid", header.tx, header.ty,
                             m_mesh.tilesX, m_mesh.tilesZ));
        if (header.tlayer < 0 || header.tlayer >= NavMesh::Impl::MAX_LAYERS_PER_TILE)
            Fail(fmt::format("has layer index {}, not from 0 to {}", header.tlayer,
                             NavMesh::Impl::MAX_LAYERS_PER_TILE - 1));
        if (header.width != s.tileSize || header.height != s.tileSize)
            Fail(fmt::format("is {} x {} voxels, not the tile size {}", header.width, header.height,
                             s.tileSize));
        if (header.minx > header.maxx || header.maxx >= header.width || header.miny > header.maxy ||
            header.maxy >= header.height)
            Fail(fmt::format("has a bad used area x {} to {}, z {} to {}", header.minx, header.maxx,
                             header.miny, header.maxy));
        if (header.hmin > header.hmax)
            Fail(fmt::format("has heights from {} down to {}", header.hmin, header.hmax));
        if (size != LAYER_HEADER_SIZE + GridBytes(header))
            Fail(fmt::format("is {} bytes, {} x {} voxels need {}", size, header.width, header.height,
                             LAYER_HEADER_SIZE + GridBytes(header)));

        const float tileWorld = m_mesh.tileWorldSize();
        const float x = m_mesh.boundsMin[0] + static_cast<float>(header.tx) * tileWorld;
        const float z = m_mesh.boundsMin[2] + static_cast<float>(header.ty) * tileWorld;
        const float base = m_mesh.boundsMin[1];
        Corner("bmin[0]", header.bmin[0], x, s.cellSize);
        Corner("bmin[1]", header.bmin[1], base + static_cast<float>(header.hmin) * s.cellHeight,
               s.cellHeight);
        Corner("bmin[2]", header.bmin[2], z, s.cellSize);
        Corner("bmax[0]", header.bmax[0], x + tileWorld, s.cellSize);
        Corner("bmax[1]", header.bmax[1], base + static_cast<float>(header.hmax) * s.cellHeight,
               s.cellHeight);
        Corner("bmax[2]", header.bmax[2], z + tileWorld, s.cellSize);
    }

    // One layer per tile and layer index: the tile cache keeps them by that key.
    void Unique(const dtTileCacheLayerHeader& header, std::vector<bool>& taken) const
    {
        const std::size_t key =
            (static_cast<std::size_t>(header.ty) * static_cast<std::size_t>(m_mesh.tilesX) +
             static_cast<std::size_t>(header.tx)) *
                NavMesh::Impl::MAX_LAYERS_PER_TILE +
            static_cast<std::size_t>(header.tlayer);
        if (taken[key])
            Fail(fmt::format("repeats layer {} of tile ({}, {})", header.tlayer, header.tx, header.ty));
        taken[key] = true;
    }

    // The grids (heights, areas, neighbour links) as a build makes them: every area one of ours; a voxel
    // without area links nothing; a voxel links a neighbour of the grid that has an area and links it back,
    // or marks a portal towards it (a way into another layer or tile), never both. The tile cache walks
    // the links without looking, and mis-links crash it.
    void Grids(const dtTileCacheLayerHeader& header, const std::uint8_t* grids) const
    {
        const int width = header.width;
        const int height = header.height;
        const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        const std::uint8_t* areas = grids + cells;
        const std::uint8_t* links = grids + 2 * cells;
        for (int z = 0; z < height; ++z)
            for (int x = 0; x < width; ++x) {
                const std::size_t cell = static_cast<std::size_t>(x + z * width);
                if (areas[cell] > NavMeshArea::MAX_AREAS)
                    Fail(fmt::format("has area id {} at voxel ({}, {}), above {}", areas[cell], x, z,
                                     NavMeshArea::MAX_AREAS));
                if (areas[cell] == NO_AREA) {
                    if (links[cell] != 0) Fail(fmt::format("links voxel ({}, {}), which has no area", x, z));
                    continue;
                }
                const unsigned neighbours = links[cell] & NEIGHBOUR_BITS;
                const unsigned portals = links[cell] >> PORTAL_SHIFT;
                if ((neighbours & portals) != 0)
                    Fail(fmt::format("both links and opens a portal from voxel ({}, {}) the same way", x, z));
                for (int dir = 0; dir < DIRECTIONS; ++dir) {
                    if ((neighbours & (1u << dir)) == 0) continue;
                    const int nx = x + DIRECTION_X[dir];
                    const int nz = z + DIRECTION_Z[dir];
                    if (nx < 0 || nz < 0 || nx >= width || nz >= height)
                        Fail(fmt::format("links voxel ({}, {}) to a neighbour off its grid", x, z));
                    const std::size_t other = static_cast<std::size_t>(nx + nz * width);
                    const unsigned back = 1u << ((dir + DIRECTIONS / 2) % DIRECTIONS);
                    if (areas[other] == NO_AREA || (links[other] & back) == 0)
                        Fail(fmt::format("links voxel ({}, {}) to ({}, {}), which does not link it back", x,
                                         z, nx, nz));
                }
            }
    }

private:
    static std::uint32_t GridBytes(const dtTileCacheLayerHeader& header)
    {
        return static_cast<std::uint32_t>(header.width) * header.height * LAYER_GRIDS;
    }

    // A corner of the layer's box where its tile puts it: within half a voxel, and a few float steps at
    // large coordinates.
    void Corner(const char* field, float value, float expected, float cell) const
    {
        const float tolerance =
            CORNER_TOLERANCE_CELLS * cell + CORNER_TOLERANCE_STEPS * FLT_EPSILON * std::fabs(expected);
        if (!std::isfinite(value) || !(std::fabs(value - expected) <= tolerance))
            Fail(fmt::format("has {} at {}, its tile puts it at {}", field, value, expected));
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        m_reader.Fail(fmt::format("has a bad layer {}: it {}", m_index, what));
    }

    const Reader& m_reader;
    const NavMesh::Impl& m_mesh;
    std::uint32_t m_index;
};

// One off-mesh link as it is stored, checked before the mesh keeps it.
NavMeshLinkDesc ReadLink(Reader& reader, std::uint32_t index)
{
    NavMeshLinkDesc link;
    for (float* value :
         {&link.start.x, &link.start.y, &link.start.z, &link.end.x, &link.end.y, &link.end.z, &link.radius})
        *value = reader.Get<float>("links");
    const auto area = reader.Get<std::uint8_t>("links");
    const auto flags = reader.Get<std::uint8_t>("links");
    const auto padding = reader.Get<std::uint16_t>("links");
    if ((flags & ~LINK_BOTH_WAYS) != 0 || padding != 0)
        reader.Fail(
            fmt::format("has a bad link {}: it has unknown flags {:#04x} {:#06x}", index, flags, padding));
    link.area = area;
    link.bidirectional = (flags & LINK_BOTH_WAYS) != 0;
    try {
        link.Validate(fmt::format("link {}", index));
    } catch (const NavMeshException& e) {
        reader.Fail(fmt::format("has a bad {}", e.what()));
    }
    return link;
}

} // namespace

std::vector<std::uint8_t> NavMesh::ToBytes() const
{
    const Impl& m = *m_impl;
    std::vector<std::uint8_t> out;
    Writer writer(out);
    writer.PutBytes(MAGIC, sizeof(MAGIC));
    writer.Put(FORMAT_VERSION);
    writer.Put(std::uint64_t{0});

    const NavMeshBuildSettings& s = m.settings;
    for (float value : {s.agentRadius, s.agentHeight, s.maxSlope, s.stepHeight, s.cellSize, s.cellHeight})
        writer.Put(value);
    writer.Put(static_cast<std::int32_t>(s.tileSize));
    for (float value : m.boundsMin)
        writer.Put(value);
    for (float value : m.boundsMax)
        writer.Put(value);
    writer.Put(static_cast<std::int32_t>(m.tilesX));
    writer.Put(static_cast<std::int32_t>(m.tilesZ));

    std::uint32_t layers = 0;
    for (int i = 0; i < m.tileCache->getTileCount(); ++i)
        if (m.tileCache->getTile(i)->header != nullptr) ++layers;
    writer.Put(layers);
    for (int i = 0; i < m.tileCache->getTileCount(); ++i) {
        const dtCompressedTile* tile = m.tileCache->getTile(i);
        if (tile->header == nullptr) continue;
        writer.Put(static_cast<std::uint32_t>(tile->dataSize));
        writer.PutBytes(tile->data, static_cast<std::size_t>(tile->dataSize));
    }
    writer.Put(static_cast<std::uint32_t>(m.links.size()));
    for (const NavMeshLinkDesc& link : m.links) {
        for (float value :
             {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z, link.radius})
            writer.Put(value);
        writer.Put(static_cast<std::uint8_t>(link.area));
        writer.Put(link.bidirectional ? LINK_BOTH_WAYS : std::uint8_t{0});
        writer.Put(std::uint16_t{0});
    }

    const std::uint64_t checksum = Fnv1a(out.data() + BODY_OFFSET, out.size() - BODY_OFFSET);
    std::memcpy(out.data() + CHECKSUM_OFFSET, &checksum, sizeof(checksum));
    return out;
}

std::unique_ptr<NavMesh> NavMesh::FromBytes(std::span<const std::uint8_t> bytes,
                                            const std::string& sourceName)
{
    Reader reader(bytes, sourceName);
    if (std::memcmp(reader.Take(sizeof(MAGIC), "header"), MAGIC, sizeof(MAGIC)) != 0)
        reader.Fail("does not start with \"VXNAVMSH\" (not a baked navigation mesh)");
    const auto version = reader.Get<std::uint32_t>("header");
    if (version == 0 || version > FORMAT_VERSION)
        reader.Fail(fmt::format("has format version {}, expected 1 to {}", version, FORMAT_VERSION));
    const auto checksum = reader.Get<std::uint64_t>("header");
    if (checksum != Fnv1a(bytes.data() + BODY_OFFSET, bytes.size() - BODY_OFFSET))
        reader.Fail("fails its checksum (damaged file)");

    NavMeshBuildSettings settings;
    for (float* value : {&settings.agentRadius, &settings.agentHeight, &settings.maxSlope,
                         &settings.stepHeight, &settings.cellSize, &settings.cellHeight})
        *value = reader.Get<float>("build settings");
    settings.tileSize = reader.Get<std::int32_t>("build settings");
    try {
        settings.Validate();
    } catch (const NavMeshException& e) {
        reader.Fail(fmt::format("has bad {}", e.what()));
    }

    auto impl = std::make_unique<Impl>(settings);
    for (float& value : impl->boundsMin)
        value = reader.Get<float>("bounds");
    for (float& value : impl->boundsMax)
        value = reader.Get<float>("bounds");
    impl->tilesX = reader.Get<std::int32_t>("tile grid");
    impl->tilesZ = reader.Get<std::int32_t>("tile grid");
    CheckGrid(reader, *impl);

    const auto layerCount = reader.Get<std::uint32_t>("layer count");
    if (static_cast<long long>(layerCount) >
        static_cast<long long>(impl->tilesX) * impl->tilesZ * Impl::MAX_LAYERS_PER_TILE)
        reader.Fail(
            fmt::format("claims {} layers for {} x {} tiles", layerCount, impl->tilesX, impl->tilesZ));

    // Every layer is read and checked before the tile cache sees any of them.
    std::vector<Impl::TileLayer> layers;
    std::vector<bool> taken(static_cast<std::size_t>(impl->tilesX) * static_cast<std::size_t>(impl->tilesZ) *
                            Impl::MAX_LAYERS_PER_TILE);
    try {
        for (std::uint32_t i = 0; i < layerCount; ++i) {
            const auto size = reader.Get<std::uint32_t>("layer size");
            const std::uint8_t* data = reader.Take(size, "layer data");
            const LayerCheck check{reader, *impl, i};
            check.Size(size);
            dtTileCacheLayerHeader header;
            std::memcpy(&header, data, sizeof(header));
            check.Header(header, size);
            check.Unique(header, taken);
            check.Grids(header, data + LAYER_HEADER_SIZE);
            Impl::TileLayer layer;
            layer.size = static_cast<int>(size);
            layer.data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            if (layer.data == nullptr) reader.Fail("needs more memory than there is");
            std::memcpy(layer.data, data, size);
            layers.push_back(layer);
        }
        std::vector<NavMeshLinkDesc> links;
        if (version >= FIRST_VERSION_WITH_LINKS) {
            const auto linkCount = reader.Get<std::uint32_t>("link count");
            if (linkCount > static_cast<std::uint32_t>(MAX_LINKS))
                reader.Fail(fmt::format("claims {} links, more than {}", linkCount, MAX_LINKS));
            for (std::uint32_t i = 0; i < linkCount; ++i)
                links.push_back(ReadLink(reader, i));
        }
        if (!reader.AtEnd())
            reader.Fail(version >= FIRST_VERSION_WITH_LINKS ? "has bytes after its links"
                                                            : "has bytes after its last layer");
        impl->Init(static_cast<int>(layers.size()));
        impl->SetLinks(links);
    } catch (...) {
        for (Impl::TileLayer& layer : layers)
            dtFree(layer.data);
        throw;
    }
    impl->AddLayersAndBuild(layers, sourceName);
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

void NavMesh::Save(const std::filesystem::path& file) const
{
    const std::vector<std::uint8_t> bytes = ToBytes();
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
            throw NavMeshException(fmt::format("{}: navigation data could not be written", file.string()));
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw NavMeshException(fmt::format("{}: navigation data could not be written", file.string()));
    }
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw NavMeshException(fmt::format("{}: navigation data not found", file.string()));
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return FromBytes(bytes, file.string());
}

} // namespace engine
