#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

    // A long text in pieces. EncodeAppend appends the text of `bytes` to `text`: pieces of a multiple of
    // 3 bytes, then a last one of any size, give the text Encode gives of them all.
    static void EncodeAppend(std::span<const std::uint8_t> bytes, std::string& text);
    // Decodes whole quads of a text into `out` (room for quads.size() / 4 * 3 bytes) and answers the
    // bytes written; padding is allowed only in the last quad of the `last` piece. Nothing when a
    // character is not one Encode writes there (Decode of the whole text names the problem).
    static std::optional<std::size_t> DecodePiece(std::string_view quads, bool last, std::uint8_t* out);
};

} // namespace engine
