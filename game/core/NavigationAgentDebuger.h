#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "game/core/FColorUtility.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// Draws the state of its object's navigation agent in the editor's scene view; a build without an
// editor draws nothing and only carries the drawing settings.
class NavigationAgentDebuger final : public engine::Behaviour
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    NavigationAgentDebuger();
    ~NavigationAgentDebuger() override;

    float destinationRadius() const { return m_destinationRadius; }
    const engine::Color& destinationColor() const { return m_destinationColor; }
    float nextPositionRadius() const { return m_nextPositionRadius; }
    const engine::Color& nextPositionColor() const { return m_nextPositionColor; }
    float pathWidth() const { return m_pathWidth; }
    const engine::Color& pathColor() const { return m_pathColor; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    float m_destinationRadius = 0.3f;
    engine::Color m_destinationColor = FColorUtility::DARK_MAGENTA;
    float m_nextPositionRadius = 0.3f;
    engine::Color m_nextPositionColor = FColorUtility::ORANGE;
    float m_pathWidth = 2.0f;
    engine::Color m_pathColor = FColorUtility::FIREBRICK;
};

} // namespace Vexmoor
