/*
 * Ejects shells through the particle system on its own object. OnCreate caches that system and the
 * object, Initialize supplies the weapon and the form, and IsExecutable answers false until both
 * have run.
 */
#include "game/weapons/BulletShellParticle.h"

#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

void BulletShellParticle::OnCreate()
{
    Script::OnCreate();
    m_particle = GetComponent<engine::ParticleSystem>();
    m_object = gameObject();
}

void BulletShellParticle::Initialize(Weapon* weapon, bool isDoubleWeapon, bool /*isSuppressedWeapon*/)
{
    m_weapon = weapon;
    m_isDoubleWeapon = isDoubleWeapon;
}

void BulletShellParticle::Emit()
{
    if (m_particle) m_particle->Emit(1);
}

void BulletShellParticle::Play()
{
    Emit();
}

void BulletShellParticle::Stop()
{
    if (m_particle) m_particle->Clear();
}

bool BulletShellParticle::IsExecutable() const
{
    const Weapon* weapon = m_weapon.get();
    const engine::GameObject* object = m_object.get();
    // Compared with the weapon's current form on each call, so switching between single and double
    // changes which instances qualify.
    return weapon != nullptr && object != nullptr && object->activeInHierarchy() &&
           m_isDoubleWeapon == weapon->IsDouble();
}

} // namespace Vexmoor::Weapons
