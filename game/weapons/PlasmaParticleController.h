#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
class GameObject;
} // namespace engine

namespace Vexmoor::Weapons {

// A damaging particle effect: every collision event of its particle system (on its own object) with an
// object that carries an IAttackable deals that attackable a ParticleDamage of the stored damage, force
// and tilt, with the stored aggressor; several particles of one report deal one damage each. The values
// are those the authored effect carries (or SetPlasmaData's). An effect whose aggressor was given and is
// gone deals nothing; a target destroyed by one of the damages takes no more.
class PlasmaParticleController : public Script
{
public:
    // The collision events one report reads without growing the list.
    static constexpr std::size_t COLLISION_EVENTS_CAPACITY = 20;

    PlasmaParticleController();
    ~PlasmaParticleController() override;

    void SetPlasmaData(Script* aggressor, float damage, float force, float forceRotationOffset);

    float Damage() const { return m_damage; }
    float PushForce() const { return m_force; }
    float ForceRotationOffset() const { return m_forceRotationOffset; }
    Script* Aggressor() const { return m_aggressor.get(); }

    void OnParticleCollision(engine::GameObject& other) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Takes the particle system of its own object.
    void OnCreate() override;

private:
    engine::Ref<engine::ParticleSystem> m_particleSystem;
    std::vector<engine::ParticleCollisionEvent> m_collisionEvents;
    engine::Ref<Script> m_aggressor;
    float m_damage = 0.0f;
    float m_forceRotationOffset = 0.0f;
    float m_force = 0.0f;
};

} // namespace Vexmoor::Weapons
