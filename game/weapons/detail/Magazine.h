#pragma once

namespace Vexmoor::Weapons {

struct GunSettings;

namespace detail {

// The rules every magazine of a gun follows; the magazine is a part of the saved bullets of the
// current kind, not an addition to them.

// The whole part of the gun block's defaultMagazineCapacity.
int DefaultCapacity(const GunSettings& settings);
// The whole part of `bullets`, within 0..capacity.
int ClampMagazine(float bullets, int capacity);
// The magazine after a refill: the capacity with unlimited ammunition; otherwise full when more
// bullets are saved than the capacity, else all the saved bullets. (Full is the magazine plus the
// distance to the capacity, which a magazine fuller than the capacity overshoots.)
int RefilledMagazine(int capacity, int magazine, int saved, bool unlimited);

} // namespace detail

} // namespace Vexmoor::Weapons
