#pragma once

// Reads and edits the fields of a baked navigation file as a crafted file would, then makes its checksum
// good again, so that a test reaches the checks behind the checksum.

#include <DetourTileCacheBuilder.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace navtest {

class BakedFile
{
public:
    // Offsets of the fields before the layers.
    static constexpr std::size_t CHECKSUM = 12;
    static constexpr std::size_t BODY = 20;
    static constexpr std::size_t SETTINGS = BODY; // agentRadius, agentHeight, maxSlope, stepHeight,
                                                  // cellSize, cellHeight (f32), tileSize (i32)
    static constexpr std::size_t CELL_SIZE = SETTINGS + 4 * sizeof(float);
    static constexpr std::size_t CELL_HEIGHT = CELL_SIZE + sizeof(float);
    static constexpr std::size_t TILE_SIZE = CELL_HEIGHT + sizeof(float);
    static constexpr std::size_t BOUNDS_MIN = TILE_SIZE + sizeof(std::int32_t); // x, y, z (f32)
    static constexpr std::size_t BOUNDS_MAX = BOUNDS_MIN + 3 * sizeof(float);
    static constexpr std::size_t TILE_GRID = BOUNDS_MAX + 3 * sizeof(float); // tiles along x, z (i32)
    static constexpr std::size_t LAYER_COUNT = TILE_GRID + 2 * sizeof(std::int32_t);
    static constexpr std::size_t FIRST_LAYER = LAYER_COUNT + sizeof(std::uint32_t);
    static constexpr std::size_t LAYER_HEADER = (sizeof(dtTileCacheLayerHeader) + 3) & ~std::size_t{3};

    enum class Grid
    {
        Heights,
        Areas,
        Links,
    };

    explicit BakedFile(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    template <class T> T Get(std::size_t offset) const
    {
        T value;
        std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
        return value;
    }
    template <class T> void Set(std::size_t offset, T value)
    {
        std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
    }

    std::uint32_t layerCount() const { return Get<std::uint32_t>(LAYER_COUNT); }
    // Where a layer's bytes start (its header), after its size field.
    std::size_t LayerAt(std::uint32_t layer) const
    {
        std::size_t at = FIRST_LAYER;
        for (std::uint32_t i = 0; i < layer; ++i)
            at += sizeof(std::uint32_t) + Get<std::uint32_t>(at);
        return at + sizeof(std::uint32_t);
    }
    dtTileCacheLayerHeader Header(std::uint32_t layer) const
    {
        return Get<dtTileCacheLayerHeader>(LayerAt(layer));
    }
    void SetHeader(std::uint32_t layer, const dtTileCacheLayerHeader& header) { Set(LayerAt(layer), header); }
    // One voxel of a layer's grid.
    std::size_t VoxelAt(std::uint32_t layer, Grid grid, int x, int z) const
    {
        const dtTileCacheLayerHeader header = Header(layer);
        const std::size_t cells = static_cast<std::size_t>(header.width) * header.height;
        return LayerAt(layer) + LAYER_HEADER + static_cast<std::size_t>(grid) * cells +
               static_cast<std::size_t>(x + z * header.width);
    }

    std::vector<std::uint8_t>& bytes() { return m_bytes; }

    // The bytes with their checksum recomputed.
    std::vector<std::uint8_t> Sealed() const
    {
        std::vector<std::uint8_t> out = m_bytes;
        if (out.size() < BODY) return out;
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = BODY; i < out.size(); ++i) {
            hash ^= out[i];
            hash *= 1099511628211ull;
        }
        std::memcpy(out.data() + CHECKSUM, &hash, sizeof(hash));
        return out;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace navtest
