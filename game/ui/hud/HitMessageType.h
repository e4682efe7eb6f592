#pragma once

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::UI::Hud {

// The hit messages the HUD shows over the crosshair.
enum class HitMessageType
{
    Critical = 0,
    Brutality = 1,
};

} // namespace Vexmoor::UI::Hud

template <> struct engine::EnumNames<Vexmoor::UI::Hud::HitMessageType>
{
    static constexpr EnumEntry entries[] = {{"Critical", 0}, {"Brutality", 1}};
};
