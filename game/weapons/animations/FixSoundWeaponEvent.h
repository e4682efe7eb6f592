#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace engine {
class Object;
}

namespace Vexmoor::Weapons {
class Weapon;
}

namespace Vexmoor::Weapons::Animations {

// The animation-event relay on a weapon model: the authored clips call these methods by name, and each
// forwards to the weapon above the model (found once, at creation) when that weapon is of the kind the
// event is for, and does nothing otherwise. "Exactly" a kind means that class and no subclass.
class FixSoundWeaponEvent : public Script
{
public:
    // Any weapon: its PlayWeaponSound / PlayWeaponInstance with the clip asset.
    void PlayWeaponSound(engine::Object* audioObject);
    void PlayWeaponInstance(engine::Object* audioObject);
    // Stops the audio facade's weapon instance directly.
    void StopWeaponInstance();
    // A semi-automatic gun (or derived), and exactly the Uzi: its single-shot sound.
    void PlayShotSound();
    // Any shell thrower: one shell.
    void ThrowShell();
    // A melee weapon (or derived), then, in addition, exactly the Ak47: the melee hit.
    void OnMeleeWeaponHit();
    // Any reloadable weapon: the refill.
    void RealReloadMagazine();
    // Exactly the M4, then exactly the Magnum357, then exactly the AWM.
    void ScopeIn();
    void ScopeOut();
    // Exactly the AWM.
    void ShooCompleted();
    // Exactly the M4.
    void RealGrenadeReload();
    // Exactly the pump shotgun: the fire-rate gate forced open.
    void ShotgunEnabledShoot();
    // Exactly the hand grenade (not the practice grenade) / exactly the knife: the throw.
    void ThrowGrenade();
    void ThrowKnife();
    // Exactly the C4.
    void SetReadyToThrow();
    void SetReadyToDetonate();
    void ExecuteRealThrow();
    void ReloadBomb();
    void Detonate();
    // A rocket launcher (or derived).
    void RocketEnable();
    void CheckRocketLauncherAmmo();
    // Exactly the bow.
    void RecallArrow();
    void RealThrowArrow();
    // Exactly the turret.
    void OnAssembleTurret();

    Weapon* ParentWeapon() const;

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Component> m_parentWeapon;
};

} // namespace Vexmoor::Weapons::Animations
