/*
 * Encrypts and decrypts whole buffers with OpenSSL's EVP interface. The public methods check the
 * key, IV and length rules first, then hand over to Run, which does both directions in one pass:
 * set up a context, update, finalise, trim the output. A failure leaves by exception, so a caller
 * gets the complete result or none of it.
 */
#include "engine/crypto/Aes256Cbc.h"

#include "engine/crypto/CryptoError.h"

#include <climits>
#include <memory>
#include <string>

#include <openssl/evp.h>

namespace engine {

namespace {

// Lets unique_ptr free the context on every way out of Run, the throws included.
struct ContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Must run before the cipher is set up: OpenSSL takes the key and IV as bare pointers and reads 32
// and 16 bytes whatever the spans hold.
void CheckSizes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv)
{
    if (key.size() != Aes256Cbc::KEY_SIZE) {
        throw CryptoError("AES-256-CBC: the key must be 32 bytes, got " + std::to_string(key.size()));
    }
    if (iv.size() != Aes256Cbc::IV_SIZE) {
        throw CryptoError("AES-256-CBC: the IV must be 16 bytes, got " + std::to_string(iv.size()));
    }
}

Bytes Run(bool encrypt, std::span<const std::uint8_t> input, std::span<const std::uint8_t> key,
          std::span<const std::uint8_t> iv, Aes256Cbc::Padding padding)
{
    const char* action = encrypt ? "encryption" : "decryption";
    // OpenSSL counts in int. Leaving one block of headroom keeps both the input length and the
    // padded output length within it.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - Aes256Cbc::BLOCK_SIZE) {
        throw CryptoError(std::string("AES-256-CBC ") + action + ": the input of " +
                          std::to_string(input.size()) + " bytes is too large");
    }

    ContextPtr context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                      encrypt ? 1 : 0) != 1) {
        throw CryptoError(std::string("AES-256-CBC ") + action + ": the cipher could not be set up");
    }
    // Set after initialisation and before any data. OpenSSL pads by default, so Padding::None has
    // to switch it off explicitly.
    EVP_CIPHER_CTX_set_padding(context.get(), padding == Aes256Cbc::Padding::Pkcs7 ? 1 : 0);

    // Padding adds 1 to 16 bytes, so one spare block covers the largest output. A 20-byte text
    // gets 36 bytes of room: the update writes 16, the final step 16, and the resize below trims
    // the buffer to 32.
    Bytes output(input.size() + Aes256Cbc::BLOCK_SIZE);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        throw CryptoError(std::string("AES-256-CBC ") + action + " failed");
    }
    int finalWritten = 0;
    // Writes behind what the update produced. When encrypting with padding this emits the last
    // block; when decrypting with padding it checks and strips the block the update held back.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        if (!encrypt && padding == Aes256Cbc::Padding::Pkcs7) {
            throw CryptoError("AES-256-CBC decryption failed: bad padding (wrong key or damaged data)");
        }
        throw CryptoError(std::string("AES-256-CBC ") + action + " failed");
    }
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return output;
}

} // namespace

Bytes Aes256Cbc::Encrypt(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> iv, Padding padding)
{
    CheckSizes(key, iv);
    // With padding off there is nothing to fill a partial block, so 20 bytes are refused here with
    // their length named, before OpenSSL would fail in the final step with a general error.
    if (padding == Padding::None && plain.size() % BLOCK_SIZE != 0) {
        throw CryptoError("AES-256-CBC encryption without padding: the input length " +
                          std::to_string(plain.size()) + " is not a multiple of 16 bytes");
    }
    return Run(true, plain, key, iv, padding);
}

Bytes Aes256Cbc::Encrypt(std::string_view plain, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> iv, Padding padding)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(plain.data());
    return Encrypt(std::span<const std::uint8_t>(data, plain.size()), key, iv, padding);
}

Bytes Aes256Cbc::Decrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> iv, Padding padding)
{
    CheckSizes(key, iv);
    // Holds for both padding modes, since CBC output is whole blocks. With the length settled
    // here, a failed final step in Run points to the padding.
    if (cipher.size() % BLOCK_SIZE != 0) {
        throw CryptoError("AES-256-CBC decryption: the cipher text length " + std::to_string(cipher.size()) +
                          " is not a multiple of 16 bytes (truncated or damaged data)");
    }
    if (padding == Padding::Pkcs7 && cipher.empty()) {
        throw CryptoError(
            "AES-256-CBC decryption: the cipher text is empty (a padded text has at least one block)");
    }
    return Run(false, cipher, key, iv, padding);
}

} // namespace engine
