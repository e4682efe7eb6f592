#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// What the player's input reports during a tutorial.
enum class TutorialAction : std::int32_t
{
    MoveCamera = 0,
    MoveCharacter = 1,
    Reload = 2,
    Shot = 3,
};

// The goal of a WaitForPractice step.
enum class PracticeType : std::int32_t
{
    Tactical = 0,
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::TutorialAction>
{
    static constexpr EnumEntry entries[] = {
        {"MoveCamera", 0}, {"MoveCharacter", 1}, {"Reload", 2}, {"Shot", 3}};
};
template <> struct engine::EnumNames<Vexmoor::PracticeType>
{
    static constexpr EnumEntry entries[] = {{"Tactical", 0}};
};
