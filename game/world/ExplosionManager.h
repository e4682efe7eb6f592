#pragma once

#include <span>
#include <typeindex>

#include "engine/math/Vector3.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

// The queue of area damage. Only the request that the world's props make is declared here, with a
// neutral body (nothing is queued); the queue, its damage and its pushes come with the explosions.
class ExplosionManager : public Singleton<ExplosionManager>
{
public:
    // One queued explosion, as asked.
    struct Request
    {
        float damage = 0.0f;
        float force = 0.0f;
        float radius = 0.0f;
        engine::Vector3 position;
        Script* aggressor = nullptr;
    };

    // Queues an explosion on the current manager (nothing without one): every attackable in the radius
    // whose exact class is not among `ignoreTypes` takes the damage and a push.
    static void Explosion(float damage, float force, float radius, const engine::Vector3& position,
                          Script* aggressor, std::span<const std::type_index> ignoreTypes = {})
    {
        if (ExplosionManager* manager = Instance())
            manager->Queue(Request{damage, force, radius, position, aggressor}, ignoreTypes);
    }

protected:
    virtual void Queue(const Request& /*request*/, std::span<const std::type_index> /*ignoreTypes*/) {}
};

} // namespace Vexmoor
