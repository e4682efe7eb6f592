/*
 * Holds one typed configuration default and converts it for its users. The constructors fill the
 * field that matches the type, Value() wraps that field for the engine, and the number and boolean
 * readers pass the wrapped value to the engine's conversion helpers. AsText() formats the field
 * directly.
 */
#include "game/services/RemoteValue.h"

#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// Rounds towards minus infinity, not towards zero: 2.7 gives 2 and -2.7 gives -3. The float must
// be finite and its floor must fit in 32 bits, or the cast is undefined.
RemoteValue::RemoteValue(std::string valueKey, float value)
    : key(std::move(valueKey)), type(RemoteType::Float), floatValue(value),
      intValue(static_cast<std::int32_t>(std::floor(value)))
{
}

// The float copy is exact only up to 16777216; 16777217 is stored there as 16777216. Value() reads
// intValue, so the whole number itself stays exact.
RemoteValue::RemoteValue(std::string valueKey, std::int32_t value)
    : key(std::move(valueKey)), type(RemoteType::Int), floatValue(static_cast<float>(value)), intValue(value)
{
}

RemoteValue::RemoteValue(std::string valueKey, std::string value)
    : key(std::move(valueKey)), type(RemoteType::String), stringValue(std::move(value))
{
}

// A bare string literal as the value would select this overload, because a pointer converts to
// bool before it converts to std::string. Pass a std::string for text.
RemoteValue::RemoteValue(std::string valueKey, bool value)
    : key(std::move(valueKey)), type(RemoteType::Boolean), boolValue(value)
{
}

std::optional<engine::RemoteConfigValue> RemoteValue::Value() const
{
    switch (type) {
    case RemoteType::Int:
        return engine::RemoteConfigValue(static_cast<std::int64_t>(intValue));
    case RemoteType::Float:
        return engine::RemoteConfigValue(static_cast<double>(floatValue));
    case RemoteType::String:
        return engine::RemoteConfigValue(stringValue);
    case RemoteType::Boolean:
        return engine::RemoteConfigValue(boolValue);
    }
    // Reached when `type` holds a number outside the enumerators; the readers then return nothing
    // as well.
    return std::nullopt;
}

std::optional<std::int64_t> RemoteValue::AsInt64() const
{
    const std::optional<engine::RemoteConfigValue> value = Value();
    return value ? engine::RemoteConfigAsInt64(*value) : std::nullopt;
}

std::optional<double> RemoteValue::AsDouble() const
{
    const std::optional<engine::RemoteConfigValue> value = Value();
    const std::optional<double> number = value ? engine::RemoteConfigAsDouble(*value) : std::nullopt;
    // Infinity and NaN count as "does not read as a number", so callers need no check of their
    // own.
    if (number && std::isfinite(*number)) return number;
    return std::nullopt;
}

std::optional<bool> RemoteValue::AsBool() const
{
    const std::optional<engine::RemoteConfigValue> value = Value();
    return value ? engine::RemoteConfigAsBool(*value) : std::nullopt;
}

std::string RemoteValue::AsText() const
{
    switch (type) {
    case RemoteType::Int:
        return std::to_string(intValue);
    case RemoteType::Float:
        // Formatted as a float, not widened to double, so 0.1f reads "0.1" without a tail of extra
        // digits.
        return fmt::format("{}", floatValue);
    case RemoteType::String:
        return stringValue;
    case RemoteType::Boolean:
        return boolValue ? "true" : "false";
    }
    return {};
}

void RemoteValue::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "key", key);
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "floatValue", floatValue);
    engine::Field(visitor, "intValue", intValue);
    engine::Field(visitor, "stringValue", stringValue);
    engine::Field(visitor, "boolValue", boolValue);
}

} // namespace Vexmoor
