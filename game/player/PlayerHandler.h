#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "game/core/Singleton.h"
#include "game/core/TimerKeeper.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Transform;
}

namespace Vexmoor::UI::Hud {
class HudMenu;
}

namespace Vexmoor::Weapons {
class WeaponSettings;
}

namespace Vexmoor {

class LevelSettings;
class SceneSettings;

// The player controller. Only what the enemy code, the weapons and the level flow call is declared
// here: the live instance and its transform, the unlimited-ammunition test, the crosshair's recoil
// level, the weapon change of an empty gun, the return to the previous weapon and the scope-mask reset,
// the HUD of the running level, health and shield, the input channels, the level's usable weapons and
// the held weapon, the game start of each level scene and the level script's player operations. The
// bodies are neutral (no input is gated, no weapon is held, so there is nothing to change, health and
// shield stay 0, the game start only places the player); the controller itself comes with the player.
// Main thread only.
class PlayerHandler : public Singleton<PlayerHandler>
{
public:
    // The HUD that the game start opened (null before the first game start).
    UI::Hud::HudMenu* Hud() const { return m_hud.get(); }

    virtual float Health() const { return 0.0f; }
    virtual float Shield() const { return 0.0f; }
    // True while health is 0 or less.
    virtual bool IsDead() const { return Health() <= 0.0f; }

    // Input channels (PlayerControls bits; -1 is every channel): ClearControlls empties the saved
    // stack, PushControlls saves the current mask, PopControlls restores and pops it (nothing when
    // empty). EnableInput gains the bits (or, overriding, becomes exactly them); DisableInput loses
    // them (or, overriding, becomes their complement).
    virtual void ClearControlls() {}
    virtual void PushControlls() {}
    virtual void PopControlls() {}
    virtual void EnableInput(std::int32_t /*controls*/, bool /*overrideData*/) {}
    virtual void DisableInput(std::int32_t /*controls*/, bool /*overrideData*/) {}

    // The routine that places the player in a level scene with that health and shield, opens the
    // HUD (Hud()), resets the weapons for the scene and registers the player as an attack target.
    // The level director waits for it to end.
    virtual engine::Routine GameStart(int health, int shield, bool isChangeScene, engine::Vector3 position,
                                      engine::Quaternion rotation, LevelSettings* level,
                                      SceneSettings* scene);

    // The weapons usable in the level: empties the list; adds one unless it is there already or,
    // with checkUnlock, locked; removes one.
    virtual void ClearEnableWeapons() {}
    virtual void AddEnableWeapon(Weapons::WeaponSettings* /*weapon*/, bool /*checkUnlock*/) {}
    virtual void AddEnableWeapon(Weapons::WeaponType /*weapon*/, bool /*checkUnlock*/) {}
    virtual void RemoveEnableWeapon(Weapons::WeaponSettings* /*weapon*/) {}
    // Equips the weapon of that type.
    virtual void ChangeWeapon(Weapons::WeaponType /*type*/, bool /*enableSwapSound*/, bool /*rememberWeapon*/)
    {
    }
    // The held weapon, or null.
    virtual IScript* CurrentWeapon() const { return nullptr; }
    // True when the running level (GameManager's current level) has unlimitedAmmo set or the level
    // director has called SetUnlimitedAmmo(true).
    virtual bool IsUnlimitedAmmo() const;
    // The player's own unlimited-ammunition flag (the level's flag is separate).
    void SetUnlimitedAmmo(bool unlimited) { m_isUnlimitedAmmo = unlimited; }
    bool IsUnlimitedAmmoByPlayer() const { return m_isUnlimitedAmmo; }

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
    // Enables or disables the held weapon's camera and remembers the state.
    virtual void SetWeaponCameraEanble(bool /*status*/) {}
    // Black-lists each attachment on the weapon it belongs to.
    virtual void SetAttachmentBlackList(const std::vector<Weapons::AttachmentId>& /*attachments*/) {}

    // Moves the player to the target's position and rotation.
    virtual void Teleport(engine::Transform* /*target*/) {}
    // Turns the player toward the target, then calls onComplete.
    virtual void LookAt(engine::Transform* /*target*/, bool /*animated*/, float /*speed*/,
                        std::function<void()> onComplete)
    {
        if (onComplete) onComplete();
    }
    // Points the HUD's guide arrow at the target; null hides it.
    virtual void SetArrowTarget(engine::Transform* /*target*/) {}

protected:
    void OnCreate() override;
    void SetHud(UI::Hud::HudMenu* hud);

private:
    engine::Ref<UI::Hud::HudMenu> m_hud;
    bool m_isUnlimitedAmmo = false;
    TimerKeeper m_crosshairTimer;
};

} // namespace Vexmoor
