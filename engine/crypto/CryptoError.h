#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised by the cipher, key derivation and Base64 helpers: wrong key, damaged data, bad sizes, invalid text.
class CryptoError : public std::runtime_error
{
public:
    explicit CryptoError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace engine
