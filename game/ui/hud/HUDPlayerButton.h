#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector2.h"
#include "game/player/InputTouchArea.h"

namespace Vexmoor::UI::Hud {

// A HUD button that acts on its press and release and ignores moves (a move answers the touch point).
// The buttons hold no game state: each forwards to the player's touch operations, which check the
// player's control mask and ignore the call when the control is off.
class HUDPlayerButton : public InputTouchArea
{
protected:
    virtual engine::Vector2 Press(engine::Vector2 screenPoint, engine::Vector2 delta) = 0;
    virtual engine::Vector2 Release(engine::Vector2 screenPoint, engine::Vector2 delta) = 0;

    engine::Vector2 OnPress(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnRelease(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 OnMove(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) override;
};

// A button with a side (left -1, right 1); press and release answer the touch point.
class HUDDirectionButton : public HUDPlayerButton
{
public:
    enum class Direction : std::int32_t
    {
        Left = -1,
        Right = 1,
    };

    Direction direction() const { return m_direction; }
    void SetDirection(Direction direction) { m_direction = direction; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    virtual void Press(float direction) = 0;
    virtual void Release(float direction) = 0;

    engine::Vector2 Press(engine::Vector2 screenPoint, engine::Vector2 delta) final;
    engine::Vector2 Release(engine::Vector2 screenPoint, engine::Vector2 delta) final;

private:
    Direction m_direction = Direction::Right;
};

// Leans the view to its side on release.
class HUDFlipButton final : public HUDDirectionButton
{
protected:
    void Press(float direction) override;
    void Release(float direction) override;
};

// Steps to the next (right) or previous (left) weapon on release.
class HUDChangeWeaponButton final : public HUDDirectionButton
{
protected:
    void Press(float direction) override;
    void Release(float direction) override;
};

// Opens the pause menu on release.
class HUDPauseButton final : public HUDPlayerButton
{
protected:
    engine::Vector2 Press(engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 Release(engine::Vector2 screenPoint, engine::Vector2 delta) override;
};

// Reloads the held weapon on release.
class HUDReloadButton final : public HUDPlayerButton
{
protected:
    engine::Vector2 Press(engine::Vector2 screenPoint, engine::Vector2 delta) override;
    engine::Vector2 Release(engine::Vector2 screenPoint, engine::Vector2 delta) override;
};

} // namespace Vexmoor::UI::Hud

template <> struct engine::EnumNames<Vexmoor::UI::Hud::HUDDirectionButton::Direction>
{
    static constexpr EnumEntry entries[] = {{"Left", -1}, {"Right", 1}};
};
