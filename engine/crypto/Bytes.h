#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a text, unchanged (UTF-8 text stays UTF-8).
Bytes ToBytes(std::string_view text);

// The bytes as a text, unchanged.
std::string ToString(std::span<const std::uint8_t> bytes);

} // namespace engine
