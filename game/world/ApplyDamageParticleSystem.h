#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Turns the collisions of a damaging particle stream (the fat zombie's spray) with the player into hit
// damage: each particle collision with an object tagged "Player" hands HitDamage(Damage, Force, that
// object's collider, Aggressor, no ragdoll) to the object's IAttackable. Collisions with anything else do
// nothing. The owner of the stream sets the three values before it plays.
class ApplyDamageParticleSystem final : public Script
{
public:
    float Damage() const { return m_damage; }
    void SetDamage(float damage) { m_damage = damage; }
    float Force() const { return m_force; }
    void SetForce(float force) { m_force = force; }
    Script* Aggressor() const { return m_aggressor.get(); }
    void SetAggressor(Script* aggressor) { m_aggressor = aggressor; }

    void OnParticleCollision(engine::GameObject& other) override;

private:
    float m_damage = 0.0f;
    float m_force = 0.0f;
    engine::Ref<Script> m_aggressor;
};

} // namespace Vexmoor
