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

std::string KindOf(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a bool";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::number_float:
        return "a number";
    default:
        return "an integer";
    }
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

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

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Describe(const Object& object)
{
    std::string type = ShortTypeName(typeid(object));
    if (const auto* component = dynamic_cast<const Component*>(&object))
        return "the " + type + " of '" + component->name() + "'";
    return type + " '" + object.name() + "'";
}

} // namespace

// ---- paths --------------------------------------------------------------------------------------

std::string FieldPath::ToString() const
{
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

std::string FieldPath::With(std::string_view key) const
{
    std::string text = ToString();
    if (!text.empty()) text += '.';
    text += key;
    return text;
}

std::string EnumTypeName(const EnumInfo& info)
{
    std::string mangled(info.typeName);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : mangled;
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Json FloatToJson(float value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

// ---- reading ------------------------------------------------------------------------------------

JsonReader::JsonReader(std::string_view file, const Json& record, IReferenceResolver* resolver,
                       std::string basePath)
{
    m_frames.reserve(8);
    Reset(file, record, resolver, std::move(basePath));
}

void JsonReader::Reset(std::string_view file, const Json& record, IReferenceResolver* resolver,
                       std::string basePath)
{
    m_file = file;
    m_resolver = resolver;
    m_path.Reset(std::move(basePath));
    m_frames.clear();
    m_seen.clear();
    if (!record.is_object())
        throw ContentException(std::string(m_file), m_path.ToString(),
                               "expected an object, found " + KindOf(record));
    m_frames.push_back(Frame{&record, false, 0, 0, 0});
    m_seen.resize(record.size(), 0);
}

void JsonReader::Fail(std::string_view problem) const
{
    throw ContentException(std::string(m_file), m_path.ToString(), std::string(problem));
}

const Json* JsonReader::Take(std::string_view name)
{
    Frame& frame = m_frames.back();
    if (frame.isArray) {
        if (frame.next >= frame.value->size()) return nullptr;
        const Json& element = (*frame.value)[frame.next++];
        if (m_tolerant && element.is_null()) return nullptr;
        m_path.PushIndex(frame.next - 1);
        return &element;
    }
    const Json::object_t& object = frame.value->get_ref<const Json::object_t&>();
    std::size_t count = object.size();
    for (std::size_t probe = 0; probe < count; ++probe) {
        std::size_t index = (frame.next + probe) % count;
        const auto& entry = *(object.begin() + static_cast<std::ptrdiff_t>(index));
        if (entry.first != name) continue;
        std::uint8_t& seen = m_seen[frame.seenFrom + index];
        if (seen == 0) {
            seen = 1;
            ++frame.seenCount;
        }
        frame.next = index + 1;
        if (m_tolerant && entry.second.is_null()) return nullptr;
        m_path.PushKey(entry.first);
        return &entry.second;
    }
    return nullptr;
}

void JsonReader::CheckRecordComplete(const Frame& frame)
{
    if (m_tolerant || frame.seenCount >= frame.value->size()) return;
    const Json::object_t& object = frame.value->get_ref<const Json::object_t&>();
    for (std::size_t i = 0; i < object.size(); ++i)
        if (m_seen[frame.seenFrom + i] == 0)
            throw ContentException(std::string(m_file),
                                   m_path.With((object.begin() + static_cast<std::ptrdiff_t>(i))->first),
                                   "unknown field");
}

void JsonReader::Finish()
{
    CheckRecordComplete(m_frames.front());
}

void JsonReader::Visit(std::string_view name, bool& value)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
    if (!json->is_boolean()) Fail("expected true or false, found " + KindOf(*json));
    value = json->get<bool>();
    Leave();
}

std::int64_t JsonReader::Integer(const Json& value, std::int64_t minimum, std::int64_t maximum)
{
    long double number = 0;
    if (value.is_number_unsigned())
        number = static_cast<long double>(value.get<std::uint64_t>());
    else if (value.is_number_integer())
        number = static_cast<long double>(value.get<std::int64_t>());
    else if (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>())
        number = value.get<double>();
    else
        Fail("expected an integer, found " + KindOf(value));
    if (number < static_cast<long double>(minimum) || number > static_cast<long double>(maximum))
        Fail("the value " + value.dump() + " is out of range");
    return static_cast<std::int64_t>(number);
}

template <class T> void JsonReader::ReadInteger(std::string_view name, T& value)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
    value = static_cast<T>(Integer(*json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    Leave();
}

void JsonReader::VisitInteger(std::string_view name, std::int64_t& value, std::int64_t minimum,
                              std::int64_t maximum)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
    value = Integer(*json, minimum, maximum);
    Leave();
}

void JsonReader::Invalid(std::string_view field, std::string_view problem)
{
    throw ContentException(std::string(m_file), field.empty() ? m_path.ToString() : m_path.With(field),
                           std::string(problem));
}

void JsonReader::Visit(std::string_view name, std::int32_t& value)
{
    ReadInteger(name, value);
}
void JsonReader::Visit(std::string_view name, std::int64_t& value)
{
    ReadInteger(name, value);
}
void JsonReader::Visit(std::string_view name, std::uint32_t& value)
{
    ReadInteger(name, value);
}

float JsonReader::Number(const Json& value, std::string_view what)
{
    if (value.is_number()) {
        // Parsed numbers are finite doubles: one that is infinite as a float does not fit one.
        const float number = static_cast<float>(value.get<double>());
        if (std::isinf(number)) Fail("the value " + value.dump() + " is out of range for a float");
        return number;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    Fail("expected " + std::string(what) + ", found " + KindOf(value));
}

template <class T> void JsonReader::ReadFloat(std::string_view name, T& value)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
    if constexpr (std::is_same_v<T, float>)
        value = Number(*json, "a number");
    else if (json->is_number())
        value = json->get<T>();
    else
        value = static_cast<T>(Number(*json, "a number"));
    Leave();
}

void JsonReader::Visit(std::string_view name, float& value)
{
    ReadFloat(name, value);
}
void JsonReader::Visit(std::string_view name, double& value)
{
    ReadFloat(name, value);
}

void JsonReader::Visit(std::string_view name, std::string& value)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
    if (!json->is_string()) Fail("expected a string, found " + KindOf(*json));
    value = json->get_ref<const std::string&>();
    Leave();
}

void JsonReader::ReadFloats(const Json& value, float* out, std::size_t count, const char* const* names,
                            std::size_t required, std::string_view what)
{
    if (value.is_array()) {
        if (value.size() < required || value.size() > count)
            Fail("expected " + std::string(what) + ", found an array of " + std::to_string(value.size()));
        for (std::size_t i = 0; i < value.size(); ++i) {
            m_path.PushIndex(i);
            out[i] = Number(value[i], "a number");
            m_path.Pop();
        }
        return;
    }
    if (value.is_object()) {
        for (const auto& [key, element] : value.items()) {
            std::size_t i = 0;
            while (i < count && key != names[i])
                ++i;
            if (i == count) Fail("unknown component '" + key + "' in " + std::string(what));
            m_path.PushKey(names[i]);
            out[i] = Number(element, "a number");
            m_path.Pop();
        }
        return;
    }
    Fail("expected " + std::string(what) + ", found " + KindOf(value));
}

void JsonReader::Visit(std::string_view name, Vector2& value)
{
    if (const Json* json = Take(name)) {
        float v[2] = {value.x, value.y};
        ReadFloats(*json, v, 2, VECTOR_NAMES, 2, "a 2-vector [x, y]");
        value = Vector2(v[0], v[1]);
        Leave();
    }
}

void JsonReader::Visit(std::string_view name, Vector3& value)
{
    if (const Json* json = Take(name)) {
        float v[3] = {value.x, value.y, value.z};
        ReadFloats(*json, v, 3, VECTOR_NAMES, 3, "a 3-vector [x, y, z]");
        value = Vector3(v[0], v[1], v[2]);
        Leave();
    }
}

void JsonReader::Visit(std::string_view name, Vector4& value)
{
    if (const Json* json = Take(name)) {
        float v[4] = {value.x, value.y, value.z, value.w};
        ReadFloats(*json, v, 4, VECTOR_NAMES, 4, "a 4-vector [x, y, z, w]");
        value = Vector4(v[0], v[1], v[2], v[3]);
        Leave();
    }
}

void JsonReader::Visit(std::string_view name, Quaternion& value)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
    if (json->is_object() && json->contains("euler")) {
        if (json->size() != 1) Fail("a rotation in Euler angles has only the key 'euler'");
        float e[3] = {0, 0, 0};
        m_path.PushKey("euler");
        ReadFloats((*json)["euler"], e, 3, VECTOR_NAMES, 3, "Euler angles [x, y, z] in degrees");
        m_path.Pop();
        value = Quaternion::Euler(e[0], e[1], e[2]);
    } else {
        float q[4] = {value.x, value.y, value.z, value.w};
        ReadFloats(*json, q, 4, VECTOR_NAMES, 4, "a quaternion [x, y, z, w] or {\"euler\": [x, y, z]}");
        value = Quaternion(q[0], q[1], q[2], q[3]);
    }
    Leave();
}

void JsonReader::Visit(std::string_view name, Color& value)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
    if (json->is_string()) {
        const std::string& text = json->get_ref<const std::string&>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            int high = HexDigit(text[i + 1]);
            int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        value = Color(channels[0], channels[1], channels[2], channels[3]);
    } else {
        float c[4] = {value.r, value.g, value.b, json->is_array() ? 1.0f : value.a};
        ReadFloats(*json, c, 4, COLOR_NAMES, 3, "a colour [r, g, b] or [r, g, b, a]");
        value = Color(c[0], c[1], c[2], c[3]);
    }
    Leave();
}

void JsonReader::Visit(std::string_view name, Rect& value)
{
    if (const Json* json = Take(name)) {
        float r[4] = {value.x, value.y, value.width, value.height};
        ReadFloats(*json, r, 4, RECT_NAMES, 4, "a rect [x, y, width, height]");
        value = Rect(r[0], r[1], r[2], r[3]);
        Leave();
    }
}

void JsonReader::VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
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
    if (json->is_number_integer()) {
        if (json->is_number_unsigned()
                ? json->get<std::uint64_t>() > static_cast<std::uint64_t>(info.maximum)
                : json->get<std::int64_t>() < info.minimum || json->get<std::int64_t>() > info.maximum)
            Fail("the value " + json->dump() + " is out of range for " + EnumTypeName(info));
        value = json->get<std::int64_t>();
    } else if (json->is_string()) {
        std::string_view text = json->get_ref<const std::string&>();
        if (!info.flags) {
            value = byName(text);
        } else {
            std::int64_t bits = 0;
            while (!Trim(text).empty()) {
                std::size_t bar = text.find('|');
                bits |= byName(text.substr(0, bar));
                text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
            }
            value = bits;
        }
    } else if (json->is_array() && info.flags) {
        std::int64_t bits = 0;
        for (const Json& element : *json) {
            if (!element.is_string())
                Fail("expected names of " + EnumTypeName(info) + ", found " + KindOf(element));
            bits |= byName(element.get_ref<const std::string&>());
        }
        value = bits;
    } else {
        Fail("expected a name or a number for " + EnumTypeName(info) + ", found " + KindOf(*json));
    }
    Leave();
}

void JsonReader::VisitRef(std::string_view name, RefSlot& slot)
{
    const Json* json = Take(name);
    if (json == nullptr) return;
    Object* object = nullptr;
    if (json->is_null()) {
        slot.Set(nullptr);
        Leave();
        return;
    }
    if (json->is_string()) {
        const std::string& assetPath = json->get_ref<const std::string&>();
        if (m_resolver == nullptr) Fail("asset references cannot be resolved here");
        try {
            object = m_resolver->LoadAsset(assetPath);
        } catch (const ContentException& error) {
            Fail("cannot load the asset '" + assetPath + "': " + error.what());
        }
    } else if (json->is_object()) {
        const Json* id = nullptr;
        const Json* instance = nullptr;
        for (const auto& [key, element] : json->items()) {
            if (key == "ref")
                id = &element;
            else if (key == "instance")
                instance = &element;
            else
                Fail("unknown key '" + key + "' in a reference (expected \"ref\" and \"instance\")");
        }
        if (id == nullptr || !id->is_number_integer() ||
            (instance != nullptr && !instance->is_number_integer()))
            Fail("a reference is {\"ref\": id} or {\"ref\": id, \"instance\": id}");
        std::int64_t idValue = id->get<std::int64_t>();
        std::int64_t instanceValue = instance != nullptr ? instance->get<std::int64_t>() : 0;
        if (m_resolver != nullptr)
            object = m_resolver->FindLocal(idValue, instance != nullptr ? &instanceValue : nullptr);
        if (object == nullptr)
            Fail("dangling reference: no object with id " + std::to_string(idValue) +
                 (instance != nullptr ? " in instance " + std::to_string(instanceValue) : std::string()) +
                 " in this file");
    } else {
        Fail("expected a reference (null, an asset path or {\"ref\": id}), found " + KindOf(*json));
    }
    if (!slot.Set(object)) {
        bool done = false;
        if (auto* gameObject = dynamic_cast<GameObject*>(object))
            for (const std::unique_ptr<Component>& component : gameObject->components())
                if (slot.Set(component.get())) {
                    done = true;
                    break;
                }
        if (!done) Fail("wrong type: " + Describe(*object) + " is not a " + ShortTypeName(slot.type()));
    }
    Leave();
}

bool JsonReader::BeginRecord(std::string_view name)
{
    const Json* json = Take(name);
    if (json == nullptr) return false;
    if (!json->is_object()) Fail("expected an object, found " + KindOf(*json));
    std::size_t from = m_seen.size();
    m_seen.resize(from + json->size(), 0);
    m_frames.push_back(Frame{json, false, 0, from, 0});
    return true;
}

void JsonReader::EndRecord()
{
    Frame frame = m_frames.back();
    CheckRecordComplete(frame);
    m_seen.resize(frame.seenFrom);
    m_frames.pop_back();
    Leave();
}

std::optional<std::size_t> JsonReader::BeginArray(std::string_view name, std::size_t)
{
    const Json* json = Take(name);
    if (json == nullptr) return std::nullopt;
    if (!json->is_array()) Fail("expected an array, found " + KindOf(*json));
    m_frames.push_back(Frame{json, true, 0, m_seen.size(), 0});
    return json->size();
}

void JsonReader::EndArray()
{
    m_frames.pop_back();
    Leave();
}

// ---- writing ------------------------------------------------------------------------------------

JsonWriter::JsonWriter(std::string file, IReferenceNamer* namer)
    : m_file(std::move(file)), m_namer(namer), m_root(Json::object())
{
    m_stack.push_back(&m_root);
}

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
void JsonWriter::Visit(std::string_view name, Quaternion& value)
{
    Put(name, Json::array(
                  {FloatToJson(value.x), FloatToJson(value.y), FloatToJson(value.z), FloatToJson(value.w)}));
}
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
    for (const EnumEntry& entry : info.entries)
        if (entry.value == value) {
            Put(name, std::string(entry.name));
            return;
        }
    if (info.flags && value != 0 && !info.entries.empty()) {
        std::int64_t rest = value;
        std::string names;
        for (const EnumEntry& entry : info.entries) {
            if (entry.value == 0 || (rest & entry.value) != entry.value) continue;
            rest &= ~entry.value;
            if (!names.empty()) names += '|';
            names += entry.name;
        }
        if (rest == 0) {
            Put(name, names);
            return;
        }
    }
    Put(name, value);
}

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
    m_path.PushKey(name);
    std::string path = m_path.ToString();
    m_path.Pop();
    throw ContentException(m_file, path,
                           "cannot write a reference to " + Describe(*object) + ": it is outside this file");
}

bool JsonWriter::BeginRecord(std::string_view name)
{
    Json& record = Put(name, Json::object());
    m_stack.push_back(&record);
    m_path.PushKey(name);
    return true;
}

void JsonWriter::EndRecord()
{
    m_stack.pop_back();
    m_path.Pop();
}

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
