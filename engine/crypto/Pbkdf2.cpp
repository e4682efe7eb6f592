#include "engine/crypto/Pbkdf2.h"

#include "engine/crypto/CryptoError.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <string>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace engine {

namespace {

constexpr std::size_t SHA1_SIZE = 20;
constexpr std::size_t SHA1_BLOCK = 64;
constexpr std::uint8_t INNER_PAD = 0x36;
constexpr std::uint8_t OUTER_PAD = 0x5c;

[[noreturn]] void Failed()
{
    throw CryptoError("PBKDF2-HMAC-SHA1: the derivation failed");
}

struct DigestDeleter
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

Digest NewDigest()
{
    Digest digest(EVP_MD_CTX_new());
    if (!digest) Failed();
    return digest;
}

// HMAC-SHA1 with the key's two padded blocks hashed once: each MAC of the derivation starts from copies
// of those two states (RFC 2104), which is what makes the thousand iterations cheap.
class HmacSha1
{
public:
    explicit HmacSha1(std::span<const std::uint8_t> key)
        : m_inner(NewDigest()), m_outer(NewDigest()), m_work(NewDigest())
    {
        std::array<std::uint8_t, SHA1_BLOCK> block{};
        if (key.size() > SHA1_BLOCK) {
            unsigned int length = 0;
            if (EVP_Digest(key.data(), key.size(), block.data(), &length, EVP_sha1(), nullptr) != 1) Failed();
        } else {
            std::copy(key.begin(), key.end(), block.begin());
        }
        std::array<std::uint8_t, SHA1_BLOCK> pad{};
        for (std::size_t i = 0; i < SHA1_BLOCK; ++i)
            pad[i] = block[i] ^ INNER_PAD;
        Start(m_inner.get(), pad);
        for (std::size_t i = 0; i < SHA1_BLOCK; ++i)
            pad[i] = block[i] ^ OUTER_PAD;
        Start(m_outer.get(), pad);
        OPENSSL_cleanse(block.data(), block.size());
        OPENSSL_cleanse(pad.data(), pad.size());
    }

    // mac = HMAC(key, first || second).
    void Mac(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second, std::uint8_t* mac)
    {
        unsigned int length = 0;
        if (EVP_MD_CTX_copy_ex(m_work.get(), m_inner.get()) != 1 ||
            EVP_DigestUpdate(m_work.get(), first.data(), first.size()) != 1 ||
            (!second.empty() && EVP_DigestUpdate(m_work.get(), second.data(), second.size()) != 1) ||
            EVP_DigestFinal_ex(m_work.get(), mac, &length) != 1 ||
            EVP_MD_CTX_copy_ex(m_work.get(), m_outer.get()) != 1 ||
            EVP_DigestUpdate(m_work.get(), mac, SHA1_SIZE) != 1 ||
            EVP_DigestFinal_ex(m_work.get(), mac, &length) != 1)
            Failed();
    }

private:
    static void Start(EVP_MD_CTX* context, std::span<const std::uint8_t> pad)
    {
        if (EVP_DigestInit_ex(context, EVP_sha1(), nullptr) != 1 ||
            EVP_DigestUpdate(context, pad.data(), pad.size()) != 1)
            Failed();
    }

    Digest m_inner;
    Digest m_outer;
    Digest m_work;
};

// RFC 8018, section 5.2: block i of the output is U_1 ^ ... ^ U_c with U_1 = PRF(P, S || INT(i)) and
// U_j = PRF(P, U_{j-1}).
void DeriveHmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                    int iterations, std::span<std::uint8_t> output)
{
    HmacSha1 prf(password);
    std::array<std::uint8_t, SHA1_SIZE> u{};
    std::array<std::uint8_t, SHA1_SIZE> t{};
    std::uint32_t blockIndex = 1;
    for (std::size_t done = 0; done < output.size(); done += SHA1_SIZE, ++blockIndex) {
        const std::array<std::uint8_t, 4> index = {
            static_cast<std::uint8_t>(blockIndex >> 24), static_cast<std::uint8_t>(blockIndex >> 16),
            static_cast<std::uint8_t>(blockIndex >> 8), static_cast<std::uint8_t>(blockIndex)};
        prf.Mac(salt, index, u.data());
        t = u;
        for (int j = 1; j < iterations; ++j) {
            prf.Mac(u, {}, u.data());
            for (std::size_t k = 0; k < SHA1_SIZE; ++k)
                t[k] ^= u[k];
        }
        const std::size_t take = std::min(SHA1_SIZE, output.size() - done);
        std::copy(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(take),
                  output.begin() + static_cast<std::ptrdiff_t>(done));
    }
    OPENSSL_cleanse(u.data(), u.size());
    OPENSSL_cleanse(t.data(), t.size());
}

} // namespace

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
    if (password.size() > static_cast<std::size_t>(INT_MAX) ||
        salt.size() > static_cast<std::size_t>(INT_MAX)) {
        throw CryptoError("PBKDF2: the password or salt is too large");
    }

    Bytes output(outputLength);
    DeriveHmacSha1(password, salt, iterations, output);
    return output;
}

Bytes Pbkdf2::HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                       std::size_t outputLength)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(password.data());
    return HmacSha1(std::span<const std::uint8_t>(data, password.size()), salt, iterations, outputLength);
}

} // namespace engine
