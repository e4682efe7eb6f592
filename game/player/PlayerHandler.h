#pragma once

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/core/TimerKeeper.h"
#include "game/ui/HudMenu.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

// The player controller, as the weapons and the enemies reach it: the player's transform (the shot noise
// is made at its position), the unlimited-ammunition test, the crosshair's recoil level, the weapon change
// of an empty gun, the return to the previous weapon and the scope-mask reset; whether the player is dead,
// the guide arrow and the HUD the player's game start opened. Only these members are declared here; the
// controller itself (movement, input, health, weapon switching, the HUD feed) is built with the player.
// The switching operations do nothing until that switching exists: no weapon is held, so there is
// nothing to change; until the player's health exists the player is alive, and the arrow shows nothing.
// Main thread only.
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

    // True while the player's health is 0 or less.
    virtual bool IsDead() const { return false; }
    // With a target, shows the HUD's guide arrow pointing from the player's head at it; null hides it.
    virtual void SetArrowTarget(engine::Transform* /*target*/) {}
    // The HUD of the running level; null outside a level.
    UI::Hud::HudMenu* Hud() const { return m_hud.get(); }

protected:
    void OnCreate() override;

    engine::Ref<UI::Hud::HudMenu> m_hud;

private:
    bool m_isUnlimitedAmmo = false;
    TimerKeeper m_crosshairTimer;
};

} // namespace Vexmoor
