#pragma once

#include "game/core/Singleton.h"
#include "game/core/TimerKeeper.h"

namespace Vexmoor {

// The player controller, as the weapons reach it: the player's transform (the shot noise is made at
// its position), the unlimited-ammunition test, the crosshair's recoil level, the weapon change of an
// empty gun, the return to the previous weapon and the scope-mask reset. Only these members are
// declared here; the controller itself (movement, input, health, weapon switching, the HUD feed) is
// built with the player. The switching operations do nothing until that switching exists: no weapon
// is held, so there is nothing to change. Main thread only.
class PlayerHandler : public Singleton<PlayerHandler>
{
public:
    // True when the running level (GameManager's current level) has unlimitedAmmo set or the level
    // director has called SetUnlimitedAmmo(true).
    virtual bool IsUnlimitedAmmo() const;
    void SetUnlimitedAmmo(bool unlimited) { m_isUnlimitedAmmo = unlimited; }

    // Sets the crosshair's recoil level to the value clamped to 0..1 and lets it drain (the guns call it
    // after each shot's recoil).
    virtual void SetCrosshairNormalizedTime(float value);

    // Changes to the next usable weapon, with the swap sound when asked (a gun pressed empty).
    virtual void ChangeWeapon(bool enableSwapSound);
    // Switches back to the weapon held before the current one; nothing when there is none.
    virtual void RestorePrevWeapon();
    // Shows the held weapon's weapon camera again and hides the HUD's scope mask; nothing without a
    // held weapon.
    virtual void DisableScopeMask();

protected:
    void OnCreate() override;

private:
    bool m_isUnlimitedAmmo = false;
    TimerKeeper m_crosshairTimer;
};

} // namespace Vexmoor
