/*
 * Turns a bomb's first contact into one explosion and then hides the bomb without destroying it.
 * OnCreate caches the collider and renderer, which OnActivate switches on and the contact switches
 * off, so the same object can be used again. The m_armed flag ties the two together: activation
 * sets it and the first contact clears it.
 */
#include "game/world/DropBomb.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "game/core/AudioManager.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

DropBomb::DropBomb() = default;
DropBomb::~DropBomb() = default;

void DropBomb::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_radius", m_radius);
    engine::Field(visitor, "m_damage", m_damage);
    engine::Field(visitor, "m_force", m_force);
    engine::Field(visitor, "m_particle", m_particle);
    engine::Field(visitor, "m_explosionAudio", m_explosionAudio);
}

void DropBomb::OnCreate()
{
    Script::OnCreate();
    m_collider = GetComponent<engine::Collider>();
    m_renderer = GetComponent<engine::Renderer>();
}

void DropBomb::OnStart()
{
    Script::OnStart();
    if (ParticleSettings* particle = m_particle.get()) ParticleManager::Load(particle);
}

void DropBomb::OnActivate()
{
    Script::OnActivate();
    if (engine::Collider* collider = m_collider.get()) collider->SetEnabled(true);
    if (engine::Renderer* renderer = m_renderer.get()) renderer->SetEnabled(true);
    m_armed = true;
}

void DropBomb::OnContactEnter(const engine::Collision& /*collision*/)
{
    if (!m_armed) return;
    // Disarming comes first, so further contacts in the same activation cannot queue a second
    // explosion.
    m_armed = false;
    const engine::Vector3 position = transform()->position();
    // This only queues the blast; the damage is dealt later from the manager's frame callback,
    // while the particle and the sound start right away.
    ExplosionManager::Explosion(static_cast<float>(m_damage.RandomInt()),
                                static_cast<float>(m_force.RandomInt()), m_radius, position, this, {});
    if (ParticleSettings* particle = m_particle.get())
        ParticleManager::Spawn(particle, position, engine::Quaternion::identity());
    if (AudioManager* audio = AudioManager::Instance(); audio != nullptr && !m_explosionAudio.empty())
        audio->Play(m_explosionAudio, transform());
    // Only the components are switched off, which is why OnActivate has to switch them back on.
    if (engine::Renderer* renderer = m_renderer.get()) renderer->SetEnabled(false);
    if (engine::Collider* collider = m_collider.get()) collider->SetEnabled(false);
}

} // namespace Vexmoor
