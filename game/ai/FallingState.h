#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// Whether a character stands on ground or falls.
enum class FallingState : std::int32_t
{
    Grounded = 0,
    Falling = 1,
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::FallingState>
{
    static constexpr EnumEntry entries[] = {{"Grounded", 0}, {"Falling", 1}};
};
