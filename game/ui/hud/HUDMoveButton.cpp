/*
 * Turns a finger's position into a direction and strength for the player. OnPress fixes the start
 * point, and OnMove measures the finger against it through AmmountAt. Press, move and release each
 * store the amount and then pass it on through SendAmmount.
 */
#include "game/ui/hud/HUDMoveButton.h"

#include "game/player/PlayerHandler.h"

namespace Vexmoor::UI::Hud {

void HUDMoveButton::VisitFields(engine::FieldVisitor& visitor)
{
    InputTouchArea::VisitFields(visitor);
    engine::Field(visitor, "m_magnitude", m_magnitude);
    engine::Field(visitor, "m_startPosition", m_startPosition);
    engine::Field(visitor, "m_maxTouchRadius", m_maxTouchRadius);
}

void HUDMoveButton::OnCreate()
{
    InputTouchArea::OnCreate();
    if (const engine::Transform* start = m_startPosition.get()) {
        const engine::Vector3 position = start->position();
        // Read once, so moving the transform later does not move the zone; without a transform the
        // centre stays (0, 0).
        m_centerPoint = engine::Vector2(position.x, position.y);
    }
}

engine::Vector2 HUDMoveButton::AmmountAt(engine::Vector2 screenPoint) const
{
    if (m_magnitude <= 0.0f) return engine::Vector2::zero();
    // With magnitude 150, an offset of (75, 0) gives (0.5, 0), and (300, 0) is cut to (150, 0) and
    // gives (1, 0).
    return engine::Vector2::ClampMagnitude(screenPoint - m_startPoint, m_magnitude) / m_magnitude;
}

void HUDMoveButton::SendAmmount() const
{
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->TouchMove(m_ammount);
}

engine::Vector2 HUDMoveButton::OnPress(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 /*delta*/)
{
    const engine::Vector2 offset = screenPoint - m_centerPoint;
    if (offset.magnitude() <= m_maxTouchRadius) {
        m_startPoint = screenPoint;
        m_ammount = engine::Vector2::zero();
    } else {
        // The start point must be set before AmmountAt reads it. With centre (200, 200) and radius
        // 100, a press at (350, 200) starts at (300, 200), and the remaining 50 pixels give 50 /
        // 150, about 0.33.
        m_startPoint = m_centerPoint + offset.normalized() * m_maxTouchRadius;
        m_ammount = AmmountAt(screenPoint);
    }
    SendAmmount();
    return m_startPoint;
}

engine::Vector2 HUDMoveButton::OnMove(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 /*delta*/)
{
    m_ammount = AmmountAt(screenPoint);
    SendAmmount();
    return screenPoint;
}

engine::Vector2 HUDMoveButton::OnRelease(int /*finger*/, engine::Vector2 screenPoint,
                                         engine::Vector2 /*delta*/)
{
    m_startPoint = engine::Vector2::zero();
    m_ammount = engine::Vector2::zero();
    SendAmmount();
    return screenPoint;
}

} // namespace Vexmoor::UI::Hud
