#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

// The store gadgets. The saved game stores these numbers.
enum class PropType : std::int32_t
{
    Radar = 1,
    Turret = 2,
};

} // namespace Vexmoor::Data

template <> struct engine::EnumNames<Vexmoor::Data::PropType>
{
    static constexpr EnumEntry entries[] = {{"Radar", 1}, {"Turret", 2}};
};
