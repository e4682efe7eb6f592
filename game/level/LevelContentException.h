#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/level/ActionType.h"

namespace Vexmoor {

class LevelSettings;

// A content error met while a level loads or plays (a missing reference, a duplicate name, a scene
// without a player spawn point, an unknown object name, a scene past the last). The message names the
// level, the step or scene, and the field; it is also the reason the level ends failed with.
class LevelContentException : public std::runtime_error
{
public:
    explicit LevelContentException(const std::string& message) : std::runtime_error(message) {}

    // The texts of the level flow's content errors, each beginning with the level.
    // "Level '<name>' (<content path of its file>)", or "Level '<name>'" for a level made in code.
    static std::string LevelText(const LevelSettings& level);
    // "<level>, field '<field>': <problem>".
    static std::string LevelError(const LevelSettings& level, std::string_view field,
                                  std::string_view problem);
    // "<level> scene <index>, field '<field>': <problem>".
    static std::string SceneError(const LevelSettings& level, std::size_t scene, std::string_view field,
                                  std::string_view problem);
    // "<level> step <index> (<kind, or its number when it has no name>), field '<field>': <problem>".
    static std::string StepError(const LevelSettings& level, std::size_t step, ActionType type,
                                 std::string_view field, std::string_view problem);
};

} // namespace Vexmoor
