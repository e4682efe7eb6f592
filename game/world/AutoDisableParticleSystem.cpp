/*
 * Ties a particle system's playback to its object's visibility callbacks through the reference
 * cached at creation; without a particle system both callbacks do nothing.
 */
#include "game/world/AutoDisableParticleSystem.h"

namespace Vexmoor {

void AutoDisableParticleSystem::OnCreate()
{
    Script::OnCreate();
    m_particleSystem = GetComponent<engine::ParticleSystem>();
}

void AutoDisableParticleSystem::OnBecameVisible()
{
    if (engine::ParticleSystem* system = m_particleSystem.get()) system->Play();
}

void AutoDisableParticleSystem::OnBecameInvisible()
{
    if (engine::ParticleSystem* system = m_particleSystem.get()) system->Stop();
}

} // namespace Vexmoor
