/*
 * Puts a melee swing behind the gate m_pendigShot. Shoot handles the press and is also the gate's
 * OnShoot handler, so a queued swing passes the same check when the gate reopens.
 */
#include "game/weapons/SemiAutoMeeleWeapon.h"

#include "engine/scene/GameObject.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons {

void SemiAutoMeeleWeapon::Initialize()
{
    MeleeWeapon::Initialize();
    m_pendigShot = gameObject()->AddComponent<WeaponPendingShotController>();
    m_pendigShot->SetWaitTime(weaponSettings->meleeSettings.attackWaitTime);
    m_pendigShot->OnShoot.Add(this, &SemiAutoMeeleWeapon::Shoot);
    m_pendigShot->Intialize();
}

bool SemiAutoMeeleWeapon::IsShotEnabled() const
{
    return m_pendigShot && m_pendigShot->IsShotEnable();
}

bool SemiAutoMeeleWeapon::IsPendingShotEnabled() const
{
    return m_pendigShot && !m_pendigShot->IsPendingShot();
}

void SemiAutoMeeleWeapon::Shoot()
{
    if (IsShotEnabled()) {
        // The gate closes before the swing starts, so a Shoot call arriving during the swing is
        // queued or dropped instead of starting a second one.
        DisableShot();
        MeleeWeapon::Shoot();
    } else if (IsPendingShotEnabled()) {
        m_pendigShot->EnablePendingShoot();
    }
}

void SemiAutoMeeleWeapon::Rise()
{
    MeleeWeapon::Rise();
    // Without this, a weapon put away just after a swing could still be waiting when raised again.
    ForceEnabledShoot();
}

void SemiAutoMeeleWeapon::DisableShot()
{
    if (WeaponPendingShotController* gate = m_pendigShot.get()) gate->DisableShot();
}

void SemiAutoMeeleWeapon::ForceEnabledShoot()
{
    if (WeaponPendingShotController* gate = m_pendigShot.get()) gate->ForceEnabledShoot();
}

} // namespace Vexmoor::Weapons
