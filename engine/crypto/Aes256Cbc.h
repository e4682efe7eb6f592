#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// AES with a 256-bit key in CBC mode. With PKCS#7 padding (the default) any length is accepted and a padding
// block is always added; without padding the input must be a whole number of 16-byte blocks.
// Every failure (bad key or IV size, a cipher text of the wrong length, a padding check that fails because
// the key is wrong or the data is damaged) throws CryptoError. Note that the padding check is no integrity
// check: a wrong key passes it now and then and yields garbage, which the caller's parser must reject.
class Aes256Cbc
{
public:
    static constexpr std::size_t KEY_SIZE = 32;
    static constexpr std::size_t IV_SIZE = 16;
    static constexpr std::size_t BLOCK_SIZE = 16;

    enum class Padding
    {
        Pkcs7,
        None,
    };

    static Bytes Encrypt(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> iv, Padding padding = Padding::Pkcs7);
    static Bytes Encrypt(std::string_view plain, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> iv, Padding padding = Padding::Pkcs7);

    static Bytes Decrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> iv, Padding padding = Padding::Pkcs7);
};

} // namespace engine
