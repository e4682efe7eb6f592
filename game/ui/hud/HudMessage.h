#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// One pick-up message of the HUD (a rich text on the same object, which may hold inline sprites). The
// HUD keeps a pool of them under its message rectangle. Activating the object sets alpha 1.
class HudMessage final : public Script
{
public:
    // Remaining times below this count as run out.
    static constexpr float END_TIME = 0.000001f;

    float Alpha() const;
    void SetAlpha(float alpha);
    void SetText(std::string_view text);
    // Shows the text: each frame, while more than END_TIME of the `duration` (scaled seconds) is
    // left, the remaining time loses the frame's scaled time and the alpha `speed` x that time; once
    // it has run out the message deactivates (back to the pool).
    void Show(std::string_view text, float duration, float speed);
    // Keeps the message as it is: its fading stops.
    void Stop() { m_remaining = 0.0f; }
    bool IsShowing() const { return m_remaining > END_TIME; }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Text> m_text;
    float m_remaining = 0.0f;
    float m_speed = 0.0f;
};

} // namespace Vexmoor::UI::Hud
