#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/AutoMeeleWeapon.h"

namespace Vexmoor::Weapons {

// The chainsaw: cuts for as long as fire is held, its blows anchored at the model's first part named like
// ":saw_joint", and burns fuel, which is its saved Default ammunition.
//
// Raising it reads the fuel from the saved count and starts its loop sound ("event:/Sounds/Weapons/" + the
// definition's name + "/Shoot", parameter "Loop" 0 idle and 1 while cutting); lowering stops the loop. From
// the first hit event of a cut (whether it hit anything) until fire is released, each frame burns
// fuelConsumptionMinute / 60 per second and the saved count follows the fuel down in whole units. Whenever
// it is held without fuel (also raised empty) it puts itself away and the player takes the next weapon with
// the swap sound; it refuses to cut without fuel and cycling does not stop at it then. A blow that hits
// emits bloodHitParticleCount particles from its blood effect (one of the chainsawSettings'
// bloodHitParticle variants at random, on the attack point). The loop sound pauses while the time scale
// is 0.
class Chainsaw final : public AutoMeeleWeapon
{
public:
    void Initialize() override;
    void Rise() override;
    void Shoot() override;
    void ReleaseShoot() override;
    void Lower() override;
    void OnMeleeWeaponHit() override;
    void AttackCallback(bool damaged) override;
    bool EnableChangeToNext() const override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;

    float Gasoline() const { return m_gasoline; }
    bool IsShooting() const { return m_isShooting; }
    bool IsHit() const { return m_isHit; }
    engine::ParticleSystem* BloodParticle() const { return m_bloodParticle.get(); }

    void OnFrame() override;

private:
    int SavedFuel() const;
    void BurnFuel(float deltaTime);

    bool m_isShooting = false;
    bool m_isHit = false;
    engine::Ref<engine::ParticleSystem> m_bloodParticle;
    float m_gasoline = 0.0f;
};

} // namespace Vexmoor::Weapons
