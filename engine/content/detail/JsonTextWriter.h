#pragma once

// Engine-internal: JSON text written straight from a field description. Only the engine's .cpp files
// and tests include it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/detail/JsonArchive.h"

namespace engine {

// Writes an object's fields as JSON text while they are visited, without building a document: the text
// is byte for byte what JsonWriter's document gives when the library writes it (dump with the same
// indent; floats, enumerations and references as JsonWriter puts them; strings escaped as the library
// escapes them).
//
// Two things the document would do differently are reported instead of written:
// - a record that names one field twice (the document keeps one member for both): repeatedKey(); the
//   caller then writes the document instead;
// - a string that is not valid UTF-8, which the library refuses to write: textError() holds the
//   library's message for the first one in text order.
// A reference that points outside the file throws ContentException, as JsonWriter does.
class JsonTextWriter final : public FieldVisitor
{
public:
    // `indent` as the library's dump takes it: below 0 compact, else that many spaces per level. The
    // namer may be null: then only asset references (and null) can be written. Room for a text of
    // `expectedSize` (and a little more) is taken at once.
    JsonTextWriter(std::string file, IReferenceNamer* namer, int indent, std::size_t expectedSize = 0);

    // Opens the root object; visit the fields, then take the text.
    void Begin();
    // Closes the root object and hands the text over.
    std::string Finish();

    bool repeatedKey() const { return m_repeatedKey; }
    const std::optional<std::string>& textError() const { return m_textError; }

    bool IsLoading() const override { return false; }
    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, std::int32_t& value) override;
    void Visit(std::string_view name, std::int64_t& value) override;
    void Visit(std::string_view name, std::uint32_t& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, double& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, Vector2& value) override;
    void Visit(std::string_view name, Vector3& value) override;
    void Visit(std::string_view name, Vector4& value) override;
    void Visit(std::string_view name, Quaternion& value) override;
    void Visit(std::string_view name, Color& value) override;
    void Visit(std::string_view name, Rect& value) override;
    void VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) override;
    void VisitRef(std::string_view name, RefSlot& slot) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override;
    void EndArray() override;

private:
    struct Container
    {
        bool isArray;
        bool empty;
        std::size_t keysFrom; // objects: where their keys start in m_keys
    };

    // Starts the next member of the open container (its separator, indent and key).
    void Place(std::string_view name);
    void Open(std::string_view name, bool isArray);
    void Close();
    void Indent(std::size_t depth);
    void String(std::string_view text);
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void Double(double value);
    void Float(float value);
    void Floats(std::initializer_list<float> values);

    std::string m_file;
    IReferenceNamer* m_namer;
    int m_indent;
    std::string m_out;
    std::vector<Container> m_open;
    std::vector<std::string_view> m_keys;
    FieldPath m_path;
    bool m_repeatedKey = false;
    std::optional<std::string> m_textError;
};

} // namespace engine
