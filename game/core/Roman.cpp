/*
 * Converts between int and Roman text: To walks a value table downwards, From adds or subtracts
 * one digit at a time.
 */
#include "game/core/Roman.h"

#include <array>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Vexmoor {

namespace {

// The order must stay descending, with the subtractive pairs in between, because To takes values
// greedily: 1994 becomes M, CM, XC, IV. Without the entry for 4, the number 4 would come out as
// IIII.
constexpr std::array<std::pair<int, std::string_view>, 13> VALUE_TO_ROMAN = {{
    {1000, "M"},
    {900, "CM"},
    {500, "D"},
    {400, "CD"},
    {100, "C"},
    {90, "XC"},
    {50, "L"},
    {40, "XL"},
    {10, "X"},
    {9, "IX"},
    {5, "V"},
    {4, "IV"},
    {1, "I"},
}};

// Only capitals match; the whole text is passed in just for the error message.
int DigitValue(char digit, std::string_view roman)
{
    switch (digit) {
    case 'I':
        return 1;
    case 'V':
        return 5;
    case 'X':
        return 10;
    case 'L':
        return 50;
    case 'C':
        return 100;
    case 'D':
        return 500;
    case 'M':
        return 1000;
    default:
        throw engine::ArgumentException("Roman.From: '" + std::string(1, digit) + "' in \"" +
                                        std::string(roman) + "\" is not a Roman digit");
    }
}

} // namespace

std::string Roman::To(int number)
{
    std::string text;
    text.reserve(50);
    for (const auto& [value, digits] : VALUE_TO_ROMAN) {
        while (number >= value) {
            text += digits;
            number -= value;
        }
    }
    return text;
}

int Roman::From(std::string_view roman)
{
    // Stays 0 for an empty text.
    int total = 0;
    for (std::size_t i = 0; i < roman.size(); ++i) {
        const int value = DigitValue(roman[i], roman);
        // The last digit has no successor and is added: XIV gives 10 - 1 + 5 = 14.
        if (i + 1 < roman.size() && value < DigitValue(roman[i + 1], roman))
            total -= value;
        else
            total += value;
    }
    return total;
}

} // namespace Vexmoor
