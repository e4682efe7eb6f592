/*
 * Copies whole ranges between text and bytes, so embedded zero bytes are kept.
 */
#include "engine/crypto/Bytes.h"

namespace engine {

Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

std::string ToString(std::span<const std::uint8_t> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace engine
