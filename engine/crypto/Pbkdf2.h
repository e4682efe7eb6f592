#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// Password-based key derivation (PBKDF2, RFC 8018), as the crypto library derives it.
class Pbkdf2
{
public:
    // Derives outputLength bytes (at least 1) from the password and salt with HMAC-SHA1, iterations >= 1.
    // Derive a key and an IV from one call and split the output: two calls with the same inputs give the
    // same leading bytes.
    static Bytes HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                          int iterations, std::size_t outputLength);
    static Bytes HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                          std::size_t outputLength);
};

} // namespace engine
