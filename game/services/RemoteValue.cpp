#include "game/services/RemoteValue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

namespace {

template <class T> std::optional<T> ParseNumber(std::string_view text)
{
    T number{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

RemoteValue::RemoteValue(std::string valueKey, float value)
    : key(std::move(valueKey)), type(RemoteType::Float), floatValue(value),
      intValue(static_cast<std::int32_t>(std::floor(value)))
{
}

RemoteValue::RemoteValue(std::string valueKey, std::int32_t value)
    : key(std::move(valueKey)), type(RemoteType::Int), floatValue(static_cast<float>(value)), intValue(value)
{
}

RemoteValue::RemoteValue(std::string valueKey, std::string value)
    : key(std::move(valueKey)), type(RemoteType::String), stringValue(std::move(value))
{
}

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
    return std::nullopt;
}

std::optional<std::int64_t> RemoteValue::AsInt64() const
{
    switch (type) {
    case RemoteType::Int:
        return intValue;
    case RemoteType::Float:
        // Every float with no fraction below 2^63 fits.
        if (std::isfinite(floatValue) && std::trunc(floatValue) == floatValue &&
            std::fabs(floatValue) < 0x1p63f)
            return static_cast<std::int64_t>(floatValue);
        return std::nullopt;
    case RemoteType::String:
        return ParseNumber<std::int64_t>(stringValue);
    case RemoteType::Boolean:
        break;
    }
    return std::nullopt;
}

std::optional<double> RemoteValue::AsDouble() const
{
    switch (type) {
    case RemoteType::Int:
        return intValue;
    case RemoteType::Float:
        if (std::isfinite(floatValue)) return floatValue;
        return std::nullopt;
    case RemoteType::String:
        if (std::optional<double> number = ParseNumber<double>(stringValue); number && std::isfinite(*number))
            return number;
        return std::nullopt;
    case RemoteType::Boolean:
        break;
    }
    return std::nullopt;
}

std::optional<bool> RemoteValue::AsBool() const
{
    switch (type) {
    case RemoteType::Boolean:
        return boolValue;
    case RemoteType::Int:
        if (intValue == 0 || intValue == 1) return intValue == 1;
        return std::nullopt;
    case RemoteType::Float:
        if (floatValue == 0.0f || floatValue == 1.0f) return floatValue == 1.0f;
        return std::nullopt;
    case RemoteType::String: {
        static constexpr std::array<std::string_view, 6> TRUE_TEXTS{"true", "t", "yes", "y", "on", "1"};
        static constexpr std::array<std::string_view, 7> FALSE_TEXTS{"false", "f", "no", "n", "off", "0", ""};
        const std::string lower = Lower(stringValue);
        for (std::string_view text : TRUE_TEXTS)
            if (lower == text) return true;
        for (std::string_view text : FALSE_TEXTS)
            if (lower == text) return false;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

std::string RemoteValue::AsText() const
{
    switch (type) {
    case RemoteType::Int:
        return std::to_string(intValue);
    case RemoteType::Float:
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
