#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

// The ammunition kinds. The saved game stores these numbers.
enum class BulletType : std::int32_t
{
    Default = 0,
    Incendiary = 1,
    Expansive = 2,
    Tracer = 3,
    Grenade = 4,
};

} // namespace Vexmoor::Weapons

template <> struct engine::EnumNames<Vexmoor::Weapons::BulletType>
{
    static constexpr EnumEntry entries[] = {
        {"Default", 0}, {"Incendiary", 1}, {"Expansive", 2}, {"Tracer", 3}, {"Grenade", 4},
    };
};
