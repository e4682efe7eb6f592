#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Vexmoor::Data {

// Completing a level difficulty that is not unlocked.
class CompleteLevelException final : public std::runtime_error
{
public:
    explicit CompleteLevelException(std::string_view levelId)
        : std::runtime_error("Level: " + std::string(levelId) + " is lock. please unlock before completed.")
    {
    }
};

} // namespace Vexmoor::Data
