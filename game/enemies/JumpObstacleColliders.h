#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace Vexmoor {

// The solid colliders of the jump obstacle a zombie is crossing, whose contacts with its motor physics
// ignores meanwhile. The zombie takes the contacts back when it leaves the obstacle's trigger and when it
// is deactivated: an ignored pair outlives a deactivation.
class JumpObstacleColliders
{
public:
    JumpObstacleColliders();

    // Refills the list with every collider of the trigger's object and its children.
    void Collect(engine::Collider& trigger);
    // Makes physics ignore (or take again) the contacts between `own` and each collider held that is not a
    // trigger; nothing without `own`.
    void Ignore(engine::Collider* own, bool ignore) const;
    // Takes the contacts back and empties the list.
    void Release(engine::Collider* own);
    int Count() const { return static_cast<int>(m_colliders.size()); }

private:
    std::vector<engine::Ref<engine::Collider>> m_colliders;
    // The look-up's buffer, kept so that refilling every physics step does not allocate.
    std::vector<engine::Collider*> m_found;
};

} // namespace Vexmoor
