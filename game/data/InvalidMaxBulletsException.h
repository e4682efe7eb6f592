#pragma once

#include <stdexcept>

namespace Vexmoor::Data {

// An ammunition change asked with a cap of zero or less.
class InvalidMaxBulletsException final : public std::runtime_error
{
public:
    InvalidMaxBulletsException() : std::runtime_error("max bullets cannot be less than or equal to zero.") {}
};

} // namespace Vexmoor::Data
