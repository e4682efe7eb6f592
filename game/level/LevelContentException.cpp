/*
 * Builds the message texts of level content errors with fmt and returns them as strings; nothing
 * is thrown here. LevelText makes the prefix that names the level, and the other three functions
 * put it in front of the scene or step, the field and the problem.
 */
#include "game/level/LevelContentException.h"

#include <fmt/format.h>

#include "game/level/LevelSettings.h"

namespace Vexmoor {

std::string LevelContentException::LevelText(const LevelSettings& level)
{
    if (level.assetPath().empty()) return fmt::format("Level '{}'", level.name());
    return fmt::format("Level '{}' ({})", level.name(), level.assetPath());
}

std::string LevelContentException::LevelError(const LevelSettings& level, std::string_view field,
                                              std::string_view problem)
{
    return fmt::format("{}, field '{}': {}", LevelText(level), field, problem);
}

std::string LevelContentException::SceneError(const LevelSettings& level, std::size_t scene,
                                              std::string_view field, std::string_view problem)
{
    return fmt::format("{} scene {}, field '{}': {}", LevelText(level), scene, field, problem);
}

std::string LevelContentException::StepError(const LevelSettings& level, std::size_t step, ActionType type,
                                             std::string_view field, std::string_view problem)
{
    // EnumName gives an empty text for a kind without a name, so the number is printed instead:
    // step 4 with an unnamed kind 99 reads "step 4 (99)". The cast to an integer lets fmt print
    // it.
    const std::string_view kind = engine::EnumName(type);
    return fmt::format("{} step {} ({}), field '{}': {}", LevelText(level), step,
                       kind.empty() ? fmt::format("{}", static_cast<std::int32_t>(type)) : std::string(kind),
                       field, problem);
}

} // namespace Vexmoor
