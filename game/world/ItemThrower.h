#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/MinMax.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// What drops pickups carries (dying zombies, supply crates): each Drop throws one random item of the level's
// drop table from the start point (the thrower's own transform when none is set) onto the navigation mesh
// beside the thrower, at a distance drawn from m_radius (1.7 to 2 m by default).
class ItemThrower : public Script
{
public:
    ItemThrower();
    ~ItemThrower() override;

    // Drops one item (nothing when no landing point or no item is found).
    virtual void Drop();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Transform> m_startPosition;
    MinMax m_radius{1.7f, 2.0f};
};

} // namespace Vexmoor
