/*
 * Numbers the states of the zombie's state machine and pairs each number with its name for the
 * engine's enum lookup. The numbers are explicit and repeated by hand in the name table, so the
 * two lists have to change together.
 */
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// The states of the standard zombie's state machine.
enum class ZombieState : std::int32_t
{
    Spawn = 0,
    Attack = 1,
    CrawlAttack = 2,
    CrawlFollow = 3,
    Dead = 4,
    Disollver = 5,
    Follow = 6,
    Hit = 7,
    Idle = 8,
    Ragdoll = 9,
    SwitchToAnimation = 10,
    WaitRagdoll = 11,
    Walk = 12,
    Headshot = 13,
    CrawlRagdoll = 14,
    HitBackward = 15,
    Travel = 16,
    Parachute = 17,
    JumpObstacle = 18,
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::ZombieState>
{
    // Nothing ties a row to its enumerator: a state renumbered above but not here would be listed
    // under its old value.
    static constexpr EnumEntry entries[] = {
        {"Spawn", 0},
        {"Attack", 1},
        {"CrawlAttack", 2},
        {"CrawlFollow", 3},
        {"Dead", 4},
        {"Disollver", 5},
        {"Follow", 6},
        {"Hit", 7},
        {"Idle", 8},
        {"Ragdoll", 9},
        {"SwitchToAnimation", 10},
        {"WaitRagdoll", 11},
        {"Walk", 12},
        {"Headshot", 13},
        {"CrawlRagdoll", 14},
        {"HitBackward", 15},
        {"Travel", 16},
        {"Parachute", 17},
        {"JumpObstacle", 18},
    };
};
