/*
 * Turns particle collision reports into damage, one ParticleDamage per event on the struck
 * object's attackable. The aggressor and amounts come from content or SetPlasmaData and are read
 * when the collision is reported, so a change also affects particles already in flight.
 */
#include "game/weapons/PlasmaParticleController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "game/core/IAttackable.h"
#include "game/weapons/ParticleDamage.h"

namespace Vexmoor::Weapons {

PlasmaParticleController::PlasmaParticleController()
{
    m_collisionEvents.reserve(COLLISION_EVENTS_CAPACITY);
}

PlasmaParticleController::~PlasmaParticleController() = default;

void PlasmaParticleController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_aggressor", m_aggressor);
    engine::Field(visitor, "m_damage", m_damage);
    engine::Field(visitor, "m_forceRotationOffset", m_forceRotationOffset);
    engine::Field(visitor, "m_force", m_force);
}

void PlasmaParticleController::OnCreate()
{
    Script::OnCreate();
    m_particleSystem = GetComponent<engine::ParticleSystem>();
}

void PlasmaParticleController::SetPlasmaData(Script* aggressor, float damage, float force,
                                             float forceRotationOffset)
{
    m_aggressor = aggressor;
    m_damage = damage;
    m_force = force;
    m_forceRotationOffset = forceRotationOffset;
}

void PlasmaParticleController::OnParticleCollision(engine::GameObject& other)
{
    const engine::ParticleSystem* particles = m_particleSystem.get();
    if (particles == nullptr || (!m_aggressor.isUnset() && !m_aggressor)) return;
    // Only the count of events matters here; their positions are not read.
    const int count = particles->GetCollisionEvents(other, m_collisionEvents);
    // Held as a Ref so that the loop sees a target destroyed by an earlier damage. With 3 events
    // and a target gone after the second, the third deals nothing, where a raw pointer would
    // dangle.
    engine::Ref<IAttackable> target = other.GetComponent<IAttackable>();
    for (int i = 0; i < count && target; ++i)
        target->ApplyDamage(
            ParticleDamage(m_damage, m_force, m_forceRotationOffset, other, m_aggressor.get()));
}

} // namespace Vexmoor::Weapons
