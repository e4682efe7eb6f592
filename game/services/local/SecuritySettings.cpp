/*
 * Checks the pass phrase and salt of a settings asset. OnAfterLoad turns a fault into an
 * exception, and SecurityController asks FindFault again before each derivation, which also covers
 * fields changed after loading.
 */
#include "game/services/local/SecuritySettings.h"

#include <string_view>

#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"

namespace Vexmoor::Services::Local {

namespace {

// Compares the decoded size, not the text length: 16 bytes take 24 characters of padded Base64.
// Text that cannot be decoded answers false instead of throwing CryptoError.
bool IsBase64OfSize(std::string_view text, std::size_t size)
{
    try {
        return engine::Base64::Decode(text).size() == size;
    } catch (const engine::CryptoError&) {
        return false;
    }
}

} // namespace

std::optional<SecuritySettings::Fault> SecuritySettings::FindFault() const
{
    if (password.empty()) return Fault{"password", "the pass phrase is missing"};
    if (salt.empty()) return Fault{"salt", "the salt is missing"};
    if (!IsBase64OfSize(salt, SALT_SIZE)) return Fault{"salt", "the salt is not the Base64 text of 16 bytes"};
    return std::nullopt;
}

void SecuritySettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "password", password);
    engine::Field(visitor, "salt", salt);
}

void SecuritySettings::OnAfterLoad()
{
    if (const std::optional<Fault> fault = FindFault())
        throw engine::ContentException(assetPath(), fault->field, fault->problem);
}

} // namespace Vexmoor::Services::Local
