#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

// The weapon families, as bit flags. A filter of None passes every weapon; otherwise a weapon passes
// when its class shares a bit with the filter.
enum class WeaponClass : std::int32_t
{
    None = 0,
    Gun = 1,
    Melee = 2,
    Explosive = 4,
};

// The store's class filter: None passes every weapon; any other filter passes the classes that share a
// bit with it.
constexpr bool PassesClassFilter(WeaponClass filter, WeaponClass weaponClass)
{
    return filter == WeaponClass::None ||
           (static_cast<std::int32_t>(filter) & static_cast<std::int32_t>(weaponClass)) != 0;
}

} // namespace Vexmoor::Weapons

template <> struct engine::EnumNames<Vexmoor::Weapons::WeaponClass>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Gun", 1}, {"Melee", 2}, {"Explosive", 4}};
    static constexpr bool flags = true;
};
