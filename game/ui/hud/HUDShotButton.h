#pragma once

#include "engine/math/Vector2.h"
#include "game/player/InputTouchArea.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor::UI::Hud {

// A fire button: press, move and release go to the player's TouchShoot with the button's shot kind
// and control bit. Dragging on the primary button turns the view too (m_moveEnabled); a release never
// turns it (zero delta). Every call answers the touch point.
class HUDShotButton final : public InputTouchArea
{
public:
    using ShootType = Player::PlayerHandler::ShootType;

    // Moves turn the view: a primary button with m_moveEnabled.
    bool IsMove() const { return m_type == ShootType::Primary && m_moveEnabled; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    engine::Vector2 OnPress(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnRelease(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnMove(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;

private:
    ShootType m_type = ShootType::Primary;
    PlayerControls m_control = PlayerControls::PrimaryShot;
    bool m_moveEnabled = true;
};

// The grenade button: press starts the throw, release lets it go, and moves turn the view meanwhile.
class HUDThrowGrenadeButton final : public InputTouchArea
{
protected:
    engine::Vector2 OnPress(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnRelease(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnMove(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
};

// The C4 button, as the grenade's.
class HUDThrowC4Button final : public InputTouchArea
{
protected:
    engine::Vector2 OnPress(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnRelease(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnMove(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
};

// The look area: every press, move and release turns the view by the touch's delta.
class HUDLookButton final : public InputTouchArea
{
protected:
    engine::Vector2 OnPress(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnRelease(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnMove(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
};

} // namespace Vexmoor::UI::Hud
