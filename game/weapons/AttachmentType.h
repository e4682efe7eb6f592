/*
 * Numbers the kinds of attachment and repeats each number beside its text name, so a new kind
 * needs an entry in both lists.
 */
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

// The kinds of weapon attachment.
enum class AttachmentType : std::int32_t
{
    None = 0,
    Magazine = 1,
    Sight = 2,
    // The one kind that AttachmentComponent::Initialize treats specially, by adding beams.
    Laser = 3,
    Melee = 4,
    Barrel = 5,
    Thrower = 6,
    Double = 7,
    Bouncer = 8,
};

} // namespace Vexmoor::Weapons

template <> struct engine::EnumNames<Vexmoor::Weapons::AttachmentType>
{
    static constexpr EnumEntry entries[] = {
        {"None", 0},   {"Magazine", 1}, {"Sight", 2},  {"Laser", 3},   {"Melee", 4},
        {"Barrel", 5}, {"Thrower", 6},  {"Double", 7}, {"Bouncer", 8},
    };
};
