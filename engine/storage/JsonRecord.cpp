#include "engine/storage/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {

std::string JsonPath::ToString() const
{
    std::vector<const JsonPath*> chain;
    for (const JsonPath* node = this; node != nullptr && node->parent != nullptr; node = node->parent) {
        chain.push_back(node);
    }
    if (chain.empty()) return "(root)";
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const JsonPath& node = **it;
        if (node.key.empty()) {
            text += fmt::format("[{}]", node.index);
        } else {
            if (!text.empty()) text += '.';
            text += node.key;
        }
    }
    return text;
}

namespace json_detail {

namespace {

std::string Describe(const nlohmann::json& value)
{
    std::string shown = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return fmt::format("{} {}", value.type_name(), shown);
}

// nlohmann's messages start with "[json.exception.parse_error.101] ": keep only the readable part.
std::string WithoutExceptionId(const char* message)
{
    std::string_view text(message);
    if (!text.empty() && text.front() == '[') {
        const std::size_t end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

} // namespace

void ThrowTypeMismatch(const JsonPath& path, std::string_view expected, const nlohmann::json& found)
{
    throw JsonError(
        fmt::format("JSON field '{}': expected {}, found {}", path.ToString(), expected, Describe(found)));
}

void ThrowOutOfRange(const JsonPath& path, const nlohmann::json& found, std::string_view type)
{
    throw JsonError(fmt::format("JSON field '{}': {} is out of range for this {} field", path.ToString(),
                                found.dump(), type));
}

void ThrowConversion(const JsonPath& path, const std::exception& error)
{
    throw JsonError(fmt::format("JSON field '{}': {}", path.ToString(), WithoutExceptionId(error.what())));
}

nlohmann::json ParseObject(std::string_view text)
{
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonError(fmt::format("malformed JSON: {}", WithoutExceptionId(e.what())));
    }
    if (!document.is_object()) {
        throw JsonError(
            fmt::format("JSON document: expected an object at the root, found {}", Describe(document)));
    }
    return document;
}

std::string Dump(const nlohmann::ordered_json& document, bool indented)
{
    try {
        return document.dump(indented ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::ordered_json::type_error& e) {
        throw JsonError(fmt::format("cannot write JSON: {}", WithoutExceptionId(e.what())));
    }
}

double ShortestDouble(float value)
{
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

} // namespace json_detail

} // namespace engine
