/*
 * Turns the player's press and release into a grenade throw, for a hand grenade and a practice
 * one. The calls here only set the animator's "Throw" parameter; the body leaves the hand later,
 * when StartThrow passes the stored start time to m_hand. m_isThorwing bars a second throw until
 * EndThrow or Rise clears it. The hand grenade stamps m_powerTime on activation, the practice
 * grenade on the press.
 */
#include "game/weapons/Grenade.h"

#include "engine/runtime/Time.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/GrenadeAnimator.h"

namespace Vexmoor::Weapons {

namespace {
// Null when the controller is absent or of another type, so callers test the result.
Animations::GrenadeAnimator* Driver(const Weapon& weapon)
{
    return dynamic_cast<Animations::GrenadeAnimator*>(weapon.AnimatorController());
}
} // namespace

// ---- Hand grenade -------------------------------------------------------------------------------

void Grenade::Initialize()
{
    Throwable::Initialize();
    m_hand.Initialize(*this);
}

void Grenade::OnActivate()
{
    Throwable::OnActivate();
    m_powerTime = engine::Time::time();
}

void Grenade::ReleaseShoot()
{
    if (m_isThorwing) return;
    m_isThorwing = true;
    if (Animations::GrenadeAnimator* driver = Driver(*this)) driver->Throw(true);
}

void Grenade::Rise()
{
    Throwable::Rise();
    m_isThorwing = false;
    // The animator keeps its parameters while the weapon is put away: the last throw's "Throw" would
    // throw the next grenade as soon as it is taken.
    if (Animations::GrenadeAnimator* driver = Driver(*this)) driver->Throw(false);
}

void Grenade::StartThrow()
{
    m_hand.Throw(*this, m_powerTime);
}

void Grenade::EndThrow()
{
    m_isThorwing = false;
    m_hand.ShowHeld();
}

engine::Routine Grenade::ResetWeapon(SceneSettings* scene)
{
    return m_hand.Reset(*this, scene);
}

// ---- Practice grenade ---------------------------------------------------------------------------

void GrenadePractice::Initialize()
{
    Throwable::Initialize();
    m_hand.Initialize(*this);
}

void GrenadePractice::Shoot()
{
    if (m_isThorwing) return;
    m_isThorwing = true;
    if (Animations::GrenadeAnimator* driver = Driver(*this)) driver->Throw(true);
    // Stamped after the guard, so pressing again during a throw does not restart the power count.
    m_powerTime = engine::Time::time();
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->StartPowerTimer(weaponSettings->throwableWeaponSettings.maxPowerTime);
}

void GrenadePractice::ReleaseShoot()
{
    // A release without a press is ignored. The flag stays set here, because the throw itself is
    // still to come.
    if (!m_isThorwing) return;
    if (Animations::GrenadeAnimator* driver = Driver(*this)) driver->Throw(false);
}

void GrenadePractice::Rise()
{
    Throwable::Rise();
    // A throw cut short by putting the weapon away never reaches EndThrow, so the flag is cleared
    // here too.
    m_isThorwing = false;
    m_hand.ShowHeld();
}

void GrenadePractice::StartThrow()
{
    m_hand.Throw(*this, m_powerTime);
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->StopPowerTimer();
    weaponSettings->AddShot(false);
}

void GrenadePractice::EndThrow()
{
    m_isThorwing = false;
    m_hand.ShowHeld();
}

engine::Routine GrenadePractice::ResetWeapon(SceneSettings* scene)
{
    return m_hand.Reset(*this, scene);
}

} // namespace Vexmoor::Weapons
