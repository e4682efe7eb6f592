#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::UI::Hud {

// The way the HUD's weapon wheel turns to the chosen weapon.
enum class ChangeWeaponDirection : std::int32_t
{
    Left = -1,
    Right = 1,
};

} // namespace Vexmoor::UI::Hud

template <> struct engine::EnumNames<Vexmoor::UI::Hud::ChangeWeaponDirection>
{
    static constexpr EnumEntry entries[] = {{"Left", -1}, {"Right", 1}};
};
