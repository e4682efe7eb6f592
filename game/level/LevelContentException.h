#pragma once

#include <stdexcept>
#include <string>

namespace Vexmoor {

// A content error met while a level loads or plays (a missing reference, a duplicate name, a scene
// without a player spawn point, an unknown object name, a scene past the last). The message names the
// level, the step or scene, and the field; it is also the reason the level ends failed with.
class LevelContentException : public std::runtime_error
{
public:
    explicit LevelContentException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Vexmoor
