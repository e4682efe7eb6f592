#pragma once

#include <cstddef>
#include <span>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

class Script;

// The area damage of the loaded level: a source queues its explosion where it happens, and the manager
// resolves the queue later, at most one explosion a frame while the game plays (every attackable
// component on a collider in the radius on EXPLOSION_RAYCAST whose exact class is not ignored takes the
// full damage). Only the queue is declared here, as the enemies feed it: the resolution comes with the
// world, and until then each playing frame takes the oldest explosion off the queue and drops it. Every
// operation acts on the current instance and does nothing without one. Main thread only.
class ExplosionManager final : public Singleton<ExplosionManager>
{
public:
    // Initial room of the queue.
    static constexpr std::size_t EXPLOSION_DATA_SIZE = 32;

    // One queued explosion: its damage, push and radius, its centre, its source (the damage's
    // aggressor) and the classes whose attackable components it skips.
    struct ExplosionInfo
    {
        float damage = 0.0f;
        float force = 0.0f;
        float radius = 0.0f;
        engine::Vector3 position;
        engine::Ref<Script> aggressor;
        std::vector<std::type_index> blackList;
    };

    ExplosionManager();
    ~ExplosionManager() override;

    // Appends an explosion to the queue and returns at once; callers pass an empty list when nothing is
    // to be skipped.
    static void Explosion(float damage, float force, float radius, const engine::Vector3& position,
                          Script* aggressor, std::span<const std::type_index> ignoreTypes);

    // The explosions waiting, oldest first.
    std::span<const ExplosionInfo> Queued() const { return m_explosionData; }

    void OnFrame() override;

private:
    std::vector<ExplosionInfo> m_explosionData;
};

} // namespace Vexmoor
