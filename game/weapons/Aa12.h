#pragma once

#include <memory>

#include "game/weapons/AutoGunRelodable.h"
#include "game/weapons/IPhysicWeapon.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;

// The automatic shotgun: the reloadable automatic gun firing a spread of pellets (one barrel, no
// recoil spread; ragdoll only on the spine or the hips). Every real shot plays the single-shot sound
// and one flash of its own; it has no first-shot sound, fire loop or tail. A shot counts as successful
// only when no impact came back. The extended magazine sets the capacity (taking it off cuts a fuller
// magazine to the default); the suppressor makes it suppressed.
class Aa12 final : public AutoGunRelodable, public IPhysicWeapon, public IPelletsWeapon
{
public:
    void Initialize() override;
    void InitializeAttachments() override;
    bool IsSuppressed() const override;
    void StartAudioGunLoop() override {}
    void EndAudioGunLoop() override {}
    void PlaySingleShotAudio() override {}

    void OnEnableExtendedMag();
    void OnDisableExtendedMag();
    void OnEnableSuppressor() {}
    void OnDisableSuppressor() {}

private:
    void OnRealShot();

    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
};

} // namespace Vexmoor::Weapons
