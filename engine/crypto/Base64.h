#pragma once

#include "engine/crypto/Bytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Base64 with the standard alphabet (RFC 4648 section 4), '=' padding and no line breaks.
class Base64
{
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view text);

    // Accepts exactly what Encode writes: no white space, no line breaks, length a multiple of 4, at most two
    // '=' and only at the end, and before them a last character whose bits beyond the data are zero (so
    // that one byte sequence has one text). Anything else throws CryptoError naming the problem and its
    // position.
    static Bytes Decode(std::string_view text);
};

} // namespace engine
