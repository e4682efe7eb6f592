/*
 * Derives key bytes from a password through OpenSSL's PBKDF2 with SHA-1. Inputs are checked before
 * the output is allocated, and a refused input or a failed call surfaces as CryptoError. The text
 * overload only views its characters as bytes and forwards to the byte overload, so both give the
 * same result.
 */
#include "engine/crypto/Pbkdf2.h"

#include "engine/crypto/CryptoError.h"

#include <climits>
#include <string>

#include <openssl/evp.h>

namespace engine {

Bytes Pbkdf2::HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                       int iterations, std::size_t outputLength)
{
    if (iterations < 1) {
        throw CryptoError("PBKDF2: the iteration count must be at least 1, got " +
                          std::to_string(iterations));
    }
    if (outputLength < 1 || outputLength > static_cast<std::size_t>(INT_MAX)) {
        throw CryptoError("PBKDF2: the output length must be between 1 and " + std::to_string(INT_MAX) +
                          " bytes, got " + std::to_string(outputLength));
    }
    // OpenSSL takes these lengths as int, so a larger size would be changed by the casts below.
    if (password.size() > static_cast<std::size_t>(INT_MAX) ||
        salt.size() > static_cast<std::size_t>(INT_MAX)) {
        throw CryptoError("PBKDF2: the password or salt is too large");
    }

    Bytes output(outputLength);
    // OpenSSL reads a null password as a C string (its length by strlen): an empty one gets a valid pointer.
    static const char EMPTY_PASSWORD = 0;
    static const unsigned char EMPTY_SALT = 0;
    const char* passwordData =
        password.empty() ? &EMPTY_PASSWORD : reinterpret_cast<const char*>(password.data());
    const unsigned char* saltData = salt.empty() ? &EMPTY_SALT : salt.data();
    // The call reports success as 1; on another result the exception drops the output buffer.
    if (PKCS5_PBKDF2_HMAC(passwordData, static_cast<int>(password.size()), saltData,
                          static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(outputLength), output.data()) != 1) {
        throw CryptoError("PBKDF2-HMAC-SHA1: the derivation failed");
    }
    return output;
}

// An empty view may hold a null pointer. The byte overload replaces it, as it tests for emptiness.
Bytes Pbkdf2::HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                       std::size_t outputLength)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(password.data());
    return HmacSha1(std::span<const std::uint8_t>(data, password.size()), salt, iterations, outputLength);
}

} // namespace engine
