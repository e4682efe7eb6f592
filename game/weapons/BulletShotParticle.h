#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Script.h"
#include "game/weapons/IWeaponFX.h"

namespace Vexmoor::Weapons {

class Weapon;

// A muzzle-flash instance, made by the gun core once per muzzle point and ammunition kind, beside a
// particle system on the same object. Executable while its object is active in the scene and both its
// double and suppressed flags match the weapon's current form.
class BulletShotParticle : public Script, public IWeaponFX
{
public:
    void Initialize(Weapon* weapon, bool isDoubleWeapon, bool isSuppressedWeapon) override;
    // One particle.
    void Emit() override;
    // The system plays (continuous fire).
    void Play() override;
    // The system stops emitting; particles in flight live on.
    void Stop() override;
    bool IsExecutable() const override;

    engine::ParticleSystem* particleSystem() const { return m_particleSystem.get(); }
    bool IsDoubleWeapon() const { return m_isDoubleWeapon; }
    bool IsSuppressedWeapon() const { return m_isSuppressedWeapon; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::ParticleSystem> m_particleSystem;
    engine::Ref<Weapon> m_weapon;
    engine::Ref<engine::GameObject> m_object;
    bool m_isDoubleWeapon = false;
    bool m_isSuppressedWeapon = false;
};

} // namespace Vexmoor::Weapons
