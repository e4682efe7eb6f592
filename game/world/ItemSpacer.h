#pragma once

#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// The spacing of a resting pickup (every Item carries one): while it is enabled and its object active,
// the item spacer manager keeps its pickup out of the others' radii on the horizontal plane. The pickup
// switches it off while it hops and when it is taken.
class ItemSpacer final : public Script
{
public:
    static constexpr float DEFAULT_RADIUS = 0.5f;

    ItemSpacer();
    ~ItemSpacer() override;

    float GetRadius() const { return m_radius; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Registers with the manager (ItemSpacerManager::Add), and withdraws (Remove).
    void OnActivate() override;
    void OnDeactivate() override;

private:
    float m_radius = DEFAULT_RADIUS;
};

} // namespace Vexmoor
