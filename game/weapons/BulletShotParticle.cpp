/*
 * Drives the particle system on its own object and tells callers whether this instance suits the
 * weapon's present form. OnCreate finds the system; Initialize binds the weapon, the object and
 * the two flags that IsExecutable later checks.
 */
#include "game/weapons/BulletShotParticle.h"

#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

void BulletShotParticle::OnCreate()
{
    Script::OnCreate();
    m_particleSystem = GetComponent<engine::ParticleSystem>();
}

void BulletShotParticle::Initialize(Weapon* weapon, bool isDoubleWeapon, bool isSuppressedWeapon)
{
    m_object = gameObject();
    m_weapon = weapon;
    m_isDoubleWeapon = isDoubleWeapon;
    m_isSuppressedWeapon = isSuppressedWeapon;
}

void BulletShotParticle::Emit()
{
    if (m_particleSystem) m_particleSystem->Emit(1);
}

void BulletShotParticle::Play()
{
    if (m_particleSystem) m_particleSystem->Play();
}

void BulletShotParticle::Stop()
{
    if (m_particleSystem) m_particleSystem->Stop();
}

// Both flags must be equal to the weapon's, so an instance made as single and suppressed is
// refused once the weapon turns double.
bool BulletShotParticle::IsExecutable() const
{
    const Weapon* weapon = m_weapon.get();
    const engine::GameObject* object = m_object.get();
    return weapon != nullptr && object != nullptr && object->activeInHierarchy() &&
           m_isDoubleWeapon == weapon->IsDouble() && m_isSuppressedWeapon == weapon->IsSuppressed();
}

} // namespace Vexmoor::Weapons
