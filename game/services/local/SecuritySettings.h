#pragma once

#include <optional>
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

    // What keeps the pass phrase and the salt from being used: the field at fault and the problem
    // (never their values); nothing when both serve.
    struct Fault
    {
        const char* field;
        const char* problem;
    };
    std::optional<Fault> FindFault() const;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // A fault (an empty pass phrase, a salt that is not the Base64 text of 16 bytes) is a content error
    // naming the asset and the field.
    void OnAfterLoad() override;
};

} // namespace Vexmoor::Services::Local
