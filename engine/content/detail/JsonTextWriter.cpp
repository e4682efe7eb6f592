/*
 * Appends JSON to one growing string while an object's fields are visited. Each visit first calls
 * Place for the separator, indent and key, then appends the value, while a stack of open
 * containers supplies the depth and tells whether a comma is due. A second stack holds the keys of
 * the open objects to spot repeats, and a path names the field when a reference cannot be written.
 * Calls must run Begin, visits with balanced record and array pairs, then Finish. Repeated keys
 * and bad strings don't stop the writing, so repeatedKey() and textError() must be checked before
 * the text is used.
 */
#include "engine/content/detail/JsonTextWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/content/ContentException.h"
#include "engine/content/ScriptableAsset.h"

namespace engine {

namespace {

// A text grows from this when its size is not expected.
constexpr std::size_t FIRST_CAPACITY = 4096;
// Room beyond an expected size, as a part of it (1/16): a record grows a little between two texts.
constexpr std::size_t GROWTH_ROOM = 16;
// Room for any integer, and for any double as the library writes it.
constexpr std::size_t NUMBER_BUFFER = 64;

// Bytes the library writes as they are inside a string: printable ASCII (and DEL) but the quote and
// the backslash. A string of only these needs no escaping and is valid UTF-8.
constexpr std::array<bool, 256> VERBATIM = [] {
    // Bytes from 0x80 up stay false, which sends any non-ASCII string to the library for its UTF-8
    // check.
    std::array<bool, 256> verbatim{};
    for (int c = 0x20; c < 0x80; ++c)
        verbatim[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return verbatim;
}();

// The cast to unsigned char matters where char is signed: a byte such as 0xC3 would otherwise give
// a negative index. An empty string counts as verbatim.
bool IsVerbatim(std::string_view text)
{
    for (char c : text)
        if (!VERBATIM[static_cast<unsigned char>(c)]) return false;
    return true;
}

} // namespace

JsonTextWriter::JsonTextWriter(std::string file, IReferenceNamer* namer, int indent, std::size_t expectedSize)
    : m_file(std::move(file)), m_namer(namer), m_indent(indent)
{
    // An expected size of 64000 reserves 64000 + 4000 = 68000 bytes; 0 reserves 4096.
    m_out.reserve(std::max(FIRST_CAPACITY, expectedSize + expectedSize / GROWTH_ROOM));
}

void JsonTextWriter::Begin()
{
    m_out.push_back('{');
    // The root gets no entry in m_path, so paths in errors start at its fields.
    m_open.push_back(Container{false, true, m_keys.size()});
}

std::string JsonTextWriter::Finish()
{
    // Closes just the innermost container, so every record and array must have ended by now. The
    // text is moved out, which leaves the writer unfit for a second text.
    Close();
    return std::move(m_out);
}

void JsonTextWriter::Indent(std::size_t depth)
{
    // Compact text gets no newline either, so callers can call this without checking the mode.
    if (m_indent < 0) return;
    m_out.push_back('\n');
    m_out.append(depth * static_cast<std::size_t>(m_indent), ' ');
}

// Needs an open container. The root counts as one level, so its members are indented once. Inside
// an array the name is not written.
void JsonTextWriter::Place(std::string_view name)
{
    Container& top = m_open.back();
    if (!top.empty) m_out.push_back(',');
    top.empty = false;
    Indent(m_open.size());
    if (top.isArray) return;
    // The document keeps one member per key: a key named again makes another text.
    for (std::size_t i = top.keysFrom; i < m_keys.size(); ++i)
        if (m_keys[i] == name) m_repeatedKey = true;
    // Only a view is kept, so the characters behind a name must stay alive until its object
    // closes.
    m_keys.push_back(name);
    String(name);
    m_out.append(m_indent < 0 ? ":" : ": ");
}

void JsonTextWriter::Open(std::string_view name, bool isArray)
{
    // Place comes first because the comma and key belong to the parent. It also adds this name to
    // m_keys, so the new container's keys start after it.
    Place(name);
    m_out.push_back(isArray ? '[' : '{');
    m_open.push_back(Container{isArray, true, m_keys.size()});
    m_path.PushKey(name);
}

void JsonTextWriter::Close()
{
    // Popping before the indent lines the bracket up with the member that opened it. An empty
    // container skips the indent and stays "{}" or "[]". Shrinking m_keys leaves the parent's keys
    // last again, which the repeat check in Place relies on. The path is left to EndRecord and
    // EndArray, since the root has no entry there.
    const Container top = m_open.back();
    m_open.pop_back();
    m_keys.resize(top.keysFrom);
    if (!top.empty) Indent(m_open.size());
    m_out.push_back(top.isArray ? ']' : '}');
}

void JsonTextWriter::String(std::string_view text)
{
    if (IsVerbatim(text)) {
        m_out.push_back('"');
        m_out.append(text);
        m_out.push_back('"');
        return;
    }
    // Escapes and UTF-8 checks exactly as the library makes them.
    try {
        m_out.append(Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::strict));
    } catch (const nlohmann::json::exception& error) {
        // Later failures don't replace the first message. The empty string written in place of the
        // bad one keeps the text well formed.
        if (!m_textError) m_textError = error.what();
        m_out.append("\"\"");
    }
}

void JsonTextWriter::Integer(std::int64_t value)
{
    // A 64-bit integer takes at most 20 characters with its sign, so the conversion cannot run out
    // of room and its error code needs no check.
    char buffer[NUMBER_BUFFER];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonTextWriter::Unsigned(std::uint64_t value)
{
    char buffer[NUMBER_BUFFER];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonTextWriter::Double(double value)
{
    // The library writes a value that is no number as null.
    if (!std::isfinite(value)) {
        m_out.append("null");
        return;
    }
    std::array<char, NUMBER_BUFFER> buffer{};
    // The library's own shortest form ("1.0", "0.1", "1e+300"), so that the text is the document's.
    const char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    m_out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

void JsonTextWriter::Float(float value)
{
    // Infinities and NaN are written as strings, since JSON has no number for them. Simply
    // widening 0.1f to double would print 0.10000000149011612, so finite values go through
    // ShortestDouble first.
    if (const std::string_view name = NonFiniteFloatName(value); !name.empty())
        String(name);
    else
        Double(ShortestDouble(value));
}

// This array is never pushed on m_open, so its values are indented one level more than the stack
// shows. Callers pass two to four values, so the empty case doesn't arise.
void JsonTextWriter::Floats(std::initializer_list<float> values)
{
    m_out.push_back('[');
    bool first = true;
    for (float value : values) {
        if (!first) m_out.push_back(',');
        first = false;
        Indent(m_open.size() + 1);
        Float(value);
    }
    Indent(m_open.size());
    m_out.push_back(']');
}

void JsonTextWriter::Visit(std::string_view name, bool& value)
{
    Place(name);
    m_out.append(value ? "true" : "false");
}
void JsonTextWriter::Visit(std::string_view name, std::int32_t& value)
{
    Place(name);
    Integer(value);
}
void JsonTextWriter::Visit(std::string_view name, std::int64_t& value)
{
    Place(name);
    Integer(value);
}
void JsonTextWriter::Visit(std::string_view name, std::uint32_t& value)
{
    Place(name);
    Unsigned(value);
}
void JsonTextWriter::Visit(std::string_view name, float& value)
{
    Place(name);
    Float(value);
}
void JsonTextWriter::Visit(std::string_view name, double& value)
{
    Place(name);
    // A finite double keeps its full precision. Infinities and NaN survive the cast to float and
    // get their name there, where Double would write null.
    if (std::isfinite(value))
        Double(value);
    else
        Float(static_cast<float>(value));
}
void JsonTextWriter::Visit(std::string_view name, std::string& value)
{
    Place(name);
    String(value);
}
// Vectors, colours and rectangles are written as plain arrays, so the order of the components is
// the only thing that identifies them.
void JsonTextWriter::Visit(std::string_view name, Vector2& value)
{
    Place(name);
    Floats({value.x, value.y});
}
void JsonTextWriter::Visit(std::string_view name, Vector3& value)
{
    Place(name);
    Floats({value.x, value.y, value.z});
}
void JsonTextWriter::Visit(std::string_view name, Vector4& value)
{
    Place(name);
    Floats({value.x, value.y, value.z, value.w});
}
void JsonTextWriter::Visit(std::string_view name, Quaternion& value)
{
    Place(name);
    Floats({value.x, value.y, value.z, value.w});
}
void JsonTextWriter::Visit(std::string_view name, Color& value)
{
    Place(name);
    Floats({value.r, value.g, value.b, value.a});
}
void JsonTextWriter::Visit(std::string_view name, Rect& value)
{
    Place(name);
    Floats({value.x, value.y, value.width, value.height});
}

void JsonTextWriter::VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info)
{
    Place(name);
    // A value without a name is kept as its number instead of being lost.
    if (std::optional<std::string> text = EnumValueName(value, info))
        String(*text);
    else
        Integer(value);
}

void JsonTextWriter::VisitRef(std::string_view name, RefSlot& slot)
{
    Object* object = slot.Get();
    if (object == nullptr) {
        Place(name);
        m_out.append("null");
        return;
    }
    // An asset with an empty path is not written by path; it goes on to the namer like any other
    // object.
    if (auto* asset = dynamic_cast<ScriptableAsset*>(object);
        asset != nullptr && !asset->assetPath().empty()) {
        Place(name);
        String(asset->assetPath());
        return;
    }
    if (m_namer != nullptr)
        if (std::optional<std::int64_t> id = m_namer->LocalId(*object)) {
            Place(name);
            // The small object is written by hand, without Open, so m_keys and m_path stay
            // untouched. An id of 7 gives {"ref":7} in compact text; otherwise the member gets its
            // own line, one level deeper.
            m_out.append(m_indent < 0 ? "{\"ref\":" : "{");
            if (m_indent >= 0) {
                Indent(m_open.size() + 1);
                m_out.append("\"ref\": ");
            }
            Integer(*id);
            Indent(m_open.size());
            m_out.push_back('}');
            return;
        }
    // Nothing was placed for this field, so its name is pushed just long enough to build the full
    // path for the message.
    m_path.PushKey(name);
    std::string path = m_path.ToString();
    m_path.Pop();
    throw ContentException(m_file, path,
                           "cannot write a reference to " + ObjectDescription(*object) +
                               ": it is outside this file");
}

bool JsonTextWriter::BeginRecord(std::string_view name)
{
    Open(name, false);
    return true;
}

void JsonTextWriter::EndRecord()
{
    Close();
    // Undoes the PushKey made in Open; without it, later errors would name the wrong path.
    m_path.Pop();
}

std::optional<std::size_t> JsonTextWriter::BeginArray(std::string_view name, std::size_t size)
{
    // The size is not written; it goes back unchanged as the number of elements.
    Open(name, true);
    return size;
}

void JsonTextWriter::EndArray()
{
    Close();
    m_path.Pop();
}

} // namespace engine
