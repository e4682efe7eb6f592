/*
 * Touch callbacks are reduced here to two hooks, Press and Release, with the finger number
 * dropped. Direction buttons add a second step that replaces the touch data with the button's side
 * as a float. The concrete buttons do nothing on press and call the player on release, so one tap
 * gives one action.
 */
#include "game/ui/hud/HUDPlayerButton.h"

#include "game/player/PlayerHandler.h"

namespace Vexmoor::UI::Hud {

using Player::PlayerHandler;

engine::Vector2 HUDPlayerButton::OnPress(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    return Press(screenPoint, delta);
}

engine::Vector2 HUDPlayerButton::OnRelease(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    return Release(screenPoint, delta);
}

engine::Vector2 HUDPlayerButton::OnMove(int /*finger*/, engine::Vector2 screenPoint,
                                        engine::Vector2 /*delta*/)
{
    return screenPoint;
}

void HUDDirectionButton::VisitFields(engine::FieldVisitor& visitor)
{
    HUDPlayerButton::VisitFields(visitor);
    engine::Field(visitor, "m_direction", m_direction);
}

engine::Vector2 HUDDirectionButton::Press(engine::Vector2 screenPoint, engine::Vector2 /*delta*/)
{
    // The single float argument selects the one-parameter overload that the concrete button
    // implements, so this does not call itself. Left arrives there as -1.0f and Right as 1.0f.
    Press(static_cast<float>(m_direction));
    return screenPoint;
}

engine::Vector2 HUDDirectionButton::Release(engine::Vector2 screenPoint, engine::Vector2 /*delta*/)
{
    Release(static_cast<float>(m_direction));
    return screenPoint;
}

// The empty body is required: the base declares this hook pure virtual, and the class could not be
// instantiated without it.
void HUDFlipButton::Press(float /*direction*/) {}

void HUDFlipButton::Release(float direction)
{
    // With no player instance the tap is dropped, not kept for later.
    if (PlayerHandler* player = PlayerHandler::Instance()) player->TouchFlip(direction);
}

void HUDChangeWeaponButton::Press(float /*direction*/) {}

void HUDChangeWeaponButton::Release(float direction)
{
    if (PlayerHandler* player = PlayerHandler::Instance()) player->TouchChangeWeapon(direction);
}

engine::Vector2 HUDPauseButton::Press(engine::Vector2 screenPoint, engine::Vector2 /*delta*/)
{
    return screenPoint;
}

engine::Vector2 HUDPauseButton::Release(engine::Vector2 screenPoint, engine::Vector2 /*delta*/)
{
    if (PlayerHandler* player = PlayerHandler::Instance()) player->TouchPause();
    return screenPoint;
}

engine::Vector2 HUDReloadButton::Press(engine::Vector2 screenPoint, engine::Vector2 /*delta*/)
{
    return screenPoint;
}

engine::Vector2 HUDReloadButton::Release(engine::Vector2 screenPoint, engine::Vector2 /*delta*/)
{
    if (PlayerHandler* player = PlayerHandler::Instance()) player->TouchReload();
    return screenPoint;
}

} // namespace Vexmoor::UI::Hud
