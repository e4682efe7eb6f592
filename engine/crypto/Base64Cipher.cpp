/*
 * Combines AES-256-CBC and Base64 in one streamed pass, so a long text needs no full-size buffer
 * for the cipher text between the two. Encrypt sends each piece through the cipher and appends its
 * Base64; Decrypt decodes each piece and feeds it to the cipher. Both carry one cipher context
 * across all pieces, which must go through in order because CBC chains the blocks. Whenever a step
 * cannot go on, the work so far is dropped and the composed form, built from Aes256Cbc and Base64,
 * runs from the start and supplies the result or the exception.
 */
#include "engine/crypto/Base64Cipher.h"

#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Base64.h"

#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include <openssl/evp.h>

namespace engine {

namespace {

// Bytes of cipher text per piece: whole AES blocks and whole Base64 groups.
constexpr std::size_t PIECE = 3 * Aes256Cbc::BLOCK_SIZE * 1024;
// The Base64 characters of a piece.
constexpr std::size_t PIECE_TEXT = PIECE / 3 * 4;

struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// A context with padding, or null when it cannot be set up (the composed form then says why).
ContextPtr Start(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv)
{
    // Checked before OpenSSL reads through the bare pointers. A null return sends the caller to
    // the composed form, whose own check throws with the wrong size named.
    if (key.size() != Aes256Cbc::KEY_SIZE || iv.size() != Aes256Cbc::IV_SIZE) return nullptr;
    ContextPtr context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                      encrypt ? 1 : 0) != 1)
        return nullptr;
    EVP_CIPHER_CTX_set_padding(context.get(), 1);
    return context;
}

// The cipher's output for `input`, into `out` (room for input.size() + one block); nothing on failure.
std::optional<std::size_t> Update(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> input,
                                  std::uint8_t* out)
{
    int written = 0;
    if (EVP_CipherUpdate(context, out, &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    return static_cast<std::size_t>(written);
}

// Ends the stream: writes the padding block when encrypting, or the held-back block without its
// padding when decrypting. It comes once, after the last Update.
std::optional<std::size_t> Final(EVP_CIPHER_CTX* context, std::uint8_t* out)
{
    int written = 0;
    if (EVP_CipherFinal_ex(context, out, &written) != 1) return std::nullopt;
    return static_cast<std::size_t>(written);
}

std::span<const std::uint8_t> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string Base64Cipher::Encrypt(std::string_view plain, std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv)
{
    // The fallback starts again from the whole input, so it is correct at any point of the
    // streamed pass and its errors match those of the separate classes.
    auto composed = [&] { return Base64::Encode(Aes256Cbc::Encrypt(plain, key, iv)); };
    if (plain.size() > static_cast<std::size_t>(INT_MAX) - Aes256Cbc::BLOCK_SIZE) return composed();
    const ContextPtr context = Start(true, key, iv);
    if (!context) return composed();

    // Padding always adds at least one byte, so a whole number of blocks still grows by one: 20
    // bytes give 32, and 32 give 48.
    const std::size_t cipherSize = (plain.size() / Aes256Cbc::BLOCK_SIZE + 1) * Aes256Cbc::BLOCK_SIZE;
    std::string text;
    // The extra byte is for the terminating NUL that EncodeAppend briefly makes room for; without
    // it the last append could reallocate the text.
    text.reserve(4 * ((cipherSize + 2) / 3) + 1);
    std::vector<std::uint8_t> piece(PIECE + Aes256Cbc::BLOCK_SIZE);
    const std::span<const std::uint8_t> input = BytesOf(plain);
    std::size_t done = 0;
    // Whole pieces in, whole pieces out: the cipher holds nothing back while it encrypts.
    for (; input.size() - done > PIECE; done += PIECE) {
        const std::optional<std::size_t> written =
            Update(context.get(), input.subspan(done, PIECE), piece.data());
        if (!written) return composed();
        Base64::EncodeAppend(std::span<const std::uint8_t>(piece.data(), *written), text);
    }
    // The loop stops while at most PIECE bytes remain, so the tail and its padding fit the buffer.
    // A text of exactly 49152 bytes skips the loop and fills all 49168 bytes here.
    const std::optional<std::size_t> written = Update(context.get(), input.subspan(done), piece.data());
    if (!written) return composed();
    const std::optional<std::size_t> padded = Final(context.get(), piece.data() + *written);
    if (!padded) return composed();
    // Only this last piece may have a length that is not a multiple of 3, so '=' can appear only
    // at the end of the text.
    Base64::EncodeAppend(std::span<const std::uint8_t>(piece.data(), *written + *padded), text);
    return text;
}

std::string Base64Cipher::Decrypt(std::string_view text, std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv)
{
    // Decodes the whole text before decrypting any of it, so a malformed character is reported
    // ahead of any cipher error, even if the streamed pass had already decrypted earlier pieces.
    auto composed = [&] {
        const Bytes plain = Aes256Cbc::Decrypt(Base64::Decode(text), key, iv);
        return std::string(plain.begin(), plain.end());
    };
    if (text.empty() || text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX))
        return composed();
    // Reading the second last character is in range, as the text has at least 4 here. A
    // 44-character text with one '=' gives 44 / 4 * 3 - 1 = 32 cipher bytes, two whole blocks.
    const std::size_t padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t cipherSize = text.size() / 4 * 3 - padding;
    if (cipherSize % Aes256Cbc::BLOCK_SIZE != 0) return composed();
    const ContextPtr context = Start(false, key, iv);
    if (!context) return composed();

    std::string plain;
    plain.reserve(cipherSize);
    std::vector<std::uint8_t> cipher(PIECE);
    // One block larger than the input piece, because the cipher can release a block held back from
    // the previous call along with the new ones.
    std::vector<std::uint8_t> piece(PIECE + Aes256Cbc::BLOCK_SIZE);
    for (std::size_t at = 0; at < text.size(); at += PIECE_TEXT) {
        const std::string_view part = text.substr(at, PIECE_TEXT);
        // A full piece of 65536 characters decodes to exactly the 49152 bytes of the buffer.
        // Padding is accepted only in the piece that reaches the end of the text.
        const std::optional<std::size_t> decoded =
            Base64::DecodePiece(part, at + part.size() == text.size(), cipher.data());
        if (!decoded) return composed();
        const std::optional<std::size_t> written =
            Update(context.get(), std::span<const std::uint8_t>(cipher.data(), *decoded), piece.data());
        if (!written) return composed();
        plain.append(reinterpret_cast<const char*>(piece.data()), *written);
    }
    // The cipher kept the last block back because only now is it known to be the one with the
    // padding. If that check fails, the plain text gathered so far is discarded rather than
    // returned.
    const std::optional<std::size_t> last = Final(context.get(), piece.data());
    if (!last) return composed();
    plain.append(reinterpret_cast<const char*>(piece.data()), *last);
    return plain;
}

} // namespace engine
