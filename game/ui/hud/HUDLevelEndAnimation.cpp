/*
 * Fills two labels with the text and colour of a level's result and plays the animation next to
 * them. OnCreate finds the animation and keeps it disabled until ShowAnimation runs. ShowAnimation
 * picks the colour and text pair, hands both to ShowTexts, then starts the clip and reports how
 * long it lasts.
 */
#include "game/ui/hud/HUDLevelEndAnimation.h"

#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"

namespace Vexmoor::UI::Hud {

void HUDLevelEndAnimation::EndText::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "upText", upText);
    engine::Field(visitor, "downText", downText);
}

void HUDLevelEndAnimation::OnCreate()
{
    Script::OnCreate();
    m_animation = GetComponent<engine::Animation>();
    if (engine::Animation* clip = m_animation.get()) clip->SetEnabled(false);
}

void HUDLevelEndAnimation::ShowTexts(const engine::Color& color, const EndText& texts)
{
    const auto show = [&color](engine::Text* label, const LanguageKey* key) {
        if (label == nullptr) return;
        label->SetColor(color);
        // A key without a text empties the label, so no line from an earlier result stays on
        // screen.
        label->SetText(LanguageManager::GetText(key).value_or(std::string_view()));
    };
    show(m_upText.get(), texts.upText.get());
    show(m_downText.get(), texts.downText.get());
}

float HUDLevelEndAnimation::ShowAnimation(GameScoreResult result)
{
    if (result == GameScoreResult::Completed)
        ShowTexts(m_completeColor, m_completeText);
    else if (result == GameScoreResult::Faild)
        ShowTexts(m_failColor, m_failText);
    // The texts are set before this point, so they change even when there is no animation to play.
    engine::Animation* clip = m_animation.get();
    if (clip == nullptr) return 0.0f;
    clip->SetEnabled(true);
    clip->Play();
    const engine::AnimationClip* played = clip->clip();
    // An animation without a clip is still enabled and played, but answers 0 as well.
    return played != nullptr ? played->length : 0.0f;
}

void HUDLevelEndAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_upText", m_upText);
    engine::Field(visitor, "m_downText", m_downText);
    engine::Field(visitor, "m_completeColor", m_completeColor);
    engine::Field(visitor, "m_failColor", m_failColor);
    engine::Field(visitor, "m_completeText", m_completeText);
    engine::Field(visitor, "m_failText", m_failText);
}

} // namespace Vexmoor::UI::Hud
