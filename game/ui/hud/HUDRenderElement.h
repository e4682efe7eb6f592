/*
 * Gives each HUD element a fixed number and, in a table beside the enum, the text name that
 * belongs to that number.
 */
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::UI::Hud {

// The switchable elements of the in-game HUD; level steps force them shown or hidden.
enum class HUDRenderElement : std::int32_t
{
    // The values run from 0 to 16 without gaps and are written out, so inserting an element in the
    // middle does not silently renumber the others.
    Pause = 0,
    Move = 1,
    PrimaryShot = 2,
    SecondaryShot = 3,
    TertiaryShot = 4,
    Reload = 5,
    Grenade = 6,
    C4 = 7,
    Bullets = 8,
    ChangeWeaponPreview = 9,
    Health = 10,
    Radar = 11,
    Flip = 12,
    Attachments = 13,
    Time = 14,
    Kills = 15,
    ChangeWeaponButtons = 16,
};

} // namespace Vexmoor::UI::Hud

// The pairs repeat the enum's numbers by hand and nothing here checks them against it. A new,
// renamed or renumbered element has to be changed in both places, as with ChangeWeaponButtons and
// 16.
template <> struct engine::EnumNames<Vexmoor::UI::Hud::HUDRenderElement>
{
    static constexpr EnumEntry entries[] = {{"Pause", 0},
                                            {"Move", 1},
                                            {"PrimaryShot", 2},
                                            {"SecondaryShot", 3},
                                            {"TertiaryShot", 4},
                                            {"Reload", 5},
                                            {"Grenade", 6},
                                            {"C4", 7},
                                            {"Bullets", 8},
                                            {"ChangeWeaponPreview", 9},
                                            {"Health", 10},
                                            {"Radar", 11},
                                            {"Flip", 12},
                                            {"Attachments", 13},
                                            {"Time", 14},
                                            {"Kills", 15},
                                            {"ChangeWeaponButtons", 16}};
};
