#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::UI::Hud {

// The result a level ends with.
enum class GameScoreResult : std::int32_t
{
    Faild = 0,
    Completed = 1,
};

} // namespace Vexmoor::UI::Hud

template <> struct engine::EnumNames<Vexmoor::UI::Hud::GameScoreResult>
{
    static constexpr EnumEntry entries[] = {{"Faild", 0}, {"Completed", 1}};
};
