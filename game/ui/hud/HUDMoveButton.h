#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Transform.h"
#include "game/player/InputTouchArea.h"

namespace Vexmoor::UI::Hud {

// The virtual move stick. Its zone is the circle of m_maxTouchRadius around the rest centre
// (m_startPosition, read on creation). A press inside the zone starts the stick there with no amount;
// a press outside starts it on the zone's rim towards the finger, already pushed. While held, the
// amount is the finger's offset from the start point, its length limited to m_magnitude, divided by
// m_magnitude (each component -1..1, the length at most 1), sent to the player's TouchMove; the
// release sends (0, 0). The press answers the start point (the stick feedback centres itself there),
// moves and releases the touch point. Screen pixels throughout.
class HUDMoveButton final : public InputTouchArea
{
public:
    static constexpr float DEFAULT_MAGNITUDE = 150.0f;
    static constexpr float DEFAULT_MAX_TOUCH_RADIUS = 100.0f;

    engine::Vector2 startPoint() const { return m_startPoint; }
    engine::Vector2 centerPoint() const { return m_centerPoint; }
    engine::Vector2 ammount() const { return m_ammount; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    engine::Vector2 OnPress(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnRelease(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnMove(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;

private:
    engine::Vector2 AmmountAt(engine::Vector2 screenPoint) const;
    void SendAmmount() const;

    float m_magnitude = DEFAULT_MAGNITUDE;
    engine::Ref<engine::Transform> m_startPosition;
    float m_maxTouchRadius = DEFAULT_MAX_TOUCH_RADIUS;
    engine::Vector2 m_startPoint = engine::Vector2::zero();
    engine::Vector2 m_centerPoint = engine::Vector2::zero();
    engine::Vector2 m_ammount = engine::Vector2::zero();
};

} // namespace Vexmoor::UI::Hud
