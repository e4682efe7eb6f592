/*
 * Reads typed values out of one JSON object and turns a missing, mistyped or out-of-range value
 * into an error that names the source and the dotted path of the field. The typed readers look
 * their key up with Find, check what they got and report through Fail. Fail does not return, so
 * the code after a check can use the value without testing it again.
 */
#include "engine/content/detail/JsonFieldReader.h"

#include <cmath>
#include <limits>

#include "engine/content/ContentException.h"

namespace engine {

JsonFieldReader::JsonFieldReader(const Json& object, std::string source, std::string field,
                                 const JsonFieldReaderOptions& options)
    : m_object(object), m_source(std::move(source)), m_field(std::move(field)), m_options(options)
{
    // Checked in the body because Fail needs m_source and m_options, which must be initialised
    // first.
    if (!m_object.is_object()) Fail(m_field, "must be an object");
}

void JsonFieldReader::Fail(const std::string& field, const std::string& problem) const
{
    const std::string named = field.empty() ? std::string(m_options.rootField) : field;
    // The hook can throw an exception type of its own; if it returns, the ContentException below
    // is thrown, so callers may dereference a pointer after a null check that calls Fail.
    if (m_options.raise) m_options.raise(m_source, named, problem);
    throw ContentException(m_source, named, problem);
}

std::string JsonFieldReader::Path(std::string_view key) const
{
    // Field "time" with key "fixedTimestep" gives "time.fixedTimestep"; at the root the key stands
    // alone.
    return m_field.empty() ? std::string(key) : m_field + "." + std::string(key);
}

const JsonFieldReader::Json* JsonFieldReader::Find(std::string_view key) const
{
    auto found = m_object.find(key);
    return found == m_object.end() ? nullptr : &*found;
}

std::string JsonFieldReader::String(std::string_view key) const
{
    const Json* value = Find(key);
    if (!value) Fail(Path(key), "is missing");
    if (!value->is_string()) Fail(Path(key), "must be a string");
    std::string text = value->get<std::string>();
    if (text.empty() && !m_options.emptyStrings) Fail(Path(key), "must not be empty");
    return text;
}

std::string JsonFieldReader::String(std::string_view key, std::string fallback) const
{
    return Has(key) ? String(key) : fallback;
}

float JsonFieldReader::Number(std::string_view key) const
{
    const Json* value = Find(key);
    if (!value) Fail(Path(key), "is missing");
    if (!value->is_number()) Fail(Path(key), "must be a number");
    double number = value->get<double>();
    // Checked as a double before narrowing: 1e39 is a finite double but lies beyond the largest
    // float, about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        Fail(Path(key), "must be a finite number");
    return static_cast<float>(number);
}

float JsonFieldReader::Number(std::string_view key, float fallback) const
{
    return Has(key) ? Number(key) : fallback;
}

bool JsonFieldReader::Bool(std::string_view key, bool fallback) const
{
    const Json* value = Find(key);
    // Only an absent key takes the fallback; a JSON null is present, is not a boolean, and fails.
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(Path(key), "must be true or false");
    return value->get<bool>();
}

const JsonFieldReader::Json& JsonFieldReader::Array(std::string_view key) const
{
    // Static, so the returned reference stays valid after the call.
    static const Json s_empty = Json::array();
    const Json* value = Find(key);
    if (!value) {
        if (m_options.optionalArrays) return s_empty;
        Fail(Path(key), "is missing");
    }
    if (!value->is_array()) Fail(Path(key), "must be an array");
    return *value;
}

void JsonFieldReader::OnlyFields(std::initializer_list<std::string_view> known) const
{
    for (auto it = m_object.begin(); it != m_object.end(); ++it) {
        bool isKnown = false;
        for (std::string_view name : known)
            isKnown = isKnown || it.key() == name;
        if (isKnown) continue;
        if (m_options.unknownField == JsonFieldReaderOptions::UnknownField::NotKnown)
            Fail(Path(it.key()), "is not a known field");
        Fail(Path(it.key()),
             "is not a field of " + (m_field.empty() ? std::string(m_options.rootObject) : m_field));
    }
}

std::string JsonFieldReader::Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

std::string JsonFieldReader::Indexed(const std::string& parent, std::string_view array, std::size_t index)
{
    // Parent "physics", array "ignoredCollisions" and index 2 give "physics.ignoredCollisions[2]";
    // an empty parent adds no dot.
    return (parent.empty() ? std::string() : parent + ".") + std::string(array) + "[" +
           std::to_string(index) + "]";
}

} // namespace engine
