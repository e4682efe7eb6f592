#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshImpl.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

// Baked navigation data, in host byte order:
//   "VXNAVMSH", u32 format version, u64 FNV-1a checksum of everything after it,
//   the build settings (six f32, one i32), the bounds (six f32), the tile grid (two i32),
//   u32 layer count, then each voxel layer as u32 size and its bytes (tile cache header and grids).

namespace engine {

namespace {

constexpr char MAGIC[8] = {'V', 'X', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t FORMAT_VERSION = 1;
constexpr std::size_t CHECKSUM_OFFSET = sizeof(MAGIC) + sizeof(std::uint32_t);
constexpr std::size_t BODY_OFFSET = CHECKSUM_OFFSET + sizeof(std::uint64_t);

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
    if (version != FORMAT_VERSION)
        reader.Fail(fmt::format("has format version {}, expected {}", version, FORMAT_VERSION));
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
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(impl->boundsMin[static_cast<std::size_t>(i)]) ||
            !std::isfinite(impl->boundsMax[static_cast<std::size_t>(i)]) ||
            impl->boundsMin[static_cast<std::size_t>(i)] > impl->boundsMax[static_cast<std::size_t>(i)])
            reader.Fail("has bad bounds");
    impl->tilesX = reader.Get<std::int32_t>("tile grid");
    impl->tilesZ = reader.Get<std::int32_t>("tile grid");
    if (impl->tilesX < 1 || impl->tilesZ < 1 ||
        static_cast<long long>(impl->tilesX) * impl->tilesZ > (1 << 14))
        reader.Fail(fmt::format("has a bad tile grid of {} x {}", impl->tilesX, impl->tilesZ));

    const auto layerCount = reader.Get<std::uint32_t>("layer count");
    if (static_cast<long long>(layerCount) >
        static_cast<long long>(impl->tilesX) * impl->tilesZ * Impl::MAX_LAYERS_PER_TILE)
        reader.Fail(
            fmt::format("claims {} layers for {} x {} tiles", layerCount, impl->tilesX, impl->tilesZ));

    const int headerSize = dtAlign4(sizeof(dtTileCacheLayerHeader));
    std::vector<Impl::TileLayer> layers;
    try {
        for (std::uint32_t i = 0; i < layerCount; ++i) {
            const auto size = reader.Get<std::uint32_t>("layer size");
            const std::uint8_t* data = reader.Take(size, "layer data");
            dtTileCacheLayerHeader header;
            if (size < static_cast<std::uint32_t>(headerSize))
                reader.Fail(fmt::format("has a layer {} too short for its header", i));
            std::memcpy(&header, data, sizeof(header));
            const bool headerOk =
                header.magic == DT_TILECACHE_MAGIC && header.version == DT_TILECACHE_VERSION &&
                header.tx >= 0 && header.tx < impl->tilesX && header.ty >= 0 && header.ty < impl->tilesZ &&
                header.tlayer >= 0 && header.tlayer < Impl::MAX_LAYERS_PER_TILE &&
                header.width == settings.tileSize && header.height == settings.tileSize &&
                header.minx <= header.maxx && header.maxx < header.width && header.miny <= header.maxy &&
                header.maxy < header.height && header.hmin <= header.hmax &&
                size == static_cast<std::uint32_t>(headerSize + header.width * header.height * 3);
            if (!headerOk) reader.Fail(fmt::format("has a bad layer {}", i));
            Impl::TileLayer layer;
            layer.size = static_cast<int>(size);
            layer.data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            if (layer.data == nullptr) reader.Fail("needs more memory than there is");
            std::memcpy(layer.data, data, size);
            layers.push_back(layer);
        }
        if (!reader.AtEnd()) reader.Fail("has bytes after its last layer");
        impl->Init(static_cast<int>(layers.size()));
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
