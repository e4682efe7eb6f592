#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentType.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// Draws the bounds of its object's mesh in the editor's scene view; a build without an editor draws
// nothing and only carries the colour. Its object has a renderer (one is added with it when missing).
class DebugDrawBounds final : public Script
{
public:
    using RequiredComponents = engine::Requires<engine::Renderer>;
    static constexpr bool DISALLOW_MULTIPLE = true;

    DebugDrawBounds();
    ~DebugDrawBounds() override;

    const engine::Color& color() const { return m_color; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Color m_color = engine::Color::red();
};

} // namespace Vexmoor
