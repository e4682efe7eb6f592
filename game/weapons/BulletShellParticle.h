#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Script.h"
#include "game/weapons/IWeaponFX.h"

namespace Vexmoor::Weapons {

class Weapon;

// A shell-ejection instance, made by the gun core once per shell point and ammunition kind, beside a
// particle system on the same object. Executable while its object is active in the scene and its
// double flag matches the weapon's current form (suppression does not matter for shells).
class BulletShellParticle : public Script, public IWeaponFX
{
public:
    void Initialize(Weapon* weapon, bool isDoubleWeapon, bool isSuppressedWeapon) override;
    // One shell.
    void Emit() override;
    void Play() override;
    // Removes every shell in flight.
    void Stop() override;
    bool IsExecutable() const override;

    engine::ParticleSystem* particleSystem() const { return m_particle.get(); }
    bool IsDoubleWeapon() const { return m_isDoubleWeapon; }

protected:
    void OnCreate() override;

private:
    engine::Ref<Weapon> m_weapon;
    bool m_isDoubleWeapon = false;
    engine::Ref<engine::ParticleSystem> m_particle;
    engine::Ref<engine::GameObject> m_object;
};

} // namespace Vexmoor::Weapons
