/*
 * Pairs an image's enabled state with a fade controller's alpha and builds the damage, death and
 * scene-change screens on it. The derived classes act through StartFade or Still; the controller's
 * completion event comes back to the virtual OnFadeComplete, which settles whether the image stays
 * on. The base class subscribes in OnCreate and unsubscribes in OnDestroyed.
 */
#include "game/ui/hud/HUDFadeImages.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

namespace Vexmoor::UI::Hud {

// ---- HUDFadeImageController ------------------------------------------------------------------------

void HUDFadeImageController::OnCreate()
{
    Script::OnCreate();
    // Kept apart from m_fadeController so that OnDestroyed unsubscribes from the same controller
    // even if that field has changed since.
    m_subscribed = m_fadeController;
    if (HUDFadeController* fade = m_subscribed.get())
        fade->OnComplete().Add(this, &HUDFadeImageController::OnFadeComplete);
}

void HUDFadeImageController::OnDestroyed()
{
    if (HUDFadeController* fade = m_subscribed.get())
        fade->OnComplete().Remove(this, &HUDFadeImageController::OnFadeComplete);
    m_subscribed = nullptr;
    Script::OnDestroyed();
}

void HUDFadeImageController::ShowImage(bool shown)
{
    if (engine::Image* shownImage = m_image.get()) shownImage->SetEnabled(shown);
}

void HUDFadeImageController::OnFadeComplete(float alpha)
{
    ShowImage(alpha > engine::Mathf::Epsilon);
}

void HUDFadeImageController::StartFade(float start, float end, float waitTime)
{
    // An earlier fade or Clear may have left the image disabled, so it is enabled before the new
    // fade.
    ShowImage(true);
    if (HUDFadeController* fade = m_fadeController.get()) fade->SetFade(start, end, waitTime);
}

void HUDFadeImageController::Still(bool shown, float alpha)
{
    ShowImage(shown);
    if (HUDFadeController* fade = m_fadeController.get()) fade->Stop(alpha);
}

void HUDFadeImageController::Clear()
{
    Still(false, 0.0f);
}

void HUDFadeImageController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_image", m_image);
    engine::Field(visitor, "m_fadeController", m_fadeController);
}

// ---- HUDDamageController --------------------------------------------------------------------------

void HUDDamageController::ApplyDamage()
{
    // Also keeps the index below valid: with no sprites the upper limit would be -1.
    if (m_sprites.empty()) return;
    const float now = engine::Time::time();
    // With three sprites and m_duration 4, hits at 10, 12, 13, 15 and 25 s show sprites 0, 1, 2, 2
    // and 0.
    if (m_time < 0.0f || now - m_time > m_duration) m_index = 0;
    if (engine::Image* splash = image())
        splash->SetSprite(m_sprites[static_cast<std::size_t>(m_index)].get());
    m_time = now;
    // From here m_index names the sprite for the next hit, not the one just shown.
    m_index = std::min(m_index + 1, static_cast<int>(m_sprites.size()) - 1);
    // m_duration is the wait before the fade here; the length of the fade itself is the
    // controller's.
    StartFade(1.0f, 0.0f, m_duration);
}

void HUDDamageController::VisitFields(engine::FieldVisitor& visitor)
{
    HUDFadeImageController::VisitFields(visitor);
    engine::Field(visitor, "m_duration", m_duration);
    engine::Field(visitor, "m_sprites", m_sprites);
}

// ---- HUDDeadController ----------------------------------------------------------------------------

void HUDDeadController::StartDead()
{
    StartFade(0.0f, 1.0f, 0.0f);
}

void HUDDeadController::OnFadeComplete(float alpha)
{
    // The base settles the image first, so OnDead's listeners find its shown state already
    // decided.
    HUDFadeImageController::OnFadeComplete(alpha);
    m_onDead.Invoke();
}

// ---- HUDSceneChangeController ---------------------------------------------------------------------

float HUDSceneChangeController::EnterScene()
{
    StartFade(1.0f, 0.0f, 0.0f);
    const HUDFadeController* fade = fadeController();
    // Without a controller no fade runs, so the answer is 0.
    return fade != nullptr ? fade->Duration() : 0.0f;
}

float HUDSceneChangeController::ExitScene()
{
    StartFade(0.0f, 1.0f, 0.0f);
    const HUDFadeController* fade = fadeController();
    return fade != nullptr ? fade->Duration() : 0.0f;
}

void HUDSceneChangeController::ChangeToWaitScene()
{
    Still(true, 1.0f);
}

} // namespace Vexmoor::UI::Hud
