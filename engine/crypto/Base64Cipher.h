#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// AES-256-CBC with PKCS#7 padding as one line of Base64: the stored form of a secret text. Made piece by
// piece, so that a large text costs no second copy of itself:
// - Encrypt gives the text Base64::Encode(Aes256Cbc::Encrypt(plain, key, iv)) gives;
// - Decrypt gives the bytes Aes256Cbc::Decrypt(Base64::Decode(text), key, iv) gives, as a string.
// Every failure is the one those calls raise, in their order (Base64 problems before those of the
// cipher): CryptoError.
class Base64Cipher
{
public:
    static std::string Encrypt(std::string_view plain, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv);
    static std::string Decrypt(std::string_view text, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv);
};

} // namespace engine
