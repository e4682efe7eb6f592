/*
 * Turns save text into its encrypted stored form and back, using a key and IV derived from the
 * settings asset. The one-argument Encrypt and Decrypt get both from Derive, which consults
 * Problem first, and pass them to the static overloads, which need no settings. No derived secret
 * is kept between calls, so changed settings count from the next call on.
 */
#include "game/services/local/SecurityController.h"

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Base64Cipher.h"
#include "engine/crypto/Pbkdf2.h"
#include "game/services/local/SecuritySettings.h"

namespace Vexmoor::Services::Local {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

} // namespace

void SecurityController::SetSettings(SecuritySettings* settings)
{
    m_settings = settings;
}

std::string SecurityController::Problem() const
{
    const SecuritySettings* settings = m_settings.get();
    if (settings == nullptr) return "SecurityController " + name() + ": no security settings";
    if (const std::optional<SecuritySettings::Fault> fault = settings->FindFault())
        return "SecurityController " + name() + ": " + fault->problem;
    return {};
}

SecurityController::KeyAndIv SecurityController::Derive() const
{
    const std::string problem = Problem();
    // Has to precede the dereference below, as m_settings may be null.
    if (!problem.empty()) throw engine::InvalidOperationException(problem);
    const SecuritySettings& settings = *m_settings;
    const engine::Bytes salt = engine::Base64::Decode(settings.salt);
    const engine::Bytes both =
        engine::Pbkdf2::HmacSha1(settings.password, salt, ITERATIONS, KEY_SIZE + IV_SIZE);
    // One output is cut in two, so a change to KEY_SIZE, ITERATIONS or the order of the parts
    // yields a different key or IV, and existing saves can no longer be read.
    return KeyAndIv{std::vector<std::uint8_t>(both.begin(), both.begin() + KEY_SIZE),
                    std::vector<std::uint8_t>(both.begin() + KEY_SIZE, both.end())};
}

std::string SecurityController::Encrypt(std::string_view value) const
{
    const KeyAndIv secret = Derive();
    return Encrypt(value, secret.key, secret.iv);
}

std::string SecurityController::Decrypt(std::string_view value) const
{
    const KeyAndIv secret = Derive();
    return Decrypt(value, secret.key, secret.iv);
}

std::string SecurityController::Encrypt(std::string_view value, std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv)
{
    return engine::Base64Cipher::Encrypt(value, key, iv);
}

std::string SecurityController::Decrypt(std::string_view value, std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv)
{
    std::string plain = engine::Base64Cipher::Decrypt(value, key, iv);
    // Removes one mark of three bytes, at the very start only; a shorter text simply fails the
    // test.
    if (std::string_view(plain).starts_with(BYTE_ORDER_MARK)) plain.erase(0, BYTE_ORDER_MARK.size());
    return plain;
}

void SecurityController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_settings", m_settings);
}

} // namespace Vexmoor::Services::Local
