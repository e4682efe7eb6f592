#pragma once

#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons::Animations {

// The bow's driver: the bool "Shoot" holds the draw (true) and looses (false); no draw starts while the
// reload plays (the state named "Reload") or while layer 0 is in a transition.
class RambowAnimator final : public WeaponAnimation
{
public:
    static constexpr std::int32_t ID_SHOT = engine::StringToHash("Shoot");
    static constexpr std::int32_t ID_STATE_RELOAD = engine::StringToHash("Reload");

    void SetShoot(bool shoot);
    // False while layer 0 is in a transition or its current state is "Reload"; true otherwise.
    bool IsShootEnable() const;
};

} // namespace Vexmoor::Weapons::Animations
