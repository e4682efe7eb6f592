#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Vexmoor {

// How two texts are compared: ordinally, or ordinally with ASCII letters folded to one case.
enum class StringComparison
{
    Ordinal,
    OrdinalIgnoreCase,
};

// Text tests. An empty view stands for a missing text.
class StringUtility
{
public:
    StringUtility() = delete;

    // Not missing and not empty (a text of blanks counts).
    static bool IsNotNull(std::string_view value) { return !value.empty(); }
    // False for an empty or whitespace-only text.
    static bool IsValid(std::string_view value);
    static bool IsUnvalid(std::string_view value) { return !IsValid(value); }
    // True when every text is valid (no texts at all is valid).
    static bool IsValid(std::span<const std::string> values);
    static bool IsValid(std::initializer_list<std::string_view> values);

    // The comparisons behind Utility's text tests.
    static bool Equals(std::string_view a, std::string_view b, StringComparison comparison);
    static bool Contains(std::string_view text, std::string_view value, StringComparison comparison);
    static bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison);
};

} // namespace Vexmoor
