#include "engine/crypto/Base64.h"

#include "engine/crypto/CryptoError.h"

#include <array>
#include <climits>
#include <cstddef>
#include <optional>
#include <string>

#include <openssl/evp.h>

namespace engine {

namespace {

// The 6-bit value of a character of the alphabet.
unsigned SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
    return c == '+' ? 62u : 63u;
}

// The characters Encode writes before any padding.
constexpr std::array<bool, 256> ALPHABET = [] {
    std::array<bool, 256> table{};
    for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"; *c != 0; ++c)
        table[static_cast<unsigned char>(*c)] = true;
    return table;
}();

// Before one '=' the last character carries 4 bits of data and 2 unused ones; before two, 2 bits and 4.
constexpr unsigned UNUSED_BITS_MASK[3] = {0x0, 0x3, 0xF};

std::string Describe(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x21 && code < 0x7f) {
        return std::string("'") + c + "'";
    }
    static const char HEX[] = "0123456789abcdef";
    return std::string("byte 0x") + HEX[code >> 4] + HEX[code & 0xf];
}

// Where a text departs from the form Encode writes, or nothing for a text in that form (the library's
// decoder accepts more: blanks around the text, padding it can skip, bits set past the data). Padding is
// allowed only at the end of the `last` piece of a text. Builds the message only for a bad text.
std::optional<std::string> FormProblem(std::string_view text, bool last)
{
    if (text.size() % 4 != 0)
        return "Base64: the length " + std::to_string(text.size()) + " is not a multiple of 4";
    std::size_t padding = 0;
    while (last && padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const std::size_t dataEnd = text.size() - padding;
    for (std::size_t i = 0; i < dataEnd; ++i) {
        const char c = text[i];
        if (ALPHABET[static_cast<unsigned char>(c)]) continue;
        if (c == '=') return "Base64: padding '=' at position " + std::to_string(i) + " is not at the end";
        return "Base64: invalid character " + Describe(c) + " at position " + std::to_string(i);
    }
    // Encode leaves the unused bits of the last character at zero; with them set, another text would
    // decode to the same bytes.
    if (padding > 0 && (SextetOf(text[dataEnd - 1]) & UNUSED_BITS_MASK[padding]) != 0) {
        return "Base64: the character " + Describe(text[dataEnd - 1]) + " at position " +
               std::to_string(dataEnd - 1) +
               " sets bits past the end of the data (not the form Encode writes)";
    }
    return std::nullopt;
}

// Decodes a text in the form Encode writes (a piece, padded only when `last`) into `out` by the library.
std::optional<std::size_t> DecodeChecked(std::string_view quads, bool last, std::uint8_t* out)
{
    const int written = EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(quads.data()),
                                        static_cast<int>(quads.size()));
    if (written < 0) return std::nullopt;
    // The library counts the padding as decoded zero bytes.
    const std::size_t padding = !last || quads.back() != '=' ? 0 : quads[quads.size() - 2] == '=' ? 2 : 1;
    return static_cast<std::size_t>(written) - padding;
}

} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    EncodeAppend(bytes, text);
    return text;
}

void Base64::EncodeAppend(std::span<const std::uint8_t> bytes, std::string& text)
{
    if (bytes.empty()) {
        return;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) / 4 * 3 - 3) {
        throw CryptoError("Base64: the input of " + std::to_string(bytes.size()) + " bytes is too large");
    }
    // EVP_EncodeBlock writes a terminating NUL after the text.
    const std::size_t start = text.size();
    text.resize(start + 4 * ((bytes.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + start), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(start + static_cast<std::size_t>(written));
}

std::string Base64::Encode(std::string_view text)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return Encode(std::span<const std::uint8_t>(data, text.size()));
}

Bytes Base64::Decode(std::string_view text)
{
    if (const std::optional<std::string> problem = FormProblem(text, true)) throw CryptoError(*problem);
    if (text.empty()) {
        return {};
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        throw CryptoError("Base64: the text of " + std::to_string(text.size()) + " characters is too large");
    }
    Bytes bytes(text.size() / 4 * 3);
    const std::optional<std::size_t> written = DecodeChecked(text, true, bytes.data());
    if (!written) throw CryptoError("Base64: the text could not be decoded");
    bytes.resize(*written);
    return bytes;
}

std::optional<std::size_t> Base64::DecodePiece(std::string_view quads, bool last, std::uint8_t* out)
{
    if (quads.empty() || quads.size() > static_cast<std::size_t>(INT_MAX) || FormProblem(quads, last))
        return std::nullopt;
    return DecodeChecked(quads, last, out);
}

} // namespace engine
