/*
 * Runs one objective line with its counter, its tick and its entry animation. Initialize resets
 * the parts left over from an earlier objective, chooses counter or tick by the maximum, and
 * starts the Entry routine. Entry hides the line, awaits the animation's start-up and shows the
 * line again. Complete and a further Initialize both stop that routine first, through the handle
 * in m_entry, and then let the animation put the body at rest.
 */
#include "game/ui/hud/HUDObjective.h"

#include <fmt/format.h>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/core/Utility.h"
#include "game/ui/hud/HUDObjectiveAnimation.h"
#include "game/ui/hud/HudGraphics.h"

namespace Vexmoor::UI::Hud {

// ---- HUDObjectiveCounter --------------------------------------------------------------------------

void HUDObjectiveCounter::Initialize(int maxCounter)
{
    m_maxCounter = maxCounter;
    m_count = 0;
    ShowText();
}

void HUDObjectiveCounter::SetCounter(int count)
{
    // A lower count than the current one is accepted, so the display can go back. With a maximum
    // of 5, a count of 4 shows 4/5, and 5 leaves that text unchanged.
    if (count == m_count || count >= m_maxCounter) return;
    m_count = count;
    ShowText();
}

void HUDObjectiveCounter::ShowText()
{
    if (engine::Text* text = m_counterText.get())
        text->SetText(fmt::format("{0}/{1}", m_count, m_maxCounter));
}

void HUDObjectiveCounter::OnActivate()
{
    Script::OnActivate();
    Hud::SetEnabled(m_counterText, true);
}

void HUDObjectiveCounter::OnDeactivate()
{
    Hud::SetEnabled(m_counterText, false);
    Script::OnDeactivate();
}

void HUDObjectiveCounter::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_counterText", m_counterText);
}

// ---- HUDObjectiveCompleteIcon ---------------------------------------------------------------------

void HUDObjectiveCompleteIcon::SetComplete(bool complete)
{
    m_isComplete = complete;
    // While the icon is disabled only the flag changes; OnActivate draws the images from it later.
    if (isActiveAndEnabled()) Show(true);
}

void HUDObjectiveCompleteIcon::Show(bool shown)
{
    Hud::SetEnabled(m_backgroundImage, shown);
    Hud::SetEnabled(m_completeImage, shown && m_isComplete);
}

void HUDObjectiveCompleteIcon::OnActivate()
{
    Script::OnActivate();
    Show(true);
}

void HUDObjectiveCompleteIcon::OnDeactivate()
{
    Show(false);
    Script::OnDeactivate();
}

void HUDObjectiveCompleteIcon::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_backgroundImage", m_backgroundImage);
    engine::Field(visitor, "m_completeImage", m_completeImage);
}

// ---- HUDObjective ---------------------------------------------------------------------------------

bool HUDObjective::Equals(std::string_view id) const
{
    return Utility::StringCompare(m_id, id);
}

void HUDObjective::SetAlpha(float alpha)
{
    if (engine::CanvasGroup* group = m_canvasGroup.get()) group->SetAlpha(alpha);
}

void HUDObjective::Initialize(std::string_view id, const LanguageKey* text, int maxCount, bool animated)
{
    // The old routine is stopped first, so it cannot go on to change the alpha of the new
    // objective. Complete then returns the body to its resting place, which the next
    // StartAnimation records as its destination; without it a position halfway through the move
    // would be recorded.
    if (m_entry) StopRoutine(m_entry);
    if (HUDObjectiveAnimation* entry = m_animation.get()) entry->Complete();
    m_id = std::string(id);
    if (engine::Text* description = m_descriptionText.get())
        description->SetText(LanguageManager::GetText(text).value_or(std::string_view()));
    HUDObjectiveCounter* counter = m_counter.get();
    HUDObjectiveCompleteIcon* icon = m_completeIcon.get();
    // Cleared before the icon can be enabled below, because enabling it would draw the tick of the
    // previous objective.
    if (icon != nullptr) icon->SetComplete(false);
    if (maxCount <= 0) {
        if (counter != nullptr) counter->SetEnabled(false);
        if (icon != nullptr) icon->SetEnabled(true);
    } else {
        if (counter != nullptr) {
            // Filled in before it is enabled, so the text already reads 0 of the new maximum when
            // it appears.
            counter->Initialize(maxCount);
            counter->SetEnabled(true);
        }
        if (icon != nullptr) icon->SetEnabled(false);
    }
    m_entry = StartRoutine(Entry(animated));
}

engine::Routine HUDObjective::Entry(bool animated)
{
    HUDObjectiveAnimation* entry = m_animation.get();
    // Keeps the animation's OnFrame from running until StartAnimation has set its state and
    // enables it again.
    if (entry != nullptr) entry->SetEnabled(false);
    if (!animated || entry == nullptr) co_return;
    SetAlpha(0.0f);
    co_await engine::WaitForEndOfFrame();
    // On a screen of 1920 x 1080 this is the point (960, 864).
    const engine::Vector3 from(ENTRY_X * static_cast<float>(engine::Screen::width()),
                               ENTRY_Y * static_cast<float>(engine::Screen::height()), 0.0f);
    co_await entry->StartAnimation(from, ENTRY_SCALE);
    co_await engine::WaitForEndOfFrame();
    SetAlpha(1.0f);
}

void HUDObjective::SetCounter(int count)
{
    if (HUDObjectiveCounter* counter = m_counter.get()) counter->SetCounter(count);
}

void HUDObjective::Complete()
{
    // Without this stop, an entry still waiting could resume and set the alpha to 1 over
    // COMPLETE_ALPHA.
    if (m_entry) {
        StopRoutine(m_entry);
        m_entry = {};
    }
    if (HUDObjectiveAnimation* entry = m_animation.get()) entry->Complete();
    if (HUDObjectiveCounter* counter = m_counter.get()) counter->SetEnabled(false);
    if (HUDObjectiveCompleteIcon* icon = m_completeIcon.get()) {
        // An icon that is already enabled redraws at once here; a disabled one, as on a counted
        // line, draws its tick when the next call enables it.
        icon->SetComplete(true);
        icon->SetEnabled(true);
    }
    SetAlpha(COMPLETE_ALPHA);
}

void HUDObjective::Clear()
{
    m_id.clear();
    gameObject()->SetActive(false);
}

void HUDObjective::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_canvasGroup", m_canvasGroup);
    engine::Field(visitor, "m_descriptionText", m_descriptionText);
    engine::Field(visitor, "m_completeIcon", m_completeIcon);
    engine::Field(visitor, "m_counter", m_counter);
    engine::Field(visitor, "m_animation", m_animation);
}

} // namespace Vexmoor::UI::Hud
