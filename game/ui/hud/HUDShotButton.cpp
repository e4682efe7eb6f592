/*
 * Turns touches on the action buttons and the look area into calls on the player. Each callback
 * makes one call, and the phase of the touch travels in boolean flags: the first marks a press,
 * the second a release, the third a touch that may turn the view. The buttons remember nothing
 * between callbacks, so following a touch from press to release is left to the receiver.
 */
#include "game/ui/hud/HUDShotButton.h"

namespace Vexmoor::UI::Hud {

using Player::PlayerHandler;

void HUDShotButton::VisitFields(engine::FieldVisitor& visitor)
{
    InputTouchArea::VisitFields(visitor);
    engine::Field(visitor, "m_type", m_type);
    engine::Field(visitor, "m_control", m_control);
    engine::Field(visitor, "m_moveEnabled", m_moveEnabled);
}

engine::Vector2 HUDShotButton::OnPress(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    // The turning flag is false on a press even for a primary button, although the delta is still
    // passed along.
    if (PlayerHandler* player = PlayerHandler::Instance())
        player->TouchShoot(m_type, m_control, true, false, false, delta);
    return screenPoint;
}

engine::Vector2 HUDShotButton::OnMove(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    // Both phase flags are false, which marks a held touch. The call is made for the other shot
    // kinds too; for them IsMove() is false, so only the flag tells the player not to turn.
    if (PlayerHandler* player = PlayerHandler::Instance())
        player->TouchShoot(m_type, m_control, false, false, IsMove(), delta);
    return screenPoint;
}

engine::Vector2 HUDShotButton::OnRelease(int /*finger*/, engine::Vector2 screenPoint,
                                         engine::Vector2 /*delta*/)
{
    // The turning flag still follows IsMove() here, so it is the zero delta that keeps the view
    // still on release.
    if (PlayerHandler* player = PlayerHandler::Instance())
        player->TouchShoot(m_type, m_control, false, true, IsMove(), engine::Vector2::zero());
    return screenPoint;
}

engine::Vector2 HUDThrowGrenadeButton::OnPress(int /*finger*/, engine::Vector2 screenPoint,
                                               engine::Vector2 delta)
{
    if (PlayerHandler* player = PlayerHandler::Instance())
        player->TouchThrowGrenade(true, false, false, delta);
    return screenPoint;
}

engine::Vector2 HUDThrowGrenadeButton::OnMove(int /*finger*/, engine::Vector2 screenPoint,
                                              engine::Vector2 delta)
{
    // The turning flag is a constant true: unlike a fire button, this one has no setting or kind
    // that switches turning off.
    if (PlayerHandler* player = PlayerHandler::Instance())
        player->TouchThrowGrenade(false, false, true, delta);
    return screenPoint;
}

engine::Vector2 HUDThrowGrenadeButton::OnRelease(int /*finger*/, engine::Vector2 screenPoint,
                                                 engine::Vector2 delta)
{
    // The real delta is passed on release, where HUDShotButton sends zero, so the last bit of
    // finger movement still reaches the player.
    if (PlayerHandler* player = PlayerHandler::Instance())
        player->TouchThrowGrenade(false, true, true, delta);
    return screenPoint;
}

engine::Vector2 HUDThrowC4Button::OnPress(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    // Same flag order as the grenade calls: press is (true, false, false), move (false, false,
    // true) and release (false, true, true). Keep the two buttons in step when changing either.
    if (PlayerHandler* player = PlayerHandler::Instance()) player->TouchThrowC4(true, false, false, delta);
    return screenPoint;
}

engine::Vector2 HUDThrowC4Button::OnMove(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    if (PlayerHandler* player = PlayerHandler::Instance()) player->TouchThrowC4(false, false, true, delta);
    return screenPoint;
}

engine::Vector2 HUDThrowC4Button::OnRelease(int /*finger*/, engine::Vector2 screenPoint,
                                            engine::Vector2 delta)
{
    if (PlayerHandler* player = PlayerHandler::Instance()) player->TouchThrowC4(false, true, true, delta);
    return screenPoint;
}

namespace {
// Shared by all three look callbacks, since the look area treats the phases alike and needs no
// flags. The 1.0f is the same for each phase, so none of them is weighted differently.
engine::Vector2 Look(engine::Vector2 screenPoint, engine::Vector2 delta)
{
    if (PlayerHandler* player = PlayerHandler::Instance()) player->TouchLook(delta, 1.0f);
    return screenPoint;
}
} // namespace

engine::Vector2 HUDLookButton::OnPress(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    return Look(screenPoint, delta);
}

engine::Vector2 HUDLookButton::OnMove(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    return Look(screenPoint, delta);
}

engine::Vector2 HUDLookButton::OnRelease(int /*finger*/, engine::Vector2 screenPoint, engine::Vector2 delta)
{
    return Look(screenPoint, delta);
}

} // namespace Vexmoor::UI::Hud
