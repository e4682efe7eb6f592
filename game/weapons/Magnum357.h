#pragma once

#include <memory>

#include "game/weapons/IPhysicWeapon.h"
#include "game/weapons/SemiAutoGunRelodable.h"

namespace Vexmoor::Weapons {

class IRaycaster;
class WeaponRaycastDamage;
struct SightSettings;

// The .357 revolver: a reloadable semi-automatic gun with a dual-wield form that the double-gun
// attachment switches on (the driver's raise replayed first; the magazine doubles and the gate's wait
// time becomes the attachment's) and a scope on the secondary fire. Its attachment tests read the
// saved state only (no black list). Both forms share one damage packet (ragdoll only on the spine or
// the hips); the double form's ray is turned to alternating sides, and its shots alternate hands, left
// first.
//
// Scope: the secondary fire flips the scope (not while a reload runs) through the driver's scope-in
// and scope-out animations, whose clip events call ScopeIn and ScopeOut. Scoped, the cameras take the
// scope's fields of view, the HUD shows its mask, the recoil falls by its recoilFall, and in the double
// form both guns shoot through the single form's straight ray. Removing the scope, a recall of the
// attachments and a lower end the scope: the unscoped fields of view of the form in use and the
// double form's own ray come back.
class Magnum357 final : public SemiAutoGunRelodable, public IPhysicWeapon
{
public:
    ~Magnum357() override;

    void Initialize() override;
    void InitializeAttachments() override;
    void Lower() override;
    void BeginRealShoot() override;
    void RecallAttachments() override;
    // Both while the scope is enabled.
    bool IsSecondaryShootEnable() const override;
    bool IsTertiaryShootEnable() const override;
    // The scope switched, when it is enabled.
    void SecondaryShoot() override;
    void ReleaseSecondaryShoot() override {}
    bool IsDouble() const override;

    void OnEnableDoubleGun();
    void OnDisableDoubleGun();
    // The scope removed: the unscoped fields of view on the current form's cameras, not scoped.
    void OnDisableScope();
    // Ignored while a reload runs; otherwise the scope flips and the recoil follows.
    void SwitchScope();
    // The scope-in clip's event: the scoped view.
    void ScopeIn();
    // The scope-out clip's event: the scoped view left.
    void ScopeOut();
    // recoil x (1 - fall / 100), the fall being the scope's recoilFall while scoped, else 0.
    void CalculateRecoil();

    bool IsScopeActive() const { return m_scopeActive; }
    float SingleInitialWeaponFieldOfView() const { return m_singleInitialWeaponFieldOfView; }
    float DoubleInitialWeaponFieldOfView() const { return m_doubleInitialWeaponFieldOfView; }

private:
    bool IsScopeEnabled() const;
    bool IsDoubleFormInUse() const;
    const SightSettings* Scope() const;
    // The double form shoots through its own angled ray again.
    void RestoreDoubleRaycaster();

    float m_singleInitialWeaponFieldOfView = 0.0f;
    float m_doubleInitialWeaponFieldOfView = 0.0f;
    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
    std::shared_ptr<IRaycaster> m_doubleRaycasterStrategy;
    bool m_scopeActive = false;
};

} // namespace Vexmoor::Weapons
