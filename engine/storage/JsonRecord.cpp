#include "engine/storage/JsonRecord.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/ContentException.h"
#include "engine/content/detail/JsonArchive.h"
#include "engine/content/detail/JsonTextWriter.h"

namespace engine {

namespace {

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

// The start of a value's text, for a message.
std::string Describe(const FlatJson& document, FlatJson::Index value)
{
    constexpr std::size_t SHOWN_LENGTH = 40;
    // The value's first values in text order write at least one character each: enough of them give
    // the text as far as it is shown.
    const Json shownPart = document.ToJson(value, SHOWN_LENGTH + 1);
    std::string shown = shownPart.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (shown.size() > SHOWN_LENGTH) shown = shown.substr(0, SHOWN_LENGTH - 3) + "...";
    return fmt::format("{} {}", shownPart.type_name(), shown);
}

// "line 3, column 12" for where the parser stopped, counted as the parser counts its own errors.
std::string Where(std::string_view text, std::size_t position)
{
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// Every parse failure is a JsonError naming where it happened: the library reports a number too large
// for a double (406) without a position.
[[noreturn]] void ThrowMalformed(std::string_view text, const FlatJson::SyntaxError& error)
{
    constexpr int NUMBER_OVERFLOW = 406;
    if (error.isParseError) throw JsonError("malformed JSON: " + WithoutExceptionId(error.message.c_str()));
    const std::string problem =
        error.id == NUMBER_OVERFLOW ? "number out of range" : WithoutExceptionId(error.message.c_str());
    throw JsonError(
        fmt::format("malformed JSON: {} at {}: '{}'", problem, Where(text, error.position), error.token));
}

void ParseDocument(std::string_view text, FlatJson& document)
{
    FlatJson::SyntaxError error;
    if (!document.Parse(text, error)) ThrowMalformed(text, error);
    if (document.kind(document.root()) != JsonKind::Object)
        throw JsonError(fmt::format("JSON document: expected an object at the root, found {}",
                                    Describe(document, document.root())));
}

bool IsNamedValue(const EnumInfo& info, std::int64_t value)
{
    for (const EnumEntry& entry : info.entries)
        if (entry.value == value) return true;
    return false;
}

// The content reader in tolerant mode, with the checks that records add: floats within the float
// range, and enumerations that have names holding one of them (unless their other numbers are kept).
// Tracks the field path for its own errors (the content reader reports those it finds itself).
class RecordReader final : public FieldVisitor
{
public:
    RecordReader(FlatJsonReader& reader, bool keepUnnamed) : m_reader(reader), m_keepUnnamed(keepUnnamed)
    {
        m_containers.push_back(Container{false, 0});
    }

    bool IsLoading() const override { return true; }

    void Visit(std::string_view name, bool& value) override { Forward(name, value); }
    void Visit(std::string_view name, std::int32_t& value) override { Forward(name, value); }
    void Visit(std::string_view name, std::int64_t& value) override { Forward(name, value); }
    void Visit(std::string_view name, std::uint32_t& value) override { Forward(name, value); }
    void Visit(std::string_view name, double& value) override { Forward(name, value); }
    void Visit(std::string_view name, std::string& value) override { Forward(name, value); }
    void Visit(std::string_view name, Vector2& value) override { Forward(name, value); }
    void Visit(std::string_view name, Vector3& value) override { Forward(name, value); }
    void Visit(std::string_view name, Vector4& value) override { Forward(name, value); }
    void Visit(std::string_view name, Quaternion& value) override { Forward(name, value); }
    void Visit(std::string_view name, Color& value) override { Forward(name, value); }
    void Visit(std::string_view name, Rect& value) override { Forward(name, value); }
    void VisitRef(std::string_view name, RefSlot& slot) override
    {
        Advance();
        m_reader.VisitRef(name, slot);
    }

    void Visit(std::string_view name, float& value) override
    {
        // Read wide, so that a number beyond the float range is seen rather than turned into infinity.
        double wide = value;
        const std::size_t index = NextIndex();
        Forward(name, wide);
        if (std::isfinite(wide) && std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max()))
            throw JsonError(
                fmt::format("JSON field '{}': the value {} is out of range", PathOf(name, index), wide));
        value = static_cast<float>(wide);
    }

    void VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) override
    {
        // A sentinel tells a value read from one left alone by a missing key.
        constexpr std::int64_t ABSENT = std::numeric_limits<std::int64_t>::min();
        const std::int64_t before = value;
        const std::size_t index = NextIndex();
        value = ABSENT;
        Advance();
        try {
            m_reader.VisitEnum(name, value, info);
        } catch (...) {
            value = before;
            throw;
        }
        if (value == ABSENT) {
            value = before;
            return;
        }
        if (!m_keepUnnamed && !info.entries.empty() && !info.flags && !IsNamedValue(info, value)) {
            const std::int64_t found = value;
            value = before;
            throw JsonError(fmt::format("JSON field '{}': {} is not a value of {}", PathOf(name, index),
                                        found, EnumTypeName(info)));
        }
    }

    bool BeginRecord(std::string_view name) override
    {
        Advance();
        if (!m_reader.BeginRecord(name)) return false;
        m_containers.push_back(Container{false, 0});
        return true;
    }
    void EndRecord() override
    {
        m_containers.pop_back();
        m_reader.EndRecord();
    }
    std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override
    {
        Advance();
        std::optional<std::size_t> count = m_reader.BeginArray(name, size);
        if (count) m_containers.push_back(Container{true, 0});
        return count;
    }
    void EndArray() override
    {
        m_containers.pop_back();
        m_reader.EndArray();
    }

private:
    struct Container
    {
        bool isArray;
        std::size_t next; // arrays: index of the next element
    };

    template <class T> void Forward(std::string_view name, T& value)
    {
        Advance();
        m_reader.Visit(name, value);
    }

    // Elements of an array are visited in order, one call each: count them.
    void Advance()
    {
        Container& top = m_containers.back();
        if (top.isArray) ++top.next;
    }

    // The index the next element of the current array gets.
    std::size_t NextIndex() const { return m_containers.back().next; }

    // The path of a field of the current record, or of the element at `index` of the current array.
    std::string PathOf(std::string_view name, std::size_t index) const
    {
        std::string path = m_reader.path();
        if (m_containers.back().isArray) return fmt::format("{}[{}]", path, index);
        if (!path.empty()) path += '.';
        path += name;
        return path;
    }

    FlatJsonReader& m_reader;
    bool m_keepUnnamed;
    std::vector<Container> m_containers;
};

// A content writer (the text writer, or the document writer), with enumerations written as their
// integer values.
template <class Writer> class RecordWriter final : public FieldVisitor
{
public:
    explicit RecordWriter(Writer& writer) : m_writer(writer) {}

    bool IsLoading() const override { return false; }
    void Visit(std::string_view name, bool& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, std::int32_t& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, std::int64_t& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, std::uint32_t& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, float& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, double& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, std::string& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, Vector2& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, Vector3& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, Vector4& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, Quaternion& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, Color& value) override { m_writer.Visit(name, value); }
    void Visit(std::string_view name, Rect& value) override { m_writer.Visit(name, value); }
    void VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo&) override
    {
        m_writer.Visit(name, value);
    }
    void VisitRef(std::string_view name, RefSlot& slot) override { m_writer.VisitRef(name, slot); }
    bool BeginRecord(std::string_view name) override { return m_writer.BeginRecord(name); }
    void EndRecord() override { m_writer.EndRecord(); }
    std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) override
    {
        return m_writer.BeginArray(name, size);
    }
    void EndArray() override { m_writer.EndArray(); }

private:
    Writer& m_writer;
};

} // namespace

void JsonRecord::ReadInto(std::string_view text, Description record, UnnamedValues unnamed)
{
    FlatJson document;
    ParseDocument(text, document);
    try {
        FlatJsonReader reader({}, document, nullptr);
        reader.SetTolerant(true);
        RecordReader visitor(reader, unnamed == UnnamedValues::Keep);
        record.visit(record.record, visitor);
    } catch (const ContentException& error) {
        throw JsonError(fmt::format("JSON field '{}': {}", error.field(), error.problem()));
    }
}

std::string JsonRecord::WriteFrom(Description record, bool indented, std::size_t expectedSize)
{
    constexpr int INDENT = 4;
    const int indent = indented ? INDENT : -1;
    try {
        JsonTextWriter writer({}, nullptr, indent, expectedSize);
        RecordWriter visitor(writer);
        writer.Begin();
        record.visit(record.record, visitor);
        if (!writer.repeatedKey()) {
            if (writer.textError())
                throw JsonError("cannot write JSON: " + WithoutExceptionId(writer.textError()->c_str()));
            return writer.Finish();
        }
    } catch (const ContentException& error) {
        throw JsonError(fmt::format("JSON field '{}': {}", error.field(), error.problem()));
    }
    // A record that names a field twice: its text is the document's, which keeps one member for both.
    return WriteDocument(record, indent);
}

std::string JsonRecord::WriteDocument(Description record, int indent)
{
    Json document;
    try {
        JsonWriter writer({}, nullptr);
        RecordWriter visitor(writer);
        record.visit(record.record, visitor);
        document = std::move(writer.result());
    } catch (const ContentException& error) {
        throw JsonError(fmt::format("JSON field '{}': {}", error.field(), error.problem()));
    }
    try {
        return document.dump(indent, ' ', false, Json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& error) {
        throw JsonError("cannot write JSON: " + WithoutExceptionId(error.what()));
    }
}

} // namespace engine
