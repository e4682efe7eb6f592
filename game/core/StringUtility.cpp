#include "game/core/StringUtility.h"

#include <algorithm>

namespace Vexmoor {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char Fold(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameChar(char a, char b, StringComparison comparison)
{
    return comparison == StringComparison::OrdinalIgnoreCase ? Fold(a) == Fold(b) : a == b;
}

bool SameRange(std::string_view a, std::string_view b, StringComparison comparison)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameChar(a[i], b[i], comparison)) return false;
    return true;
}

} // namespace

bool StringUtility::IsValid(std::string_view value)
{
    return std::any_of(value.begin(), value.end(), [](char c) { return !IsBlank(c); });
}

bool StringUtility::IsValid(std::span<const std::string> values)
{
    return std::all_of(values.begin(), values.end(), [](const std::string& value) { return IsValid(value); });
}

bool StringUtility::IsValid(std::initializer_list<std::string_view> values)
{
    return std::all_of(values.begin(), values.end(), [](std::string_view value) { return IsValid(value); });
}

bool StringUtility::Equals(std::string_view a, std::string_view b, StringComparison comparison)
{
    return SameRange(a, b, comparison);
}

bool StringUtility::Contains(std::string_view text, std::string_view value, StringComparison comparison)
{
    if (value.size() > text.size()) return false;
    for (std::size_t start = 0; start + value.size() <= text.size(); ++start)
        if (SameRange(text.substr(start, value.size()), value, comparison)) return true;
    return false;
}

bool StringUtility::EndsWith(std::string_view text, std::string_view value, StringComparison comparison)
{
    return value.size() <= text.size() &&
           SameRange(text.substr(text.size() - value.size()), value, comparison);
}

} // namespace Vexmoor
