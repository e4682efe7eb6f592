#pragma once

#include "engine/core/Ref.h"
#include "game/weapons/MeleeWeapon.h"
#include "game/weapons/WeaponPendingShotController.h"

namespace Vexmoor::Weapons {

// A melee weapon that swings once per press behind an attack gate (WeaponPendingShotController, added at
// initialisation with meleeSettings.attackWaitTime): a press with the gate open closes it and swings; a
// press while it is closed queues one swing, which the gate's reopening starts; a press while a swing is
// queued is dropped. Raising the weapon opens the gate at once.
class SemiAutoMeeleWeapon : public MeleeWeapon
{
public:
    void Initialize() override;
    void Shoot() override;
    void Rise() override;

    // The gate is open.
    virtual bool IsShotEnabled() const;
    // No swing is queued.
    virtual bool IsPendingShotEnabled() const;

    void DisableShot();
    void ForceEnabledShoot();
    WeaponPendingShotController* PendingShot() const { return m_pendigShot.get(); }

protected:
    SemiAutoMeeleWeapon() = default;

    engine::Ref<WeaponPendingShotController> m_pendigShot;
};

} // namespace Vexmoor::Weapons
