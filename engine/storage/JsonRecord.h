#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Malformed JSON, or a value of the wrong type or range; the message names the position or the field.
class JsonError : public std::runtime_error
{
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

class JsonFieldVisitor;

// A record describes its fields once, in the order they are written:
//     void VisitJson(JsonFieldVisitor& v) { v.Field("id", id); v.Field("scores", scores); }
template <typename T>
concept JsonVisitable = requires(T& record, JsonFieldVisitor& visitor)
{
    record.VisitJson(visitor);
};

// Where a value sits in the document ("levels[2].difficulty"); only used to name it in errors.
struct JsonPath
{
    const JsonPath* parent = nullptr;
    std::string_view key; // empty for an array element
    std::size_t index = 0;

    std::string ToString() const;
};

namespace json_detail {

[[noreturn]] void ThrowTypeMismatch(const JsonPath& path, std::string_view expected,
                                    const nlohmann::json& found);
[[noreturn]] void ThrowOutOfRange(const JsonPath& path, const nlohmann::json& found, std::string_view type);
[[noreturn]] void ThrowConversion(const JsonPath& path, const std::exception& error);
nlohmann::json ParseObject(std::string_view text);
std::string Dump(const nlohmann::ordered_json& document, bool indented);
double ShortestDouble(float value);

template <typename T> struct IsVector : std::false_type
{
};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type
{
};

template <typename T> void Read(const nlohmann::json& json, T& value, const JsonPath& path);

template <typename T> nlohmann::ordered_json Write(const T& value);

} // namespace json_detail

// Reads or writes the fields of one record. Reading skips missing and null keys (the record keeps its
// values) and never looks at keys the record does not name; writing appends the fields in visit order.
class JsonFieldVisitor
{
public:
    JsonFieldVisitor(const nlohmann::json& source, const JsonPath& path) : m_source(&source), m_path(&path) {}
    explicit JsonFieldVisitor(nlohmann::ordered_json& target) : m_target(&target) {}

    bool IsLoading() const { return m_source != nullptr; }

    template <typename T> void Field(std::string_view name, T& value)
    {
        if (m_target != nullptr) {
            (*m_target)[std::string(name)] = json_detail::Write(value);
            return;
        }
        const auto it = m_source->find(name);
        if (it == m_source->end() || it->is_null()) return;
        const JsonPath path{m_path, name, 0};
        json_detail::Read(*it, value, path);
    }

private:
    const nlohmann::json* m_source = nullptr;
    const JsonPath* m_path = nullptr;
    nlohmann::ordered_json* m_target = nullptr;
};

// JSON text <-> records. Values: bool, integers (range-checked), float and double, std::string, enums (as
// their integer value), std::vector of any of these, nested records, and any other type nlohmann-json
// converts.
class JsonRecord
{
public:
    // Reads the text into the record. Keys missing from the text leave the record's values as they are; keys
    // the record does not name are skipped. Throws JsonError on malformed JSON (naming the position) or a
    // value of the wrong type (naming the field); the record is then left unchanged.
    template <JsonVisitable T> static void Read(std::string_view text, T& record)
    {
        const nlohmann::json document = json_detail::ParseObject(text);
        const JsonPath root{};
        if constexpr (std::is_copy_assignable_v<T>) {
            T copy = record;
            JsonFieldVisitor visitor(document, root);
            copy.VisitJson(visitor);
            record = std::move(copy);
        } else {
            JsonFieldVisitor visitor(document, root);
            record.VisitJson(visitor);
        }
    }

    // A default record with the text read into it.
    template <JsonVisitable T> static T Parse(std::string_view text)
    {
        T record{};
        Read(text, record);
        return record;
    }

    // The record as one JSON object, keys in field order; compact, or indented by four spaces.
    template <JsonVisitable T> static std::string Write(const T& record, bool indented = false)
    {
        return json_detail::Dump(json_detail::Write(record), indented);
    }
};

namespace json_detail {

template <typename T> void Read(const nlohmann::json& json, T& value, const JsonPath& path)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) ThrowTypeMismatch(path, "a boolean", json);
        value = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            const auto number = json.get<std::uint64_t>();
            if (!std::in_range<T>(number)) ThrowOutOfRange(path, json, "integer");
            value = static_cast<T>(number);
        } else if (json.is_number_integer()) {
            const auto number = json.get<std::int64_t>();
            if (!std::in_range<T>(number)) ThrowOutOfRange(path, json, "integer");
            value = static_cast<T>(number);
        } else {
            ThrowTypeMismatch(path, "an integer", json);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) ThrowTypeMismatch(path, "a number", json);
        const double number = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (number > std::numeric_limits<float>::max() || number < std::numeric_limits<float>::lowest()) {
                ThrowOutOfRange(path, json, "float");
            }
        }
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) ThrowTypeMismatch(path, "a string", json);
        value = json.get_ref<const std::string&>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        Read(json, number, path);
        value = static_cast<T>(number);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) ThrowTypeMismatch(path, "an array", json);
        T items;
        items.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            if (!json[i].is_null()) {
                const JsonPath itemPath{&path, {}, i};
                Read(json[i], item, itemPath);
            }
            items.push_back(std::move(item));
        }
        value = std::move(items);
    } else if constexpr (JsonVisitable<T>) {
        if (!json.is_object()) ThrowTypeMismatch(path, "an object", json);
        JsonFieldVisitor visitor(json, path);
        value.VisitJson(visitor);
    } else {
        try {
            json.get_to(value);
        } catch (const nlohmann::json::exception& e) {
            ThrowConversion(path, e);
        }
    }
}

template <typename T> nlohmann::ordered_json Write(const T& value)
{
    if constexpr (std::is_same_v<T, float>) {
        // Written as the shortest decimal that reads back as the same float: 0.1f is 0.1, not 0.10000000149.
        return ShortestDouble(value);
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        if constexpr (sizeof(Underlying) == 1) {
            return static_cast<int>(value);
        } else {
            return static_cast<Underlying>(value);
        }
    } else if constexpr (IsVector<T>::value) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const auto& item : value) {
            items.push_back(Write<typename T::value_type>(item));
        }
        return items;
    } else if constexpr (JsonVisitable<T>) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        JsonFieldVisitor visitor(object);
        // Visiting in write mode only reads the fields.
        const_cast<T&>(value).VisitJson(visitor);
        return object;
    } else {
        return nlohmann::ordered_json(value);
    }
}

} // namespace json_detail

} // namespace engine
