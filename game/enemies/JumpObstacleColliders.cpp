/*
 * Holds one obstacle's colliders from Collect to Release, so that the pairs Ignore switched off
 * can be switched back on.
 */
#include "game/enemies/JumpObstacleColliders.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace Vexmoor {

namespace {
constexpr std::size_t CAPACITY = 20;
} // namespace

JumpObstacleColliders::JumpObstacleColliders()
{
    m_colliders.reserve(CAPACITY);
    m_found.reserve(CAPACITY);
}

void JumpObstacleColliders::Collect(engine::Collider& trigger)
{
    // Refilling restores no contacts, so pairs ignored for a different obstacle must be released
    // before this call forgets them.
    m_colliders.clear();
    trigger.gameObject()->GetComponentsInChildren<engine::Collider>(true, m_found);
    for (engine::Collider* collider : m_found)
        m_colliders.emplace_back(collider);
}

void JumpObstacleColliders::Ignore(engine::Collider* own, bool ignore) const
{
    if (own == nullptr) return;
    // Triggers are skipped here and not in Collect, so Count includes them.
    for (const engine::Ref<engine::Collider>& ref : m_colliders)
        if (engine::Collider* collider = ref.get(); collider != nullptr && !collider->isTrigger())
            engine::Physics::IgnoreCollision(*own, *collider, ignore);
}

void JumpObstacleColliders::Release(engine::Collider* own)
{
    // Must precede the clear, because Ignore walks the list.
    Ignore(own, false);
    m_colliders.clear();
}

} // namespace Vexmoor
