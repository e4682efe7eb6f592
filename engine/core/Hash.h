#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The engine's one stable 32-bit string hash (FNV-1a), shared by code and content:
// animator parameters, states and tags, material property names.
inline constexpr std::uint32_t FNV_OFFSET_BASIS = 2166136261u;
inline constexpr std::uint32_t FNV_PRIME = 16777619u;

constexpr std::int32_t StringToHash(std::string_view text)
{
    std::uint32_t hash = FNV_OFFSET_BASIS;
    for (char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= FNV_PRIME;
    }
    return static_cast<std::int32_t>(hash);
}

} // namespace engine
