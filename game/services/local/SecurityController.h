#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor::Services::Local {

class SecuritySettings;

// The cipher of the saved game's stored form: AES-256-CBC with PKCS#7 padding over the UTF-8 bytes of the
// text (no byte-order mark), as one line of standard Base64 with padding. Key and IV come from PBKDF2 with
// HMAC-SHA1, 1000 iterations, over the UTF-8 bytes of the pass phrase and the 16-byte salt: the first
// 48 bytes of its output, bytes 0 to 31 the key and 32 to 47 the IV. Both are derived anew for each call.
//
// The pass phrase and the salt come from a settings asset (`m_settings`); without a usable one (no
// asset, an empty pass phrase, a salt that is not the Base64 text of 16 bytes) the controller is not
// ready and every operation throws engine::InvalidOperationException saying which is wrong (never their
// values). Failures of the cipher or of Base64 throw engine::CryptoError.
class SecurityController final : public Script
{
public:
    static constexpr int ITERATIONS = 1000;
    static constexpr std::size_t KEY_SIZE = 32;
    static constexpr std::size_t IV_SIZE = 16;

    void SetSettings(SecuritySettings* settings);
    // Empty when the pass phrase and the salt can be used; otherwise what is wrong with them.
    std::string Problem() const;
    bool IsReady() const { return Problem().empty(); }

    std::string Encrypt(std::string_view value) const;
    // A leading byte-order mark of the decrypted text is dropped.
    std::string Decrypt(std::string_view value) const;
    static std::string Encrypt(std::string_view value, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv);
    static std::string Decrypt(std::string_view value, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    struct KeyAndIv
    {
        std::vector<std::uint8_t> key;
        std::vector<std::uint8_t> iv;
    };
    KeyAndIv Derive() const;

    engine::Ref<SecuritySettings> m_settings;
};

} // namespace Vexmoor::Services::Local
