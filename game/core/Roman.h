#pragma once

#include <string>
#include <string_view>

namespace Vexmoor {

// Roman numerals.
class Roman
{
public:
    Roman() = delete;

    // The number written with M, CM, D, CD, C, XC, L, XL, X, IX, V, IV and I, each value taken as
    // often as it fits, largest first; the empty text for numbers below 1.
    static std::string To(int number);
    // Reads the digits left to right, subtracting a digit that stands before a larger one.
    // Throws ArgumentException for a character that is not a Roman digit.
    static int From(std::string_view roman);
};

} // namespace Vexmoor
