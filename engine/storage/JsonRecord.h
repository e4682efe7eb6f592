#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/FieldVisitor.h"

namespace engine {

// Malformed JSON, or a value of the wrong type or range; the message names the position or the field.
class JsonError : public std::runtime_error
{
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

// A record that describes its fields once, in the order they are written:
//     void VisitFields(FieldVisitor& v) { Field(v, "id", id); Field(v, "scores", scores); }
template <class T>
concept DescribedRecord = requires(T& record, FieldVisitor& visitor)
{
    record.VisitFields(visitor);
};

// Plain records (saved games, imported files) as JSON text, through the same field description that
// content uses, read with the content reader in its tolerant mode.
//
// Text form: one JSON object per record, keys in description order; lists as arrays; enumerations as
// their integer values (also those with names); floats in their shortest form that reads back to the
// same float; NaN and infinities as the strings "NaN", "Infinity", "-Infinity".
//
// Reading: keys missing from the text, and keys holding null, keep the record's values (inside list
// elements too: an element read over an existing one keeps that element's values for its missing
// keys); keys the record does not name are skipped. Malformed text, a number too large for a double, a
// root that is not an object, a value of the wrong type, an integer out of its field's range and a
// float beyond the float range are JsonErrors naming the position or the field
// ("levels[2].difficulty[0].type"); so is an integer that names no value of an enumeration with names,
// unless the reader is told to keep such numbers (UnnamedValues::Keep: the field holds the number as
// it is, within the range of its type, and the caller decides what it means). After a JsonError the
// record is left unchanged (records that cannot be copied may be left half read).
class JsonRecord
{
public:
    // What reading does with an integer that names no value of an enumeration with names.
    enum class UnnamedValues
    {
        Refuse, // a JsonError naming the field
        Keep,   // stored in the field as it is
    };

    // Reads the text into the record (see above). Throws JsonError.
    template <DescribedRecord T>
    static void Read(std::string_view text, T& record, UnnamedValues unnamed = UnnamedValues::Refuse)
    {
        if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
            T copy = record;
            ReadInto(text, Describe(copy), unnamed);
            record = std::move(copy);
        } else {
            ReadInto(text, Describe(record), unnamed);
        }
    }

    // A default record with the text read into it. Throws JsonError.
    template <DescribedRecord T>
    static T Parse(std::string_view text, UnnamedValues unnamed = UnnamedValues::Refuse)
    {
        T record{};
        ReadInto(text, Describe(record), unnamed);
        return record;
    }

    // The record as one JSON object; compact, or indented by four spaces. Throws JsonError for a text
    // field that is not valid UTF-8. Writing only reads the record's fields. `expectedSize` is the size
    // the text will likely have (the size of the record's last text, say): room for it is taken at
    // once, instead of growing a large text step by step.
    template <DescribedRecord T>
    static std::string Write(T& record, bool indented = false, std::size_t expectedSize = 0)
    {
        return WriteFrom(Describe(record), indented, expectedSize);
    }
    template <DescribedRecord T>
    static std::string Write(const T& record, bool indented = false, std::size_t expectedSize = 0)
    {
        T copy = record;
        return WriteFrom(Describe(copy), indented, expectedSize);
    }

private:
    // A record seen through its field description, so that the reading and writing are not templates.
    struct Description
    {
        void* record;
        void (*visit)(void* record, FieldVisitor& visitor);
    };

    template <class T> static Description Describe(T& record)
    {
        return Description{
            &record, [](void* self, FieldVisitor& visitor) { static_cast<T*>(self)->VisitFields(visitor); }};
    }

    static void ReadInto(std::string_view text, Description record, UnnamedValues unnamed);
    // Streams the text from the field description.
    static std::string WriteFrom(Description record, bool indented, std::size_t expectedSize);
    // Builds the document and writes it (what the streamed text must equal).
    static std::string WriteDocument(Description record, int indent);
};

} // namespace engine
