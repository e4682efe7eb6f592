/*
 * Holds the magazine arithmetic as plain functions without state, turning fractional bullet counts
 * into whole ones.
 */
#include "game/weapons/detail/Magazine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/weapons/GunSettings.h"

namespace Vexmoor::Weapons::detail {

int DefaultCapacity(const GunSettings& settings)
{
    return static_cast<int>(std::trunc(settings.defaultMagazineCapacity));
}

int ClampMagazine(float bullets, int capacity)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With
    // capacity 10, 12.7 gives 10 and -3.2 gives 0.
    return std::clamp(static_cast<int>(std::trunc(bullets)), 0, std::max(capacity, 0));
}

int RefilledMagazine(int capacity, int magazine, int saved, bool unlimited)
{
    if (unlimited) return capacity;
    const int need = std::abs(capacity - magazine);
    return capacity < saved ? magazine + need : saved;
}

} // namespace Vexmoor::Weapons::detail
