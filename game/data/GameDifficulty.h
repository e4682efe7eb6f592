#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

// The difficulty of a level run. The saved game stores these numbers.
enum class GameDifficulty : std::int32_t
{
    Normal = 0,
    Hard = 1,
    Extreme = 2,
    Survival = 1000,
    Practice = 5000,
};

} // namespace Vexmoor::Data

template <> struct engine::EnumNames<Vexmoor::Data::GameDifficulty>
{
    static constexpr EnumEntry entries[] = {
        {"Normal", 0}, {"Hard", 1}, {"Extreme", 2}, {"Survival", 1000}, {"Practice", 5000},
    };
};
