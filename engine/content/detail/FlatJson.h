#pragma once

// Engine-internal: a parsed JSON text held flat, for readers that only walk it (saved records). Only the
// engine's .cpp files and tests include it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The kinds of JSON value the field readers tell apart (as the library's document names them:
// non-negative integers are Unsigned, negative ones Integer). Other: a library value no text gives.
enum class JsonKind : std::uint8_t
{
    Null,
    Boolean,
    Integer,
    Unsigned,
    Float,
    String,
    Array,
    Object,
    Other,
};

// A JSON document parsed once into three arrays: its values (in text order, the root first), the
// members of its arrays and objects, and its strings and keys in one buffer. Reading it allocates
// nothing; it holds exactly what the library's document of the same text holds: the same numbers
// (integers as the library types them, floats as the library converts them), the same strings, keys in
// text order, and a key given twice in one object once, at its first place, with its last value.
//
// Parse first scans the text itself; a text it does not take (one that is not JSON) goes through the
// library's parser, so that what is refused is refused with the library's own report.
//
// Values are named by index; an index given to an accessor must name a value of the kind it reads
// (checked by assertions only).
class FlatJson
{
public:
    using Index = std::uint32_t;

    // Why a text is not JSON, as the library's parser reports it.
    struct SyntaxError
    {
        std::size_t position = 0; // bytes read when the parser stopped
        std::string token;        // the last token read
        int id = 0;               // the library's error number (101: syntax; 406: a number too large)
        bool isParseError = true; // false for the library's other errors (a number too large)
        std::string message;      // the library's message, with its "[json.exception....] " prefix
    };

    // Texts of this many bytes or more are refused (values are named by 32-bit indices).
    static constexpr std::size_t MAX_TEXT_SIZE = 0xFFFFFFF0u;

    // Parses the text (a UTF-8 byte order mark at its start is skipped, as the library does). False,
    // with `error` filled and the document empty, when the text is not JSON.
    bool Parse(std::string_view text, SyntaxError& error);

    // The two ways of Parse, apart (for tests): the scanner alone (false when it does not take the text;
    // the document is then empty), and the library's parser alone.
    bool Scan(std::string_view text);
    bool ParseWithLibrary(std::string_view text, SyntaxError& error);

    bool empty() const { return m_values.empty(); }
    Index root() const { return 0; }

    JsonKind kind(Index value) const { return m_values[value].kind; }
    bool boolean(Index value) const;
    // Integer or Unsigned, converted as the library converts them.
    std::int64_t integer(Index value) const;
    std::uint64_t unsignedInteger(Index value) const;
    // Any number, as a double.
    double number(Index value) const;
    std::string_view string(Index value) const;
    // Elements of an array, members of an object; 0 for other values.
    std::size_t size(Index value) const;
    Index element(Index array, std::size_t index) const;
    std::string_view key(Index object, std::size_t index) const;
    Index member(Index object, std::size_t index) const;
    // The member with that key, or nothing.
    std::optional<Index> Find(Index object, std::string_view key) const;

    // The value as the library's document, for messages: its first `limit` values in text order (the
    // rest of its arrays and objects left out), so that its text begins as the whole value's would and
    // a deep value costs no deep recursion.
    nlohmann::ordered_json ToJson(Index value, std::size_t limit) const;

    // Same values, in the same order, with the same keys.
    bool operator==(const FlatJson& other) const;

private:
    struct Value
    {
        JsonKind kind;
        std::uint32_t size; // strings: bytes; arrays and objects: members
        union {
            bool boolean;
            std::int64_t integer;
            std::uint64_t unsignedInteger;
            double number;
            std::uint32_t first; // strings: offset in m_text; arrays and objects: first member
        };
    };
    struct Member
    {
        std::uint32_t keyOffset;
        std::uint32_t keyLength;
        Index value;
    };

    class Builder;
    class Scanner;
    class LibraryEvents;

    void Clear();

    std::vector<Value> m_values;
    std::vector<Member> m_members;
    std::string m_text;
};

} // namespace engine
