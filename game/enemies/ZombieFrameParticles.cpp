/*
 * Filters repeated particle requests by the settings' instance id, held in a list until Clear
 * empties it.
 */
#include "game/enemies/ZombieFrameParticles.h"

#include <algorithm>

#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

namespace {
// Distinct effects one zombie spawns in a frame, at the most without growing.
constexpr std::size_t CAPACITY = 8;
} // namespace

ZombieFrameParticles::ZombieFrameParticles()
{
    // Clearing a vector keeps its capacity, so this storage is reused from frame to frame.
    m_spawned.reserve(CAPACITY);
}

void ZombieFrameParticles::Spawn(ParticleSettings* settings, const engine::Vector3& position,
                                 const engine::Quaternion& rotation, engine::Transform* parent)
{
    if (settings == nullptr) return;
    const std::int32_t id = settings->GetInstanceID();
    // Position and parent play no part in the match: a second request with the same settings is
    // dropped even at another place.
    if (std::find(m_spawned.begin(), m_spawned.end(), id) != m_spawned.end()) return;
    m_spawned.push_back(id);
    if (parent != nullptr)
        ParticleManager::Spawn(settings, parent, position, rotation, ParticleManager::Space::World);
    else
        ParticleManager::Spawn(settings, position, rotation);
}

} // namespace Vexmoor
