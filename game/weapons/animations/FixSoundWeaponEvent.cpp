#include "game/weapons/animations/FixSoundWeaponEvent.h"

#include "game/core/AudioManager.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/IWeaponFX.h"
#include "game/weapons/Rambow.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/SemiAutoGun.h"
#include "game/weapons/Shotgun.h"
#include "game/weapons/TurretWeapon.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons::Animations {

namespace {

// The parent weapon when it is exactly of the class, else null.
template <class T> T* Exactly(Weapon* weapon)
{
    return weapon != nullptr && typeid(*weapon) == typeid(T) ? static_cast<T*>(weapon) : nullptr;
}

} // namespace

void FixSoundWeaponEvent::OnCreate()
{
    Script::OnCreate();
    m_parentWeapon = GetComponentInParent<Weapon>(true);
}

Weapon* FixSoundWeaponEvent::ParentWeapon() const
{
    return dynamic_cast<Weapon*>(m_parentWeapon.get());
}

void FixSoundWeaponEvent::PlayWeaponSound(engine::Object* audioObject)
{
    if (Weapon* weapon = ParentWeapon()) weapon->PlayWeaponSound(audioObject);
}

void FixSoundWeaponEvent::PlayWeaponInstance(engine::Object* audioObject)
{
    if (Weapon* weapon = ParentWeapon()) weapon->PlayWeaponInstance(audioObject);
}

void FixSoundWeaponEvent::StopWeaponInstance()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->StopWeaponInstance();
}

void FixSoundWeaponEvent::PlayShotSound()
{
    if (auto* gun = dynamic_cast<SemiAutoGun*>(ParentWeapon())) gun->PlayShotSound();
}

void FixSoundWeaponEvent::ThrowShell()
{
    if (auto* thrower = dynamic_cast<IShellThrower*>(ParentWeapon())) thrower->ThrowShell();
}

void FixSoundWeaponEvent::OnMeleeWeaponHit() {}

void FixSoundWeaponEvent::RealReloadMagazine()
{
    if (auto* weapon = dynamic_cast<IRelodableWeapon*>(ParentWeapon())) weapon->RealReloadMagazine();
}

void FixSoundWeaponEvent::ScopeIn() {}

void FixSoundWeaponEvent::ScopeOut() {}

void FixSoundWeaponEvent::ShooCompleted() {}

void FixSoundWeaponEvent::RealGrenadeReload() {}

void FixSoundWeaponEvent::ShotgunEnabledShoot()
{
    Weapon* weapon = ParentWeapon();
    if (weapon != nullptr && typeid(*weapon) == typeid(Shotgun))
        static_cast<Shotgun*>(weapon)->ShotgunEnabledShoot();
}

void FixSoundWeaponEvent::ThrowGrenade() {}

void FixSoundWeaponEvent::ThrowKnife() {}

void FixSoundWeaponEvent::SetReadyToThrow() {}

void FixSoundWeaponEvent::SetReadyToDetonate() {}

void FixSoundWeaponEvent::ExecuteRealThrow() {}

void FixSoundWeaponEvent::ReloadBomb() {}

void FixSoundWeaponEvent::Detonate() {}

void FixSoundWeaponEvent::RocketEnable()
{
    if (auto* launcher = dynamic_cast<RocketLauncher*>(ParentWeapon())) launcher->RocketEnable();
}

void FixSoundWeaponEvent::CheckRocketLauncherAmmo()
{
    if (auto* launcher = dynamic_cast<RocketLauncher*>(ParentWeapon())) launcher->CheckAmmo();
}

void FixSoundWeaponEvent::RecallArrow()
{
    if (Rambow* bow = Exactly<Rambow>(ParentWeapon())) bow->RecallArrow();
}

void FixSoundWeaponEvent::RealThrowArrow()
{
    if (Rambow* bow = Exactly<Rambow>(ParentWeapon())) bow->RealThrowArrow();
}

void FixSoundWeaponEvent::OnAssembleTurret()
{
    if (TurretWeapon* kit = Exactly<TurretWeapon>(ParentWeapon())) kit->OnAssembleTurret();
}

} // namespace Vexmoor::Weapons::Animations
