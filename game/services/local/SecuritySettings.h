#pragma once

#include <string>

#include "engine/content/ScriptableAsset.h"

namespace Vexmoor::Services::Local {

// The secret of the local save file: the pass phrase and the 16-byte salt from which the cipher's key
// and IV are derived, kept in content rather than in code. `salt` is the Base64 text of the 16 bytes.
// Never logged.
class SecuritySettings : public engine::ScriptableAsset
{
public:
    static constexpr std::size_t SALT_SIZE = 16;

    std::string password;
    std::string salt;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor::Services::Local
