#pragma once

#include <stdexcept>

namespace Vexmoor::Data {

// Earning a negative amount of experience.
class InvalidExperienceException final : public std::runtime_error
{
public:
    InvalidExperienceException() : std::runtime_error("Experience cannot be less than or equal to zero.") {}
};

} // namespace Vexmoor::Data
