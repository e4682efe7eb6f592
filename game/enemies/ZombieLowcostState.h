/*
 * Names the states of the low-cost zombie and pairs each with its text for the engine's enum
 * lookup. The numbers are written both in the enum and in the table, so adding or renumbering a
 * state means changing the two together; a mismatch would give a state the wrong name.
 */
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// The states of the low-cost zombie's state machine.
enum class ZombieLowcostState : std::int32_t
{
    Spawn = 0,
    Attack = 1,
    Dead = 2,
    Disollver = 3,
    Follow = 4,
    Hit = 5,
    Idle = 6,
    Ragdoll = 7,
    SwitchToAnimation = 8,
    WaitRagdoll = 9,
    Walk = 10,
    Headshot = 11,
    HitBackward = 12,
    Travel = 13,
    Parachute = 14,
    JumpObstacle = 15,
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::ZombieLowcostState>
{
    static constexpr EnumEntry entries[] = {
        {"Spawn", 0},         {"Attack", 1},  {"Dead", 2},
        {"Disollver", 3},     {"Follow", 4},  {"Hit", 5},
        {"Idle", 6},          {"Ragdoll", 7}, {"SwitchToAnimation", 8},
        {"WaitRagdoll", 9},   {"Walk", 10},   {"Headshot", 11},
        {"HitBackward", 12},  {"Travel", 13}, {"Parachute", 14},
        {"JumpObstacle", 15},
    };
};
