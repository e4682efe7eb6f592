#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "game/core/FPhysics.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

// The explosions of every source (grenades, rockets, C4, the turret, exploding zombies, barrels, cars):
// a source queues its explosion and returns; while the game is playing the manager resolves at most one
// queued explosion per frame, oldest first, so that a chain of explosions spreads over frames. Queued
// explosions wait while the game is paused or in a menu, and the queue survives scene changes (the manager
// sits on the persistent game-manager object).
//
// Resolving one: every non-trigger collider in the sphere of its radius on EXPLOSION_RAYCAST, in the order
// the overlap answers them, whose object carries an IAttackable whose exact class is not in the
// explosion's ignore list, receives an ExplosionDamage through ApplyDamage. An object reached through
// several colliders (a character's hit volumes) receives one damage per collider: the receivers decide
// what that means. Receivers may queue further explosions and run queries of their own.
//
// Main thread only.
class ExplosionManager final : public Singleton<ExplosionManager>
{
public:
    // The queue's first capacity; it grows as needed.
    static constexpr std::size_t EXPLOSION_DATA_SIZE = 32;
    // The most classes one explosion may ignore.
    static constexpr std::size_t MAX_IGNORED_TYPES = 8;

    // One queued explosion.
    struct ExplosionInfo
    {
        float damage = 0.0f;
        float force = 0.0f;
        float radius = 0.0f;
        engine::Vector3 position;
        engine::Ref<Script> aggressor;
        std::array<std::optional<std::type_index>, MAX_IGNORED_TYPES> blackList{};
        std::size_t blackListCount = 0;
    };

    ExplosionManager();
    ~ExplosionManager() override;

    // Queues an explosion with the manager (nothing without one) and returns at once. The aggressor is the
    // source itself and becomes the damage's aggressor. `ignoreTypes` lists the exact classes whose
    // attackables it skips (an empty list skips none); more than MAX_IGNORED_TYPES throws
    // engine::ArgumentException.
    static void Explosion(float damage, float force, float radius, const engine::Vector3& position,
                          Script* aggressor, std::span<const std::type_index> ignoreTypes);
    static void Explosion(float damage, float force, float radius, const engine::Vector3& position,
                          Script* aggressor, std::initializer_list<std::type_index> ignoreTypes);

    // Explosions waiting to be resolved.
    int QueuedCount() const { return static_cast<int>(m_count); }

    // Resolves the oldest queued explosion while the game is playing.
    void OnFrame() override;

private:
    void Enqueue(ExplosionInfo&& info);
    void Resolve(const ExplosionInfo& info);

    // A ring over m_explosionData: m_count entries from m_head on, wrapping.
    std::vector<ExplosionInfo> m_explosionData;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    // The colliders of the explosion being resolved, copied out of the shared overlap buffer, which the
    // receivers' own queries may overwrite.
    std::array<engine::Ref<engine::Collider>, FPhysics::COLLIDER_BUFFER_SIZE> m_found;
};

} // namespace Vexmoor
