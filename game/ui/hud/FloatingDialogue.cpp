/*
 * Times and places a single bubble. SetText fills the label, stores the references and starts two
 * coroutines, one for the hiding and one for the reveal; OnFrame then feeds the stored references
 * to SetPosition. Visibility rests on three separate switches: the object's active state for free
 * or in use, the group's alpha for the first frame, and the canvas's enabled flag for the side of
 * the player.
 */
#include "game/ui/hud/FloatingDialogue.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"

namespace Vexmoor {

void FloatingDialogue::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_canvas", m_canvas);
    engine::Field(visitor, "m_dialogue", m_dialogue);
    engine::Field(visitor, "m_canvasGroup", m_canvasGroup);
}

void FloatingDialogue::SetText(engine::RectTransform* canvas, engine::Camera* camera,
                               engine::Transform* target, LanguageKey* text, float duration,
                               engine::Transform* playerTransform, engine::TextAlignment alignment)
{
    if (engine::Text* label = m_dialogue.get()) {
        label->SetAlignment(alignment);
        // A key without a text gives an empty label rather than leaving the previous line.
        label->SetText(LanguageManager::GetText(text).value_or(std::string_view()));
        label->ForceMeshUpdate();
    }
    m_parentCanvas = canvas;
    m_camera = camera;
    m_target = target;
    m_playerTransform = playerTransform;
    // A timer left from an earlier line would deactivate the object while the new line is still
    // due.
    if (m_hideRoutine) StopRoutine(m_hideRoutine);
    if (m_revealRoutine) StopRoutine(m_revealRoutine);
    m_hideRoutine = StartRoutine(HideAfter(duration));
    m_revealRoutine = StartRoutine(Reveal());
}

void FloatingDialogue::SetCamera(engine::Camera* camera)
{
    m_camera = camera;
}

engine::Routine FloatingDialogue::HideAfter(float duration)
{
    co_await engine::WaitForSecondsRealtime(duration);
    gameObject()->SetActive(false);
}

engine::Routine FloatingDialogue::Reveal()
{
    if (engine::CanvasGroup* group = m_canvasGroup.get()) group->SetAlpha(0.0f);
    co_await engine::WaitForEndOfFrame();
    if (engine::CanvasGroup* group = m_canvasGroup.get()) group->SetAlpha(1.0f);
}

void FloatingDialogue::OnFrame()
{
    if (const engine::Transform* target = m_target.get())
        SetPosition(m_parentCanvas.get(), m_camera.get(), target->position());
}

void FloatingDialogue::SetPosition(engine::RectTransform* canvas, engine::Camera* camera,
                                   const engine::Vector3& worldPosition)
{
    if (const engine::Transform* player = m_playerTransform.get()) {
        const engine::Vector3 towards = (worldPosition - player->position()).normalized();
        // A dot product of 0 or more means within 90 degrees of the player's facing, so a target
        // exactly to the side still counts as in front.
        const bool inFront = engine::Vector3::Dot(player->forward(), towards) >= 0.0f;
        if (engine::Canvas* own = m_canvas.get()) own->SetEnabled(inFront);
    }
    // Tested after the canvas switch, so visibility stays current even when nothing can be
    // projected.
    if (canvas == nullptr || camera == nullptr) return;
    const engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    const engine::Vector2 size = canvas->rect().size();
    // Moves the origin from the rectangle's corner to its centre: on a 1920 by 1080 canvas the
    // viewport point (0.75, 0.5) gives 1440 - 960 = 480 and 540 - 540 = 0.
    transform()->SetLocalPosition(
        engine::Vector3(viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f, 0.0f));
}

} // namespace Vexmoor
