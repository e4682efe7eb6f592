#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"

namespace Vexmoor {
class LanguageKey;
}

namespace Vexmoor::UI::Hud {

class HUDObjectiveAnimation;

// The counter of an objective line: "{count}/{maximum}". Its text is enabled and disabled with it.
// A count is taken only when it differs from the current one and is below the maximum, so the text
// never shows the maximum (the level completes the line instead).
class HUDObjectiveCounter final : public Script
{
public:
    // Count 0 of `maxCounter`.
    void Initialize(int maxCounter);
    void SetCounter(int count);
    int count() const { return m_count; }
    int maxCounter() const { return m_maxCounter; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void ShowText();

    engine::Ref<engine::Text> m_counterText;
    int m_maxCounter = 0;
    int m_count = 0;
};

// The tick of an objective line: enabled, it shows its background and, once complete, the tick;
// disabled, neither.
class HUDObjectiveCompleteIcon final : public Script
{
public:
    void SetComplete(bool complete);
    bool isComplete() const { return m_isComplete; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Show(bool shown);

    engine::Ref<engine::Image> m_backgroundImage;
    engine::Ref<engine::Image> m_completeImage;
    bool m_isComplete = false;
};

// One line of the HUD's objective list: the objective's text, a counter or a tick, and an entry
// animation. A line whose id is empty is free.
class HUDObjective final : public Script
{
public:
    const std::string& ID() const { return m_id; }
    // Ordinal comparison ignoring case.
    bool Equals(std::string_view id) const;
    bool IsFree() const { return m_id.empty(); }

    // Takes the objective: the id, the key's text in the current language, a counter of `maxCount`
    // (maxCount > 0: counter at 0 and shown, tick hidden) or an unticked tick (counter hidden); then
    // the entry: an animated line appears large in the middle of the screen and moves to its place (its
    // canvas group at alpha 0 until the animation has placed it), a line that is not animated stays
    // where the layout puts it. A running entry of the line's previous objective ends first.
    void Initialize(std::string_view id, const LanguageKey* text, int maxCount, bool animated);
    void SetCounter(int count);
    // Counter hidden, tick shown, alpha 0.5; a running entry ends at once.
    void Complete();
    // Frees the line: id empty, object deactivated.
    void Clear();

    HUDObjectiveCounter* counter() const { return m_counter.get(); }
    HUDObjectiveCompleteIcon* completeIcon() const { return m_completeIcon.get(); }
    HUDObjectiveAnimation* animation() const { return m_animation.get(); }
    engine::CanvasGroup* canvasGroup() const { return m_canvasGroup.get(); }
    engine::Text* descriptionText() const { return m_descriptionText.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    // The screen point (share of the width and height) an animated entry starts from, and its scale.
    static constexpr float ENTRY_X = 0.5f;
    static constexpr float ENTRY_Y = 0.8f;
    static constexpr float ENTRY_SCALE = 1.5f;
    static constexpr float COMPLETE_ALPHA = 0.5f;

    engine::Routine Entry(bool animated);
    void SetAlpha(float alpha);

    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::Text> m_descriptionText;
    engine::Ref<HUDObjectiveCompleteIcon> m_completeIcon;
    engine::Ref<HUDObjectiveCounter> m_counter;
    engine::Ref<HUDObjectiveAnimation> m_animation;
    std::string m_id;
    engine::RoutineHandle m_entry;
};

} // namespace Vexmoor::UI::Hud
