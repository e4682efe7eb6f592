#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/RemoteConfigService.h"
#include "game/services/RemoteType.h"

namespace Vexmoor {

// One default of the remote configuration: a key and a value of the kind `type` names (the other value
// fields are not read). Authored in the RemoteConfig asset.
struct RemoteValue
{
    std::string key;
    RemoteType type = RemoteType::Int;
    float floatValue = 0.0f;
    std::int32_t intValue = 0;
    std::string stringValue;
    bool boolValue = false;

    RemoteValue() = default;
    // Each sets the key, the matching type and value, and clears the others; from a float the whole
    // number is the float rounded down, from an int the float is the int.
    RemoteValue(std::string valueKey, float value);
    RemoteValue(std::string valueKey, std::int32_t value);
    RemoteValue(std::string valueKey, std::string value);
    RemoteValue(std::string valueKey, bool value);

    const std::string& Key() const { return key; }
    // The field `type` names, as the service takes it; nothing for a type outside the four.
    std::optional<engine::RemoteConfigValue> Value() const;

    // The value read as the getters read the service's: a whole number (a float only when it has no
    // fraction; a text that is one), a number, or a boolean (true/false and their short forms, 0 and 1).
    // Nothing when it does not read so.
    std::optional<std::int64_t> AsInt64() const;
    std::optional<double> AsDouble() const;
    std::optional<bool> AsBool() const;
    // The value as text (numbers in their shortest form).
    std::string AsText() const;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor
