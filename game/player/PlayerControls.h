#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// The player's input channels as bit flags; level scripts and menus disable, enable, push and pop
// them. -1 (every bit) stands for every channel.
enum class PlayerControls : std::int32_t
{
    None = 0,
    Reload = 1,
    PrimaryShot = 2,
    Grenade = 4,
    PrevWeapon = 8,
    NextWeapon = 16,
    FlipLeft = 32,
    FlipRight = 64,
    Move = 128,
    Rotate = 256,
    Pause = 512,
    ChangeWeaponMenu = 1024,
    C4 = 2048,
    SecondaryShot = 4096,
    TertiaryShot = 8192,
};

// Every channel.
inline constexpr std::int32_t ALL_PLAYER_CONTROLS = -1;

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::PlayerControls>
{
    static constexpr EnumEntry entries[] = {
        {"None", 0},       {"Reload", 1},           {"PrimaryShot", 2},    {"Grenade", 4},
        {"PrevWeapon", 8}, {"NextWeapon", 16},      {"FlipLeft", 32},      {"FlipRight", 64},
        {"Move", 128},     {"Rotate", 256},         {"Pause", 512},        {"ChangeWeaponMenu", 1024},
        {"C4", 2048},      {"SecondaryShot", 4096}, {"TertiaryShot", 8192}};
    static constexpr bool flags = true;
};
