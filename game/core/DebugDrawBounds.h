#pragma once

#include "engine/math/Color.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// Draws the bounds of its object's mesh in the editor's scene view; a build without an editor draws
// nothing and only carries the colour.
class DebugDrawBounds final : public Script
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    DebugDrawBounds();
    ~DebugDrawBounds() override;

    const engine::Color& color() const { return m_color; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Color m_color = engine::Color::red();
};

} // namespace Vexmoor
