#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Vexmoor::Data {

// A price of zero or less, or above the wallet's ceiling (a price missing from the economy values
// arrives as -1).
class InvalidPriceException final : public std::runtime_error
{
public:
    explicit InvalidPriceException(std::string_view itemName)
        : std::runtime_error("Item: " + std::string(itemName) + " the price is invalid.")
    {
    }
};

} // namespace Vexmoor::Data
