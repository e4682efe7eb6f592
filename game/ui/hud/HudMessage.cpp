/*
 * Shows a short text that fades out and then switches its own game object off. Activation resets
 * the time and the opacity, Show sets the text, duration and fade speed, and OnFrame counts down.
 * The object must therefore be active before Show is called, or activation would wipe the
 * remaining time.
 */
#include "game/ui/hud/HudMessage.h"

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/ui/hud/HudGraphics.h"

namespace Vexmoor::UI::Hud {

void HudMessage::OnCreate()
{
    Script::OnCreate();
    m_text = GetComponent<engine::Text>();
}

void HudMessage::OnActivate()
{
    Script::OnActivate();
    // Each life starts afresh: opaque, not fading until shown.
    m_remaining = 0.0f;
    SetAlpha(1.0f);
}

// A missing text component reads as fully transparent.
float HudMessage::Alpha() const
{
    const engine::Text* text = m_text.get();
    return text != nullptr ? text->color().a : 0.0f;
}

void HudMessage::SetAlpha(float alpha)
{
    Hud::SetAlpha(m_text.get(), alpha);
}

void HudMessage::SetText(std::string_view text)
{
    if (engine::Text* label = m_text.get()) label->SetText(text);
}

void HudMessage::Show(std::string_view text, float duration, float speed)
{
    SetText(text);
    m_remaining = duration;
    m_speed = speed;
    // A message that has no time at all goes at once.
    if (!IsShowing()) gameObject()->SetActive(false);
}

void HudMessage::OnFrame()
{
    if (!IsShowing()) return;
    const float deltaTime = engine::Time::deltaTime();
    m_remaining -= deltaTime;
    // Fading and lifetime are independent: speed is alpha lost per second. With duration 2 and
    // speed 0.5, alpha is 0.5 after one second and 0 as the time runs out; a higher speed leaves
    // the text invisible before the object goes.
    SetAlpha(Alpha() - m_speed * deltaTime);
    if (!IsShowing()) gameObject()->SetActive(false);
}

} // namespace Vexmoor::UI::Hud
