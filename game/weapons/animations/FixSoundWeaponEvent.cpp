/*
 * Forwards animation events from a weapon model to the weapon cached at creation, and an event
 * that does not suit that weapon ends quietly. Two kinds of test pick the receiver: dynamic_cast
 * accepts derived classes and interfaces, while Exactly compares the dynamic type and rejects
 * subclasses. StopWeaponInstance goes to the audio manager instead.
 */
#include "game/weapons/animations/FixSoundWeaponEvent.h"

#include <typeinfo>

#include "game/core/AudioManager.h"
#include "game/weapons/AWM.h"
#include "game/weapons/Ak47.h"
#include "game/weapons/C4.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/IWeaponFX.h"
#include "game/weapons/Knife.h"
#include "game/weapons/M4.h"
#include "game/weapons/Magnum357.h"
#include "game/weapons/MeleeWeapon.h"
#include "game/weapons/Rambow.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/SemiAutoGun.h"
#include "game/weapons/Shotgun.h"
#include "game/weapons/TurretWeapon.h"
#include "game/weapons/Uzi.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons::Animations {

namespace {

// The weapon when it is exactly of that class (no subclass), else null.
template <class Kind> Kind* Exactly(Weapon* weapon)
{
    // Null is tested first because typeid on a dereferenced null polymorphic pointer throws
    // std::bad_typeid. Once the types are equal, static_cast needs no further check.
    return weapon != nullptr && typeid(*weapon) == typeid(Kind) ? static_cast<Kind*>(weapon) : nullptr;
}

} // namespace

void FixSoundWeaponEvent::OnCreate()
{
    Script::OnCreate();
    // Not repeated later, so a model moved under another weapon keeps forwarding to the first one.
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
    // The weapon is not consulted, so this also works for a model with no weapon above it.
    if (AudioManager* audio = AudioManager::Instance()) audio->StopWeaponInstance();
}

void FixSoundWeaponEvent::PlayShotSound()
{
    Weapon* weapon = ParentWeapon();
    // The two tests are independent; a weapon that is neither semi-automatic nor exactly the Uzi
    // plays nothing here.
    if (auto* gun = dynamic_cast<SemiAutoGun*>(weapon)) gun->PlayShotSound();
    if (Uzi* uzi = Exactly<Uzi>(weapon)) uzi->PlayShotSound();
}

void FixSoundWeaponEvent::ThrowShell()
{
    // The cast goes by the weapon's dynamic type, so a new weapon only has to implement the
    // interface to receive this event.
    if (auto* thrower = dynamic_cast<IShellThrower*>(ParentWeapon())) thrower->ThrowShell();
}

void FixSoundWeaponEvent::OnMeleeWeaponHit()
{
    Weapon* weapon = ParentWeapon();
    if (auto* melee = dynamic_cast<MeleeWeapon*>(weapon)) melee->OnMeleeWeaponHit();
    // Lets the rifle's stab land through the same clip event as the melee weapons.
    if (Ak47* rifle = Exactly<Ak47>(weapon)) rifle->OnMeleeWeaponHit();
}

void FixSoundWeaponEvent::RealReloadMagazine()
{
    if (auto* weapon = dynamic_cast<IRelodableWeapon*>(ParentWeapon())) weapon->RealReloadMagazine();
}

void FixSoundWeaponEvent::ScopeIn()
{
    Weapon* weapon = ParentWeapon();
    // An object has one exact type, so at most one of the three calls runs and their order does
    // not matter.
    if (auto* rifle = Exactly<M4>(weapon)) rifle->ScopeIn();
    if (auto* magnum = Exactly<Magnum357>(weapon)) magnum->ScopeIn();
    if (auto* awm = Exactly<AWM>(weapon)) awm->ScopeIn();
}

void FixSoundWeaponEvent::ScopeOut()
{
    Weapon* weapon = ParentWeapon();
    if (auto* rifle = Exactly<M4>(weapon)) rifle->ScopeOut();
    if (auto* magnum = Exactly<Magnum357>(weapon)) magnum->ScopeOut();
    if (auto* awm = Exactly<AWM>(weapon)) awm->ScopeOut();
}

void FixSoundWeaponEvent::ShooCompleted()
{
    // Clips find this handler by name, so its spelling has to match theirs.
    if (auto* awm = Exactly<AWM>(ParentWeapon())) awm->ShooCompleted();
}

void FixSoundWeaponEvent::RealGrenadeReload()
{
    if (M4* rifle = Exactly<M4>(ParentWeapon())) rifle->RealGrenadeReload();
}

void FixSoundWeaponEvent::ShotgunEnabledShoot()
{
    if (auto* shotgun = Exactly<Shotgun>(ParentWeapon())) shotgun->ShotgunEnabledShoot();
}

void FixSoundWeaponEvent::ThrowGrenade()
{
    // The event's name differs from the weapon method it starts. The practice grenade fails this
    // test and is reached through GrenadeAnimator::StartThrow.
    if (Grenade* grenade = Exactly<Grenade>(ParentWeapon())) grenade->StartThrow();
}

void FixSoundWeaponEvent::ThrowKnife()
{
    if (Knife* knife = Exactly<Knife>(ParentWeapon())) knife->StartThrow();
}

void FixSoundWeaponEvent::SetReadyToThrow()
{
    if (C4* c4 = Exactly<C4>(ParentWeapon())) c4->SetReadyToThrow();
}

void FixSoundWeaponEvent::SetReadyToDetonate()
{
    if (C4* c4 = Exactly<C4>(ParentWeapon())) c4->SetReadyToDetonate();
}

void FixSoundWeaponEvent::ExecuteRealThrow()
{
    // StateDropC4Bomb calls the same C4 method from the throw state, so a clip that also carries
    // this event reaches it by both routes.
    if (C4* c4 = Exactly<C4>(ParentWeapon())) c4->ExecuteRealThrow();
}

void FixSoundWeaponEvent::ReloadBomb()
{
    if (C4* c4 = Exactly<C4>(ParentWeapon())) c4->ReloadBomb();
}

void FixSoundWeaponEvent::Detonate()
{
    if (C4* c4 = Exactly<C4>(ParentWeapon())) c4->Detonate();
}

void FixSoundWeaponEvent::RocketEnable()
{
    // Unlike the exact tests around it, this one also lets classes derived from the launcher
    // respond.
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
    // A class derived from TurretWeapon would need its own test here, since Exactly rejects it.
    if (TurretWeapon* kit = Exactly<TurretWeapon>(ParentWeapon())) kit->OnAssembleTurret();
}

} // namespace Vexmoor::Weapons::Animations
