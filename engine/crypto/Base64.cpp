#include "engine/crypto/Base64.h"

#include "engine/crypto/CryptoError.h"

#include <array>
#include <climits>
#include <cstddef>
#include <string>

#include <openssl/evp.h>

namespace engine {

namespace {

bool IsAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The 6-bit value of a character of the alphabet.
unsigned SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
    return c == '+' ? 62u : 63u;
}

// For each place in a quad, the bits each byte gives the quad's 24, or NOT_ALPHABET ('=' included: the
// decoder handles padding apart).
constexpr std::uint32_t NOT_ALPHABET = 0x80000000u;
using QuadTable = std::array<std::uint32_t, 256>;
constexpr std::array<QuadTable, 4> QUAD_BITS = [] {
    std::array<QuadTable, 4> tables{};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t place = 0; place < 4; ++place) {
        for (std::uint32_t& bits : tables[place])
            bits = NOT_ALPHABET;
        for (std::uint32_t i = 0; i < 64; ++i)
            tables[place][static_cast<unsigned char>(alphabet[i])] = i << (6 * (3 - place));
    }
    return tables;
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

// Every check EVP_DecodeBlock does not make (it skips leading blanks and accepts '=' anywhere it can).
void Validate(std::string_view text)
{
    if (text.size() % 4 != 0) {
        throw CryptoError("Base64: the length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::size_t dataEnd = text.size() - padding;
    for (std::size_t i = 0; i < dataEnd; ++i) {
        const char c = text[i];
        if (c == '=') {
            throw CryptoError("Base64: padding '=' at position " + std::to_string(i) + " is not at the end");
        }
        if (!IsAlphabet(c)) {
            throw CryptoError("Base64: invalid character " + Describe(c) + " at position " +
                              std::to_string(i));
        }
    }
    // Encode leaves the unused bits of the last character at zero; with them set, another text would
    // decode to the same bytes.
    if (padding > 0 && (SextetOf(text[dataEnd - 1]) & UNUSED_BITS_MASK[padding]) != 0) {
        throw CryptoError("Base64: the character " + Describe(text[dataEnd - 1]) + " at position " +
                          std::to_string(dataEnd - 1) + " sets bits past the end of the data (not the form " +
                          "Encode writes)");
    }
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
    if (text.size() % 4 != 0) Validate(text);
    if (text.empty()) {
        return {};
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        throw CryptoError("Base64: the text of " + std::to_string(text.size()) + " characters is too large");
    }
    Bytes bytes(text.size() / 4 * 3);
    const std::optional<std::size_t> written = DecodePiece(text, true, bytes.data());
    if (!written) {
        // Says what is wrong, and where.
        Validate(text);
        throw CryptoError("Base64: the text could not be decoded");
    }
    bytes.resize(*written);
    return bytes;
}

std::optional<std::size_t> Base64::DecodePiece(std::string_view quads, bool last, std::uint8_t* out)
{
    if (quads.empty() || quads.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (last && quads.back() == '=') {
        padding = quads[quads.size() - 2] == '=' ? 2 : 1;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(quads.data());
    std::uint32_t invalid = 0;
    const std::size_t wholeQuads = quads.size() / 4 - 1;
    for (std::size_t quad = 0; quad < wholeQuads; ++quad, in += 4, out += 3) {
        const std::uint32_t triple =
            QUAD_BITS[0][in[0]] | QUAD_BITS[1][in[1]] | QUAD_BITS[2][in[2]] | QUAD_BITS[3][in[3]];
        invalid |= triple;
        out[0] = static_cast<std::uint8_t>(triple >> 16);
        out[1] = static_cast<std::uint8_t>(triple >> 8);
        out[2] = static_cast<std::uint8_t>(triple);
    }
    // The last quad: two or three characters of data before its padding, whose unused bits are zero.
    const std::uint32_t triple = QUAD_BITS[0][in[0]] | QUAD_BITS[1][in[1]] |
                                 (padding == 2 ? 0u : QUAD_BITS[2][in[2]]) |
                                 (padding >= 1 ? 0u : QUAD_BITS[3][in[3]]);
    invalid |= triple;
    if (padding > 0 && (triple & (padding == 2 ? 0xFFFFu : 0xFFu)) != 0) invalid |= NOT_ALPHABET;
    out[0] = static_cast<std::uint8_t>(triple >> 16);
    if (padding < 2) out[1] = static_cast<std::uint8_t>(triple >> 8);
    if (padding < 1) out[2] = static_cast<std::uint8_t>(triple);
    if ((invalid & NOT_ALPHABET) != 0) return std::nullopt;
    return quads.size() / 4 * 3 - padding;
}

} // namespace engine
