#pragma once

#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The pump shotgun's driver: the shot trigger without the scope checks, and the bool "Reload" as the
// flag of the looping reload (one shell per loop), which is also what IsReloading answers.
class ShotgunAnimator final : public SemiAutoGunRelodableAnimator
{
public:
    static constexpr std::int32_t ID_SHOOT = engine::StringToHash("Shoot");
    static constexpr std::int32_t ID_RELOAD_LOOP = engine::StringToHash("Reload");

    using SemiAutoGunRelodableAnimator::Reload;

    void Shoot() override;
    // The reload loop runs while set.
    void Reload(bool status);
    bool IsReloading() const override;
};

} // namespace Vexmoor::Weapons::Animations
