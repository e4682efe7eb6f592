/*
 * Turns engine values into JSON and back through matching sets of visit calls, so that the same
 * sequence of names can read a document or build one. The reader keeps a stack of open records and
 * arrays, a path for error messages and a flag per record member; a field is looked up by Take(),
 * converted, and closed with Leave(). Begin and End calls must be paired, and Finish() comes last
 * to reject root members nobody asked for. The writer keeps a stack of pointers into the tree it
 * is building, and Put() adds to the container on top. Problems are thrown as ContentException
 * with file and path.
 */
#include "engine/content/detail/JsonArchive.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <memory>

#include "engine/content/ContentException.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

const char* const VECTOR_NAMES[] = {"x", "y", "z", "w"};
const char* const COLOR_NAMES[] = {"r", "g", "b", "a"};
const char* const RECT_NAMES[] = {"x", "y", "width", "height"};

// The article is part of the text because callers append it directly to "expected ..., found ".
// Signed and unsigned integers share the default branch, as the difference means nothing to
// someone editing a file.
std::string KindName(JsonKind kind)
{
    switch (kind) {
    case JsonKind::Null:
        return "null";
    case JsonKind::Boolean:
        return "a bool";
    case JsonKind::String:
        return "a string";
    case JsonKind::Array:
        return "an array";
    case JsonKind::Object:
        return "an object";
    case JsonKind::Float:
        return "a number";
    default:
        return "an integer";
    }
}

bool IsInteger(JsonKind kind)
{
    return kind == JsonKind::Integer || kind == JsonKind::Unsigned;
}

bool IsNumber(JsonKind kind)
{
    return IsInteger(kind) || kind == JsonKind::Float;
}

// Strips spaces only, not tabs or line breaks. The result is a view into the caller's text, so it
// lives no longer than that text.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Compares names exactly, including case, and returns a pointer into info.entries, or null when no
// name matches. With duplicate names the first entry wins.
const EnumEntry* FindEnumName(const EnumInfo& info, std::string_view name)
{
    for (const EnumEntry& entry : info.entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string EnumNameList(const EnumInfo& info)
{
    std::string list;
    for (const EnumEntry& entry : info.entries) {
        if (!list.empty()) list += ", ";
        list += entry.name;
    }
    return list;
}

// Returns 0 to 15, or -1 for a character that is no hex digit; callers must test for the negative
// value before combining digits.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Uses typeid on a reference, so the dynamic type is named and not Object. A component is
// described through its name(), giving text such as "the Camera of 'Main'", while another object
// reads like "Texture 'Wall'".
std::string ObjectDescription(const Object& object)
{
    std::string type = ShortTypeName(typeid(object));
    if (const auto* component = dynamic_cast<const Component*>(&object))
        return "the " + type + " of '" + component->name() + "'";
    return type + " '" + object.name() + "'";
}

// ---- paths --------------------------------------------------------------------------------------

std::string FieldPath::ToString() const
{
    // Starts from the base path and adds keys with a dot and indices in brackets: an empty base
    // with key "items", index 2 and key "size" gives "items[2].size". The dot is left out while
    // the text is still empty.
    std::string text = m_base;
    for (const Part& part : m_parts) {
        if (part.isIndex) {
            text += '[';
            text += std::to_string(part.index);
            text += ']';
        } else {
            if (!text.empty()) text += '.';
            text += part.key;
        }
    }
    return text;
}

// Gives the path of a child without pushing it, so a const caller can name a field that was never
// entered, such as an unknown one.
std::string FieldPath::With(std::string_view key) const
{
    std::string text = ToString();
    if (!text.empty()) text += '.';
    text += key;
    return text;
}

// Yields the last part of the type's name for messages: a type that demangles to
// "engine::Light::Mode" becomes "Mode". If demangling fails, the mangled name is used instead, so
// there is always something to print.
std::string EnumTypeName(const EnumInfo& info)
{
    std::string mangled(info.typeName);
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must be released with free
    // and not delete. It also needs a terminated string, hence the std::string copy above.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : mangled;
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// An empty result means the value is finite. JSON has no literal for these three values, so they
// are stored as strings; the spellings must stay equal to those that BasicJsonReader::Number()
// accepts.
std::string_view NonFiniteFloatName(float value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return {};
}

// Finds the double whose decimal form is as short as the float's own. Widening 0.1f directly gives
// 0.10000000149011612, which would be written out in full; going through the text "0.1" gives the
// double 0.1 instead.
double ShortestDouble(float value)
{
    char buffer[32];
    // One byte of the buffer is held back because to_chars writes no terminator, and strtod below
    // needs one.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

Json FloatToJson(float value)
{
    if (const std::string_view name = NonFiniteFloatName(value); !name.empty()) return std::string(name);
    return ShortestDouble(value);
}

// ---- document access ----------------------------------------------------------------------------

JsonKind JsonDomAccess::kind(Value value)
{
    // The switch folds the library's types into the kinds shared by both access classes. Types
    // with no case here, such as binary data, become Other, which none of the reader's conversions
    // accept.
    switch (value->type()) {
    case Json::value_t::null:
        return JsonKind::Null;
    case Json::value_t::boolean:
        return JsonKind::Boolean;
    case Json::value_t::number_integer:
        return JsonKind::Integer;
    case Json::value_t::number_unsigned:
        return JsonKind::Unsigned;
    case Json::value_t::number_float:
        return JsonKind::Float;
    case Json::value_t::string:
        return JsonKind::String;
    case Json::value_t::array:
        return JsonKind::Array;
    case Json::value_t::object:
        return JsonKind::Object;
    default:
        return JsonKind::Other;
    }
}

std::string_view JsonDomAccess::key(Value object, std::size_t index)
{
    const Json::object_t& members = object->get_ref<const Json::object_t&>();
    // Adding an offset to begin() requires an object type with random access iterators, so Json
    // must keep its members in a sequence and not in a tree-based map. The index must be below the
    // member count, as there is no check here.
    return (members.begin() + static_cast<std::ptrdiff_t>(index))->first;
}

JsonDomAccess::Value JsonDomAccess::member(Value object, std::size_t index)
{
    const Json::object_t& members = object->get_ref<const Json::object_t&>();
    return &(members.begin() + static_cast<std::ptrdiff_t>(index))->second;
}

std::optional<JsonDomAccess::Value> JsonDomAccess::Find(Value object, std::string_view key)
{
    const auto found = object->find(key);
    if (found == object->end()) return std::nullopt;
    // The value handle is a plain pointer into the document, so the document must outlive the
    // reader and must not be changed while it is being read.
    return &*found;
}

// ---- reading ------------------------------------------------------------------------------------

template <class Access>
BasicJsonReader<Access>::BasicJsonReader(std::string_view file, Access access, Value record,
                                         IReferenceResolver* resolver, std::string basePath)
    : m_access(access)
{
    m_frames.reserve(8);
    Reset(file, access, record, resolver, std::move(basePath));
}

// Makes the reader ready for another record, dropping whatever an earlier read left behind. That
// matters after an exception, since a throw leaves path and frames as they were at the failure.
// The tolerant setting is not touched.
template <class Access>
void BasicJsonReader<Access>::Reset(std::string_view file, Access access, Value record,
                                    IReferenceResolver* resolver, std::string basePath)
{
    m_file = file;
    m_access = access;
    m_resolver = resolver;
    // The path is set before the kind check so that the exception below already carries the new
    // base path.
    m_path.Reset(std::move(basePath));
    m_frames.clear();
    m_seen.clear();
    if (m_access.kind(record) != JsonKind::Object)
        throw ContentException(std::string(m_file), m_path.ToString(),
                               "expected an object, found " + KindOf(record));
    // The root is a frame like any nested record, with its flags at the start of m_seen. It is
    // never popped by EndRecord(); Finish() checks it in place.
    m_frames.push_back(Frame{record, false, 0, 0, 0});
    m_seen.resize(m_access.size(record), 0);
}

template <class Access> std::string BasicJsonReader<Access>::KindOf(Value value) const
{
    return KindName(m_access.kind(value));
}

template <class Access> void BasicJsonReader<Access>::Fail(std::string_view problem) const
{
    throw ContentException(std::string(m_file), m_path.ToString(), std::string(problem));
}

// Finds the next value to read and pushes its path part. When it returns a value the caller must
// end with Leave(); when it returns nothing the path is unchanged and Leave() must not be called.
// In an array the name is ignored and elements come in order.
template <class Access> auto BasicJsonReader<Access>::Take(std::string_view name) -> std::optional<Value>
{
    Frame& frame = m_frames.back();
    const std::size_t count = m_access.size(frame.value);
    if (frame.isArray) {
        if (frame.next >= count) return std::nullopt;
        // The position moves on before the null test, so in tolerant mode a null element is
        // consumed and the next call gets the one after it.
        const Value element = m_access.element(frame.value, frame.next++);
        if (m_tolerant && m_access.kind(element) == JsonKind::Null) return std::nullopt;
        m_path.PushIndex(frame.next - 1);
        return element;
    }
    // The search starts just after the last member found and wraps around, so fields stored in the
    // order they are visited need one probe each. With members a, b, c and a just read, asking for
    // c probes b, then c; asking for b afterwards wraps to a, then b.
    std::size_t index = frame.next < count ? frame.next : 0;
    for (std::size_t probe = 0; probe < count; ++probe, index = index + 1 < count ? index + 1 : 0) {
        const std::string_view key = m_access.key(frame.value, index);
        if (key != name) continue;
        std::uint8_t& seen = m_seen[frame.seenFrom + index];
        // Counting on the first visit only keeps seenCount equal to the number of flags set, even
        // if one name is visited twice. CheckRecordComplete() relies on this for its early return.
        if (seen == 0) {
            seen = 1;
            ++frame.seenCount;
        }
        frame.next = index + 1;
        const Value found = m_access.member(frame.value, index);
        // A null in tolerant mode counts as absent, so the caller's value stays as it is. The
        // member has been marked as seen by then.
        if (m_tolerant && m_access.kind(found) == JsonKind::Null) return std::nullopt;
        m_path.PushKey(key);
        return found;
    }
    return std::nullopt;
}

// Reports the first member that no visit asked for, which catches misspelt names. The count
// comparison spares the scan in the normal case, and tolerant mode skips the check altogether.
template <class Access> void BasicJsonReader<Access>::CheckRecordComplete(const Frame& frame)
{
    const std::size_t count = m_access.size(frame.value);
    if (m_tolerant || frame.seenCount >= count) return;
    for (std::size_t i = 0; i < count; ++i)
        if (m_seen[frame.seenFrom + i] == 0)
            throw ContentException(std::string(m_file), m_path.With(m_access.key(frame.value, i)),
                                   "unknown field");
}

// Call this after the last root field has been visited and every nested record and array has been
// closed; calling it earlier would report fields that are still to be read as unknown.
template <class Access> void BasicJsonReader<Access>::Finish()
{
    CheckRecordComplete(m_frames.front());
}

// The other Visit overloads follow this pattern. A missing field leaves the value alone, so
// whatever the caller put there acts as the default. Fail() throws before the assignment, so a
// value of the wrong kind does not overwrite it either.
template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, bool& value)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    if (m_access.kind(*json) != JsonKind::Boolean) Fail("expected true or false, found " + KindOf(*json));
    value = m_access.boolean(*json);
    Leave();
}

// Brings the three number kinds to one type so that a single range check serves them all. A
// floating value passes if it has no fraction: 3.0 is read as 3, while 3.5 ends in "expected an
// integer". Both bounds are inclusive.
template <class Access>
std::int64_t BasicJsonReader<Access>::Integer(Value value, std::int64_t minimum, std::int64_t maximum)
{
    long double number = 0;
    const JsonKind kind = m_access.kind(value);
    if (kind == JsonKind::Unsigned)
        number = static_cast<long double>(m_access.unsignedInteger(value));
    else if (kind == JsonKind::Integer)
        number = static_cast<long double>(m_access.integer(value));
    else if (kind == JsonKind::Float && std::floor(m_access.number(value)) == m_access.number(value))
        number = m_access.number(value);
    else
        Fail("expected an integer, found " + KindOf(value));
    if (number < static_cast<long double>(minimum) || number > static_cast<long double>(maximum))
        Fail("the value " + m_access.Dump(value) + " is out of range");
    return static_cast<std::int64_t>(number);
}

// The bounds come from the target type, so the narrowing cast cannot change the number: 3000000000
// is accepted for a uint32 and refused for an int32.
template <class Access>
template <class T>
void BasicJsonReader<Access>::ReadInteger(std::string_view name, T& value)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    value = static_cast<T>(Integer(*json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    Leave();
}

template <class Access>
void BasicJsonReader<Access>::VisitInteger(std::string_view name, std::int64_t& value, std::int64_t minimum,
                                           std::int64_t maximum)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    value = Integer(*json, minimum, maximum);
    Leave();
}

// Lets calling code reject a value that is well formed but wrong for its purpose, with the same
// file and path as the reader's own errors. An empty field name blames the current position;
// otherwise the named child of it is blamed.
template <class Access>
void BasicJsonReader<Access>::Invalid(std::string_view field, std::string_view problem)
{
    throw ContentException(std::string(m_file), field.empty() ? m_path.ToString() : m_path.With(field),
                           std::string(problem));
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, std::int32_t& value)
{
    ReadInteger(name, value);
}
template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, std::int64_t& value)
{
    ReadInteger(name, value);
}
template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, std::uint32_t& value)
{
    ReadInteger(name, value);
}

// Accepts a number or one of the three strings NonFiniteFloatName() produces. Any other string
// falls through to the same message as a wrong kind, where the text in what says which form was
// wanted.
template <class Access> float BasicJsonReader<Access>::Number(Value value, std::string_view what)
{
    const JsonKind kind = m_access.kind(value);
    if (IsNumber(kind)) {
        // Parsed numbers are finite doubles: one that is infinite as a float does not fit one.
        const float number = static_cast<float>(m_access.number(value));
        if (std::isinf(number)) Fail("the value " + m_access.Dump(value) + " is out of range for a float");
        return number;
    }
    if (kind == JsonKind::String) {
        const std::string_view text = m_access.string(value);
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    Fail("expected " + std::string(what) + ", found " + KindOf(value));
}

template <class Access>
template <class T>
void BasicJsonReader<Access>::ReadFloat(std::string_view name, T& value)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    if constexpr (std::is_same_v<T, float>)
        value = Number(*json, "a number");
    else if (IsNumber(m_access.kind(*json)))
        value = static_cast<T>(m_access.number(*json));
    else
        value = static_cast<T>(Number(*json, "a number"));
    Leave();
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, float& value)
{
    ReadFloat(name, value);
}
template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, double& value)
{
    ReadFloat(name, value);
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, std::string& value)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    if (m_access.kind(*json) != JsonKind::String) Fail("expected a string, found " + KindOf(*json));
    value = m_access.string(*json);
    Leave();
}

// Fills out from an array by position or from an object by component name. An array needs between
// required and count elements. An object may name just some components, and the rest keep what the
// caller placed in out: {"y": 5} over (1, 2, 3) gives (1, 5, 3).
template <class Access>
void BasicJsonReader<Access>::ReadFloats(Value value, float* out, std::size_t count, const char* const* names,
                                         std::size_t required, std::string_view what)
{
    const JsonKind kind = m_access.kind(value);
    const std::size_t size = m_access.size(value);
    if (kind == JsonKind::Array) {
        if (size < required || size > count)
            Fail("expected " + std::string(what) + ", found an array of " + std::to_string(size));
        for (std::size_t i = 0; i < size; ++i) {
            // Pushing the component makes an error point at the single element, as in
            // "position[1]"; the pop must follow before the next one is pushed.
            m_path.PushIndex(i);
            out[i] = Number(m_access.element(value, i), "a number");
            m_path.Pop();
        }
        return;
    }
    if (kind == JsonKind::Object) {
        for (std::size_t member = 0; member < size; ++member) {
            const std::string_view key = m_access.key(value, member);
            std::size_t i = 0;
            while (i < count && key != names[i])
                ++i;
            // An unmatched key must stop here, as i would otherwise index past the end of names
            // and out.
            if (i == count) Fail("unknown component '" + std::string(key) + "' in " + std::string(what));
            m_path.PushKey(names[i]);
            out[i] = Number(m_access.member(value, member), "a number");
            m_path.Pop();
        }
        return;
    }
    Fail("expected " + std::string(what) + ", found " + KindOf(value));
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, Vector2& value)
{
    if (const std::optional<Value> json = Take(name)) {
        float v[2] = {value.x, value.y};
        ReadFloats(*json, v, 2, VECTOR_NAMES, 2, "a 2-vector [x, y]");
        value = Vector2(v[0], v[1]);
        Leave();
    }
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, Vector3& value)
{
    if (const std::optional<Value> json = Take(name)) {
        float v[3] = {value.x, value.y, value.z};
        ReadFloats(*json, v, 3, VECTOR_NAMES, 3, "a 3-vector [x, y, z]");
        value = Vector3(v[0], v[1], v[2]);
        Leave();
    }
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, Vector4& value)
{
    if (const std::optional<Value> json = Take(name)) {
        float v[4] = {value.x, value.y, value.z, value.w};
        ReadFloats(*json, v, 4, VECTOR_NAMES, 4, "a 4-vector [x, y, z, w]");
        value = Vector4(v[0], v[1], v[2], v[3]);
        Leave();
    }
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, Quaternion& value)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    // The key "euler" decides between the two object forms, since an object may also name x, y, z
    // and w. The lookup is made only for objects; other kinds go straight to the quaternion
    // branch.
    const std::optional<Value> euler =
        m_access.kind(*json) == JsonKind::Object ? m_access.Find(*json, "euler") : std::nullopt;
    if (euler) {
        if (m_access.size(*json) != 1) Fail("a rotation in Euler angles has only the key 'euler'");
        // Angles start at zero and not at the current rotation, so {"euler": {"y": 90}} means (0,
        // 90, 0). The quaternion branch below instead keeps the current value of components that
        // are not named.
        float e[3] = {0, 0, 0};
        m_path.PushKey("euler");
        ReadFloats(*euler, e, 3, VECTOR_NAMES, 3, "Euler angles [x, y, z] in degrees");
        m_path.Pop();
        value = Quaternion::Euler(e[0], e[1], e[2]);
    } else {
        float q[4] = {value.x, value.y, value.z, value.w};
        ReadFloats(*json, q, 4, VECTOR_NAMES, 4, "a quaternion [x, y, z, w] or {\"euler\": [x, y, z]}");
        value = Quaternion(q[0], q[1], q[2], q[3]);
    }
    Leave();
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, Color& value)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    const JsonKind kind = m_access.kind(*json);
    if (kind == JsonKind::String) {
        const std::string_view text = m_access.string(*json);
        auto notAColour = [&] {
            Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + std::string(text) + "\"");
        };
        // The length is tested first, so reading text[0] is valid even for an empty string.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') notAColour();
        float channels[4] = {0, 0, 0, 1};
        // Each step takes two digits after the '#'. For "#FF8000" the steps i = 0, 2, 4 give 255,
        // 128 and 0, stored as 1.0, about 0.502 and 0.0. Alpha is reached only with nine
        // characters and otherwise stays at its initial 1.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            int high = HexDigit(text[i + 1]);
            int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) notAColour();
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        value = Color(channels[0], channels[1], channels[2], channels[3]);
    } else {
        // The starting alpha depends on the form: a three-element array means an opaque colour,
        // whereas an object that leaves out "a" keeps the current alpha.
        float c[4] = {value.r, value.g, value.b, kind == JsonKind::Array ? 1.0f : value.a};
        ReadFloats(*json, c, 4, COLOR_NAMES, 3, "a colour [r, g, b] or [r, g, b, a]");
        value = Color(c[0], c[1], c[2], c[3]);
    }
    Leave();
}

template <class Access> void BasicJsonReader<Access>::Visit(std::string_view name, Rect& value)
{
    if (const std::optional<Value> json = Take(name)) {
        float r[4] = {value.x, value.y, value.width, value.height};
        ReadFloats(*json, r, 4, RECT_NAMES, 4, "a rect [x, y, width, height]");
        value = Rect(r[0], r[1], r[2], r[3]);
        Leave();
    }
}

// Accepts a number within the enum's range, a name, or for flag enums several names joined by '|'
// or listed in an array. Numbers are checked against minimum and maximum only, so one without a
// name is allowed.
template <class Access>
void BasicJsonReader<Access>::VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    auto byName = [&](std::string_view text) -> std::int64_t {
        const EnumEntry* entry = FindEnumName(info, Trim(text));
        if (entry == nullptr) {
            if (info.entries.empty())
                Fail("expected a number for " + EnumTypeName(info) + ", found \"" + std::string(text) + "\"");
            Fail("unknown value '" + std::string(Trim(text)) + "' for " + EnumTypeName(info) +
                 " (expected one of " + EnumNameList(info) + ")");
        }
        return entry->value;
    };
    const JsonKind kind = m_access.kind(*json);
    if (kind == JsonKind::Integer || kind == JsonKind::Unsigned) {
        // An unsigned value is compared as unsigned before it is fetched as a signed integer; a
        // number above the int64 range could otherwise turn negative and pass.
        if (kind == JsonKind::Unsigned
                ? m_access.unsignedInteger(*json) > static_cast<std::uint64_t>(info.maximum)
                : m_access.integer(*json) < info.minimum || m_access.integer(*json) > info.maximum)
            Fail("the value " + m_access.Dump(*json) + " is out of range for " + EnumTypeName(info));
        value = m_access.integer(*json);
    } else if (kind == JsonKind::String) {
        std::string_view text = m_access.string(*json);
        if (!info.flags) {
            value = byName(text);
        } else {
            std::int64_t bits = 0;
            // Takes one name per turn and ORs its bits in. "A | B" yields "A " and then " B",
            // which byName() trims. A blank string gives 0 and a trailing bar is accepted, but an
            // empty part before a bar is looked up as a name.
            while (!Trim(text).empty()) {
                std::size_t bar = text.find('|');
                bits |= byName(text.substr(0, bar));
                text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
            }
            value = bits;
        }
    } else if (kind == JsonKind::Array && info.flags) {
        std::int64_t bits = 0;
        const std::size_t size = m_access.size(*json);
        for (std::size_t i = 0; i < size; ++i) {
            const Value element = m_access.element(*json, i);
            if (m_access.kind(element) != JsonKind::String)
                Fail("expected names of " + EnumTypeName(info) + ", found " + KindOf(element));
            bits |= byName(m_access.string(element));
        }
        value = bits;
    } else {
        Fail("expected a name or a number for " + EnumTypeName(info) + ", found " + KindOf(*json));
    }
    Leave();
}

// Resolves null, an asset path or {"ref": id} into an object and offers it to the slot, which
// decides whether the type fits. In tolerant mode Take() already treats null as absent, so the
// slot then keeps its present target.
template <class Access> void BasicJsonReader<Access>::VisitRef(std::string_view name, RefSlot& slot)
{
    const std::optional<Value> json = Take(name);
    if (!json) return;
    Object* object = nullptr;
    const JsonKind kind = m_access.kind(*json);
    if (kind == JsonKind::Null) {
        slot.Set(nullptr);
        Leave();
        return;
    }
    if (kind == JsonKind::String) {
        const std::string assetPath(m_access.string(*json));
        if (m_resolver == nullptr) Fail("asset references cannot be resolved here");
        try {
            object = m_resolver->LoadAsset(assetPath);
        } catch (const ContentException& error) {
            // The loader's error is wrapped so that the message also shows which field of this
            // file asked for the asset.
            Fail("cannot load the asset '" + assetPath + "': " + error.what());
        }
    } else if (kind == JsonKind::Object) {
        std::optional<Value> id;
        std::optional<Value> instance;
        const std::size_t size = m_access.size(*json);
        for (std::size_t i = 0; i < size; ++i) {
            const std::string_view key = m_access.key(*json, i);
            if (key == "ref")
                id = m_access.member(*json, i);
            else if (key == "instance")
                instance = m_access.member(*json, i);
            else
                Fail("unknown key '" + std::string(key) +
                     "' in a reference (expected \"ref\" and \"instance\")");
        }
        if (!id || !IsInteger(m_access.kind(*id)) || (instance && !IsInteger(m_access.kind(*instance))))
            Fail("a reference is {\"ref\": id} or {\"ref\": id, \"instance\": id}");
        std::int64_t idValue = m_access.integer(*id);
        std::int64_t instanceValue = instance ? m_access.integer(*instance) : 0;
        // A null instance pointer tells the resolver that no instance was given, which keeps that
        // case apart from an instance whose id is 0. Without a resolver the object stays null and
        // the reference is reported as dangling.
        if (m_resolver != nullptr)
            object = m_resolver->FindLocal(idValue, instance ? &instanceValue : nullptr);
        if (object == nullptr)
            Fail("dangling reference: no object with id " + std::to_string(idValue) +
                 (instance ? " in instance " + std::to_string(instanceValue) : std::string()) +
                 " in this file");
    } else {
        Fail("expected a reference (null, an asset path or {\"ref\": id}), found " + KindOf(*json));
    }
    // When the slot refuses the object itself and it is a GameObject, its components are tried in
    // order and the first one accepted is used. A file can thus refer to a component by the id of
    // the object that carries it.
    if (!slot.Set(object)) {
        bool done = false;
        if (auto* gameObject = dynamic_cast<GameObject*>(object))
            for (const std::unique_ptr<Component>& component : gameObject->components())
                if (slot.Set(component.get())) {
                    done = true;
                    break;
                }
        if (!done)
            Fail("wrong type: " + ObjectDescription(*object) + " is not a " + ShortTypeName(slot.type()));
    }
    Leave();
}

// On true the caller must visit the fields and then call EndRecord(); on false nothing was opened
// and EndRecord() must not be called.
template <class Access> bool BasicJsonReader<Access>::BeginRecord(std::string_view name)
{
    const std::optional<Value> json = Take(name);
    if (!json) return false;
    if (m_access.kind(*json) != JsonKind::Object) Fail("expected an object, found " + KindOf(*json));
    // m_seen works as a stack shared by the open records. If the root has 3 members, a nested
    // record with 2 gets flags 3 and 4, and EndRecord() cuts the vector back to 3.
    std::size_t from = m_seen.size();
    m_seen.resize(from + m_access.size(*json), 0);
    m_frames.push_back(Frame{*json, false, 0, from, 0});
    return true;
}

template <class Access> void BasicJsonReader<Access>::EndRecord()
{
    Frame frame = m_frames.back();
    // The check runs before Leave(), while the path still includes this record, so an unknown
    // field is reported with its full location.
    CheckRecordComplete(frame);
    m_seen.resize(frame.seenFrom);
    m_frames.pop_back();
    Leave();
}

template <class Access>
std::optional<std::size_t> BasicJsonReader<Access>::BeginArray(std::string_view name, std::size_t)
{
    const std::optional<Value> json = Take(name);
    if (!json) return std::nullopt;
    if (m_access.kind(*json) != JsonKind::Array) Fail("expected an array, found " + KindOf(*json));
    // Elements are taken by position and need no flags, so the array frame adds none to m_seen and
    // EndArray() has none to remove.
    m_frames.push_back(Frame{*json, true, 0, m_seen.size(), 0});
    return m_access.size(*json);
}

template <class Access> void BasicJsonReader<Access>::EndArray()
{
    m_frames.pop_back();
    Leave();
}

// The member templates are defined in this source file, so other sources can link only against the
// access types instantiated here. A new access type needs its own line.
template class BasicJsonReader<JsonDomAccess>;
template class BasicJsonReader<FlatJsonAccess>;

// ---- writing ------------------------------------------------------------------------------------

JsonWriter::JsonWriter(std::string file, IReferenceNamer* namer)
    : m_file(std::move(file)), m_namer(namer), m_root(Json::object())
{
    m_stack.push_back(&m_root);
}

// Adds a value to the open container and returns a reference to it in the tree. In an array the
// name is ignored and the value appended; in an object an existing member of that name is
// replaced.
Json& JsonWriter::Put(std::string_view name, Json value)
{
    Json& top = *m_stack.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
        return top.back();
    }
    Json& slot = top[std::string(name)];
    slot = std::move(value);
    return slot;
}

void JsonWriter::Visit(std::string_view name, bool& value)
{
    Put(name, value);
}
void JsonWriter::Visit(std::string_view name, std::int32_t& value)
{
    Put(name, value);
}
void JsonWriter::Visit(std::string_view name, std::int64_t& value)
{
    Put(name, value);
}
void JsonWriter::Visit(std::string_view name, std::uint32_t& value)
{
    Put(name, value);
}
void JsonWriter::Visit(std::string_view name, float& value)
{
    Put(name, FloatToJson(value));
}
void JsonWriter::Visit(std::string_view name, double& value)
{
    // Finite doubles keep their full precision. The cast to float is used only for NaN and the
    // infinities, which survive it and get their names from FloatToJson().
    if (std::isfinite(value))
        Put(name, value);
    else
        Put(name, FloatToJson(static_cast<float>(value)));
}
void JsonWriter::Visit(std::string_view name, std::string& value)
{
    Put(name, value);
}
void JsonWriter::Visit(std::string_view name, Vector2& value)
{
    Put(name, Json::array({FloatToJson(value.x), FloatToJson(value.y)}));
}
void JsonWriter::Visit(std::string_view name, Vector3& value)
{
    Put(name, Json::array({FloatToJson(value.x), FloatToJson(value.y), FloatToJson(value.z)}));
}
void JsonWriter::Visit(std::string_view name, Vector4& value)
{
    Put(name, Json::array(
                  {FloatToJson(value.x), FloatToJson(value.y), FloatToJson(value.z), FloatToJson(value.w)}));
}
// Rotations are written as the four components, not as Euler angles, so reading them back involves
// no angle conversion.
void JsonWriter::Visit(std::string_view name, Quaternion& value)
{
    Put(name, Json::array(
                  {FloatToJson(value.x), FloatToJson(value.y), FloatToJson(value.z), FloatToJson(value.w)}));
}
// Alpha is written even when it is 1, so the reader's default for three-element arrays does not
// come into play.
void JsonWriter::Visit(std::string_view name, Color& value)
{
    Put(name, Json::array(
                  {FloatToJson(value.r), FloatToJson(value.g), FloatToJson(value.b), FloatToJson(value.a)}));
}
void JsonWriter::Visit(std::string_view name, Rect& value)
{
    Put(name, Json::array({FloatToJson(value.x), FloatToJson(value.y), FloatToJson(value.width),
                           FloatToJson(value.height)}));
}

void JsonWriter::VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info)
{
    // A value for which EnumValueName() has no text is written as its number, a form
    // BasicJsonReader::VisitEnum() also takes.
    if (std::optional<std::string> text = EnumValueName(value, info))
        Put(name, *text);
    else
        Put(name, value);
}

// Tries the forms in order: null, then the path of an asset that has one, then a local id from the
// namer. An asset with an empty path is treated like any other object. If no form applies it
// throws, so a reference is not silently lost.
void JsonWriter::VisitRef(std::string_view name, RefSlot& slot)
{
    Object* object = slot.Get();
    if (object == nullptr) {
        Put(name, nullptr);
        return;
    }
    if (auto* asset = dynamic_cast<ScriptableAsset*>(object);
        asset != nullptr && !asset->assetPath().empty()) {
        Put(name, asset->assetPath());
        return;
    }
    if (m_namer != nullptr)
        if (std::optional<std::int64_t> id = m_namer->LocalId(*object)) {
            Json reference = Json::object();
            reference["ref"] = *id;
            Put(name, std::move(reference));
            return;
        }
    // The field is pushed just long enough to build the message's path, because Put() does not
    // touch m_path.
    m_path.PushKey(name);
    std::string path = m_path.ToString();
    m_path.Pop();
    throw ContentException(m_file, path,
                           "cannot write a reference to " + ObjectDescription(*object) +
                               ": it is outside this file");
}

bool JsonWriter::BeginRecord(std::string_view name)
{
    Json& record = Put(name, Json::object());
    // The stored pointer stays valid because values are added only to the top container. Its
    // parent, whose growth could move this record in memory, gets no new members until EndRecord()
    // has popped it.
    m_stack.push_back(&record);
    m_path.PushKey(name);
    return true;
}

void JsonWriter::EndRecord()
{
    m_stack.pop_back();
    m_path.Pop();
}

// Hands back the caller's own size, so the same loop over the returned count works for writing and
// for reading, where the count comes from the document.
std::optional<std::size_t> JsonWriter::BeginArray(std::string_view name, std::size_t size)
{
    Json& array = Put(name, Json::array());
    m_stack.push_back(&array);
    m_path.PushKey(name);
    return size;
}

void JsonWriter::EndArray()
{
    m_stack.pop_back();
    m_path.Pop();
}

} // namespace engine
