#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

class ParticleSettings;

// The particle effects one zombie spawned in the current frame: a shotgun blast or an explosion that
// reaches several of its hit volumes shows each effect once. The owner clears it every late frame.
class ZombieFrameParticles
{
public:
    ZombieFrameParticles();

    // Spawns the effect through the particle manager unless this owner spawned it already this frame:
    // with a parent, under it in world space; without, at the place. Nothing without settings.
    void Spawn(ParticleSettings* settings, const engine::Vector3& position,
               const engine::Quaternion& rotation, engine::Transform* parent);
    void Clear() { m_spawned.clear(); }

private:
    // Instance ids of the settings spawned this frame.
    std::vector<std::int32_t> m_spawned;
};

} // namespace Vexmoor
