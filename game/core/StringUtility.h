#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Vexmoor {

// How two texts are compared: ordinally (byte for byte), or ordinally with the letters of every
// script folded to upper case one code point at a time (the simple case mapping of Unicode: "é"
// matches "É" and "ж" matches "Ж", but "ß" does not match "SS").
enum class StringComparison
{
    Ordinal,
    OrdinalIgnoreCase,
};

// Text tests over UTF-8. An empty view stands for a missing text. A byte that is not part of valid
// UTF-8 is compared as itself.
class StringUtility
{
public:
    StringUtility() = delete;

    // Not missing and not empty (a text of blanks counts).
    static bool IsNotNull(std::string_view value) { return !value.empty(); }
    // False for an empty or whitespace-only text (any of Unicode's white space: blanks, tabs, line
    // breaks, the no-break and ideographic spaces, ...).
    static bool IsValid(std::string_view value);
    static bool IsUnvalid(std::string_view value) { return !IsValid(value); }
    // True when every text is valid (no texts at all is valid).
    static bool IsValid(std::span<const std::string> values);
    static bool IsValid(std::initializer_list<std::string_view> values);

    // The comparisons behind Utility's text tests.
    static bool Equals(std::string_view a, std::string_view b, StringComparison comparison);
    static bool Contains(std::string_view text, std::string_view value, StringComparison comparison);
    static bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison);

    // The text with every code point mapped to upper case by the same simple mapping (bytes that are
    // not valid UTF-8 stay as they are): two texts that are equal ignoring case have one upper form.
    static std::string ToUpper(std::string_view text);
};

} // namespace Vexmoor
