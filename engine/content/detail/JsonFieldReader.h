#pragma once

// Engine-internal: the reader of the catalogue formats (the input action map, the audio catalogue).
// Only the engine's .cpp files and tests include it.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// How a JsonFieldReader words and treats the few things content formats disagree on.
struct JsonFieldReaderOptions
{
    // How an unknown field is reported.
    enum class UnknownField
    {
        NotKnown,   // "is not a known field"
        NotFieldOf, // "is not a field of <the object's path, or rootObject for the top level>"
    };

    // The field named in errors about the top-level object itself ("catalogue"); empty leaves the field out.
    std::string_view rootField;
    // The top-level object in "is not a field of ..." ("the catalogue").
    std::string_view rootObject;
    UnknownField unknownField = UnknownField::NotKnown;
    // A missing array reads as empty instead of failing with "is missing".
    bool optionalArrays = false;
    // String() accepts "" instead of failing with "must not be empty".
    bool emptyStrings = false;
    // Throws a module's own exception (derived from ContentException) for (file, field, problem); when null,
    // or when it returns, the reader throws ContentException.
    void (*raise)(const std::string& file, const std::string& field, const std::string& problem) = nullptr;
};

// Reads the fields of one JSON object, naming the file and the field path ("maps[0].actions[2].type") in
// every error it throws.
class JsonFieldReader
{
public:
    using Json = nlohmann::json;

    // Fails unless `object` is a JSON object. `object` must outlive the reader.
    JsonFieldReader(const Json& object, std::string source, std::string field,
                    const JsonFieldReaderOptions& options = {});

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;

    // The path of a field of this object.
    std::string Path(std::string_view key) const;
    const std::string& field() const { return m_field; }
    const std::string& source() const { return m_source; }

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const Json* Find(std::string_view key) const;

    std::string String(std::string_view key) const;
    std::string String(std::string_view key, std::string fallback) const;
    // A finite number that fits a float.
    float Number(std::string_view key) const;
    float Number(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    const Json& Array(std::string_view key) const;

    // Fails on the first field not in `known`.
    void OnlyFields(std::initializer_list<std::string_view> known) const;

    // "text" -> "\"text\"".
    static std::string Quoted(std::string_view text);
    // ("maps[0]", "actions", 2) -> "maps[0].actions[2]"; an empty parent gives "actions[2]".
    static std::string Indexed(const std::string& parent, std::string_view array, std::size_t index);

private:
    const Json& m_object;
    std::string m_source;
    std::string m_field;
    JsonFieldReaderOptions m_options;
};

} // namespace engine
