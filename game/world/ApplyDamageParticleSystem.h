#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Sits on a damaging particle stream and turns the stream's collisions with the player into hit damage
// of the values its owner sets before the stream plays (the fat zombie's spray: its damage, no push,
// itself as the aggressor). Only those values are declared here, as the enemies set them: the damage on
// contact comes with the world, and until then the stream hurts nobody.
class ApplyDamageParticleSystem final : public Script
{
public:
    ApplyDamageParticleSystem();
    ~ApplyDamageParticleSystem() override;

    float Damage() const { return m_damage; }
    void SetDamage(float damage) { m_damage = damage; }
    float Force() const { return m_force; }
    void SetForce(float force) { m_force = force; }
    Script* Aggressor() const { return m_aggressor.get(); }
    void SetAggressor(Script* aggressor) { m_aggressor = aggressor; }

private:
    float m_damage = 0.0f;
    float m_force = 0.0f;
    engine::Ref<Script> m_aggressor;
};

} // namespace Vexmoor
