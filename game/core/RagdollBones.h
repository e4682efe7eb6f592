/*
 * Numbers the bones from 0 to 10, with -1 for none, and lists the same names and numbers for
 * engine::EnumNames.
 */
#pragma once

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// The bones of a character's ragdoll and hit volumes.
enum class RagdollBones : int
{
    None = -1,
    Head = 0,
    Hips = 1,
    Spine = 2,
    RightUpperArm = 3,
    RightLowerArm = 4,
    LeftUpperArm = 5,
    LeftLowerArm = 6,
    RightUpperLeg = 7,
    RightLowerLeg = 8,
    LeftUpperLeg = 9,
    LeftLowerLeg = 10,
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::RagdollBones>
{
    // The table is written by hand, so a bone added, renamed or renumbered in the enum needs the
    // same edit here.
    static constexpr EnumEntry entries[] = {
        {"None", -1},         {"Head", 0},          {"Hips", 1},         {"Spine", 2},
        {"RightUpperArm", 3}, {"RightLowerArm", 4}, {"LeftUpperArm", 5}, {"LeftLowerArm", 6},
        {"RightUpperLeg", 7}, {"RightLowerLeg", 8}, {"LeftUpperLeg", 9}, {"LeftLowerLeg", 10},
    };
};
