/*
 * Holds back shot triggers that would clash with scope or reload animations, and starts magazine
 * reloads.
 */
#include "game/weapons/animations/SemiAutoGunAnimator.h"

#include "game/weapons/SemiAutoGunRelodable.h"

namespace Vexmoor::Weapons::Animations {

void SemiAutoGunAnimator::Shoot()
{
    if (IsScopeTransition() || (IsReloading() && IsScope())) return;
    GunAnimator::Shoot();
}

void SemiAutoGunRelodableAnimator::OnCreate()
{
    SemiAutoGunAnimator::OnCreate();
    m_autogun = GetComponentInParent<SemiAutoGunRelodable>(true);
}

void SemiAutoGunRelodableAnimator::Reload()
{
    // The capacity is refreshed on each reload, ahead of the trigger; if no gun was found, the
    // parameter is left alone.
    if (auto* gun = dynamic_cast<SemiAutoGunRelodable*>(m_autogun.get()))
        SetMagazineCapacity(gun->MagazineCapacity());
    if (m_animator) m_animator->SetTrigger(ID_RELOAD);
    if (IsScope()) Scope(false);
}

} // namespace Vexmoor::Weapons::Animations
