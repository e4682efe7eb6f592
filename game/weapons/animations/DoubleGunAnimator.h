#pragma once

#include "game/weapons/IDoubleWeaponAnimator.h"
#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The driver of a pistol's dual-wield form: the shot fires "shot-right" or "shot-left" by the side
// flag, which starts on the left at creation; the pistol flips the side after each real shot
// (ShootOneGun), so the hands alternate left, right, left. No shot animation during a scope
// transition, nor while reloading scoped.
class DoubleGunAnimator : public SemiAutoGunRelodableAnimator, public IDoubleWeaponAnimator
{
public:
    static constexpr std::int32_t ID_SHOT_LEFT = engine::StringToHash("shot-left");
    static constexpr std::int32_t ID_SHOT_RIGHT = engine::StringToHash("shot-right");

    void Shoot() override;
    bool NextShootIsRight() const override { return m_isRightShot; }
    // The other hand fires next.
    void ShootOneGun() { m_isRightShot = !m_isRightShot; }

private:
    bool m_isRightShot = false;
};

} // namespace Vexmoor::Weapons::Animations
