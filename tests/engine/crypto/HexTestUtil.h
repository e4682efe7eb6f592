/*
 * Turns hex text from published vectors into bytes for the crypto tests, in either letter case. A
 * bad digit or an odd number of digits throws, so a mistyped vector cannot pass as a shorter one.
 */
#pragma once

#include "engine/crypto/Bytes.h"

#include <stdexcept>
#include <string_view>

namespace engine::crypto_test {

// "0c60 c80f" -> bytes; spaces are ignored so vectors can be pasted as published.
inline Bytes Hex(std::string_view text)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("bad hex digit");
    };
    Bytes bytes;
    // Holds the first digit of a pair, or -1 between pairs; a space does not reset it.
    int high = -1;
    for (char c : text) {
        if (c == ' ') continue;
        if (high < 0) {
            high = nibble(c);
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + nibble(c)));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("odd hex length");
    return bytes;
}

} // namespace engine::crypto_test
