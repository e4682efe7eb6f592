#pragma once

#include "engine/animation/Animation.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/ui/hud/GameScoreResult.h"

namespace Vexmoor {
class LanguageKey;
}

namespace Vexmoor::UI::Hud {

// The banner of a level's end: two lines of text in the colour of the result, played by the clip of
// the animation on the same object (disabled until it plays).
class HUDLevelEndAnimation final : public Script
{
public:
    // The two lines of one result.
    struct EndText
    {
        engine::Ref<LanguageKey> upText;
        engine::Ref<LanguageKey> downText;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    // Enables and plays the clip; Completed shows the complete colour and texts, Faild the fail ones
    // (texts in the current language), other values leave the texts as they are. Answers the clip's
    // length in seconds (0 without a clip).
    float ShowAnimation(GameScoreResult result);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    void ShowTexts(const engine::Color& color, const EndText& texts);

    engine::Ref<engine::Text> m_upText;
    engine::Ref<engine::Text> m_downText;
    engine::Color m_completeColor = engine::Color::white();
    engine::Color m_failColor = engine::Color::white();
    EndText m_completeText;
    EndText m_failText;
    engine::Ref<engine::Animation> m_animation;
};

} // namespace Vexmoor::UI::Hud
