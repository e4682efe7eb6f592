/*
 * Shows a sprite for a limited time: SetIcon enables the image and starts the timer, OnFrame
 * advances the timer, and the timer's callback hides the image when the time is up.
 */
#include "game/ui/hud/HudPickIcon.h"

#include "engine/runtime/Time.h"
#include "game/level/Game.h"

namespace Vexmoor::UI::Hud {

HudPickIcon::HudPickIcon() : m_timer(DEFAULT_DURATION, false, [this]() { Hide(); }) {}

void HudPickIcon::OnCreate()
{
    Script::OnCreate();
    m_icon = GetComponent<engine::Image>();
    Hide();
}

void HudPickIcon::Hide()
{
    if (engine::Image* image = m_icon.get()) image->SetEnabled(false);
}

bool HudPickIcon::IsShown() const
{
    const engine::Image* image = m_icon.get();
    return image != nullptr && image->enabled();
}

void HudPickIcon::SetIcon(engine::Sprite* icon, float duration)
{
    if (duration == 0.0f || icon == nullptr) return;
    if (engine::Image* image = m_icon.get()) {
        image->SetSprite(icon);
        image->SetNativeSize();
        image->SetEnabled(true);
    }
    m_timer.Start(duration);
}

void HudPickIcon::OnFrame()
{
    // Unscaled time ignores the time scale, so this check is what holds the countdown while the
    // game is not playing.
    if (Game::IsPlaying()) m_timer.Update(engine::Time::unscaledDeltaTime());
}

} // namespace Vexmoor::UI::Hud
