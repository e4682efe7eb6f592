#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

// Weapon skins. The saved game stores these numbers; None is "no skin".
enum class SkinID : std::int32_t
{
    None = 0,
    M4_01 = 1000,
    M4_02 = 1001,
};

} // namespace Vexmoor::Data

template <> struct engine::EnumNames<Vexmoor::Data::SkinID>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"M4_01", 1000}, {"M4_02", 1001}};
};
