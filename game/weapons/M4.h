#pragma once

#include <memory>

#include "game/core/Pool.h"
#include "game/weapons/AutoGunRelodable.h"

namespace Vexmoor::Weapons {

class M4Grenade;
class WeaponRaycastDamage;
struct SightSettings;

namespace Animations {
class M4Animator;
}

// The automatic rifle: the reloadable automatic gun (one ray per shot of the current bullet, ragdoll
// on any bone) with an under-barrel grenade launcher, a scope or a holographic sight, a laser sight, a
// suppressor and an extended magazine. No rifle shot while a grenade is launched or the launcher
// reloads.
//
// The launcher (secondary fire, offered while it is fitted): with its model (the first part of the
// attachment) shown, a Grenade bullet saved and the animator free (no grenade, shot or reload under
// way), one Grenade bullet is spent, "reload-greande" tells whether any are left, a grenade of the
// pool leaves the model's place along the weapon's forward axis with the attachment's
// throwerSettings.impulse, and "throw-grenade" fires; the launcher's reload clip (RealGrenadeReload)
// clears "reload-greande". Each scene reset builds a pool of GRENADE_POOL_SIZE copies of the
// attachment's first thrower bullet's bulletPrefab in the scene; a launcher whose template is missing
// or carries no M4Grenade is logged as a content error naming the definition and the field, and then
// throws nothing.
//
// The sights (tertiary fire, offered while the scope or the holographic sight is fitted) switch the
// scope, except while shooting: the scope-in clip (ScopeIn) sets both cameras' fields of view from the
// scope's sight settings, or the holographic sight's when the scope is not fitted, and shows the scope
// mask; the scope-out clip (ScopeOut) hides it and gives the scene camera the scene's field of view and
// the weapon camera its own. Taking a sight off, and every RecallAttachments, put both fields of view
// back without touching the mask; RecallAttachments also folds the iron sights (the default parts of
// kind Sight) down while the scope is fitted.
//
// Recoil: recoil x (1 - fall / 100), the fall being the scope attachment's sight recoilFall while
// scoped (whichever sight is in use) plus the laser's recoilFall while the laser is fitted.
class M4 final : public AutoGunRelodable
{
public:
    static constexpr int GRENADE_POOL_SIZE = 2;
    // The iron sights' local rotation, in degrees about x, while the scope is fitted.
    static constexpr float FOLDED_SIGHT_ANGLE = -90.0f;

    M4();
    ~M4() override;

    void Initialize() override;
    void InitializeAttachments() override;
    void Lower() override;
    bool IsLaser() const override;
    bool IsLaserOn() const override { return IsLaser(); }
    void RecallAttachments() override;
    // Ignored while a grenade is launched or the launcher reloads; else the automatic gun's press.
    void Shoot() override;
    void SecondaryShoot() override;
    void ReleaseSecondaryShoot() override {}
    bool IsSecondaryShootEnable() const override;
    void TertiaryShoot() override;
    void ReleaseTertiaryShoot() override {}
    bool IsTertiaryShootEnable() const override;
    bool IsSuppressed() const override;
    // The reloadable automatic gun's reset, then the grenade pool; then one frame.
    engine::Routine ResetWeapon(SceneSettings* scene) override;

    // The saved Grenade bullets.
    int GrenadeCount() const;
    void SwitchScope();
    void ScopeIn();
    void ScopeOut();
    void RealGrenadeReload();
    void CalculateRecoil();
    void OnDisableScope();

    void OnEnableGrenadeLauncher();
    void OnDisableGrenadeLauncher();
    void OnEnableSuppressor() {}
    void OnDisableSuppressor() {}
    void OnEnableExtendedMag();
    void OnDisableExtendedMag();

    bool IsScopeActive() const { return m_scopeActive; }
    float InitialWeaponFieldOfView() const { return m_initialWeaponFieldOfView; }
    Pool<M4Grenade>* Grenades() const { return m_grenades.get(); }

private:
    Animations::M4Animator* Driver() const;
    // The sight in use: the scope's when it is fitted, else the holographic sight's; null for none.
    const SightSettings* ActiveSight() const;
    // The scene camera back to the scene's field of view, the weapon camera to its own.
    void RestoreFieldsOfView();
    void BuildGrenades(SceneSettings* scene);
    void FoldIronSights();

    std::unique_ptr<Pool<M4Grenade>> m_grenades;
    engine::Ref<M4Grenade> m_grenadePrefab;
    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
    bool m_scopeActive = false;
    float m_initialWeaponFieldOfView = 0.0f;
};

} // namespace Vexmoor::Weapons
