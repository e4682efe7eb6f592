#pragma once

#include <memory>

#include "game/core/Timer.h"
#include "game/weapons/IPhysicWeapon.h"
#include "game/weapons/SemiAutoGunRelodable.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;
struct SightSettings;

namespace Animations {
class AWMAnimator;
}

// The bolt-action sniper rifle: a reloadable semi-automatic gun (ragdoll only on the hips or the
// spine) with a scope of one or two zoom levels (the AWMScope attachment's sight) on the secondary fire.
//
// The scope button is ignored while a reload plays, during a scope transition and while the fire timer
// runs. Unscoped, it scopes in through the driver's scope-in animation, whose clip event calls ScopeIn
// (level 0: the first fields of view and sensitivity, and the scope mask). Scoped at level 0 it goes to
// level 1 (the sight's secondary fields of view and sensitivity, the "Zoom" sound) when the sight has a
// second level, and otherwise leaves the scope; scoped at level 1 it leaves the scope (the scope-out
// animation, whose clip event calls ScopeOut). Scoped, the recoil falls by the sight's recoilFall.
//
// A scoped shot plays no shot animation: it starts the fire timer (FIRE_TIME), which blocks shots and
// scope presses; when it runs out the driver plays the bolt-and-shot animation and the scoped view is
// left, while the driver stays scoped, so its scope-in event brings the view back after the bolt. A
// reload, a rise and a lower end the scope.
class AWM final : public SemiAutoGunRelodable, public IPhysicWeapon
{
public:
    static constexpr float FIRE_TIME = 0.3f;
    static constexpr const char* ZOOM_TYPE = "20-AWM";
    static constexpr const char* ZOOM_SOUND = "Zoom";

    AWM();
    ~AWM() override;

    // Throws engine::ContentException naming the definition and "fields.attachments" when it lists no
    // AWMScope attachment.
    void Initialize() override;
    void Lower() override;
    void Rise() override;
    void SecondaryShoot() override;
    bool IsSecondaryShootEnable() const override { return true; }
    void OnReload() override;
    void OnShot() override;
    bool IsShotEnabled() const override;
    void OnFrame() override;

    // The scope-in clip's event (and the change to level 1).
    void ScopeIn();
    // The scope-out clip's event, and the fire timer's end.
    void ScopeOut();
    // recoil x (1 - fall / 100), the fall being the sight's recoilFall while scoped, else 0.
    void CalculateRecoil();
    // The target of the shot clip's last event; nothing to do.
    void ShooCompleted() {}

    bool IsScopeActive() const { return m_scopeActive; }
    int ScopeIndex() const { return m_scopeIndex; }
    const Timer& FireTimer() const { return m_fireTimer; }
    float InitialWeaponFieldOfView() const { return m_initialWeaponFieldOfView; }

private:
    const SightSettings* Sight() const;
    Animations::AWMAnimator* Animator() const;
    // The bolt: the driver's shot animation and the scoped view left.
    void OnFireTimerElapsed();
    // Scoped or not; the driver's scope animation follows.
    void SetScope(bool active);

    bool m_scopeActive = false;
    Timer m_fireTimer;
    int m_scopeIndex = 0;
    float m_initialWeaponFieldOfView = 0.0f;
    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
};

} // namespace Vexmoor::Weapons
