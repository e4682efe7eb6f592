#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/Script.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/menus/LS_IntroAnimations.h"

namespace Vexmoor {
class LevelSettings;
}

namespace Vexmoor::UI::LevelSelector {

class LS_CharacterController;

// Shows the lines of a level's intro talk on the two portrait slots, one line after the other: the
// slot of the line's side says it, the other slot hides its character; each line stays its delay in
// real seconds (the game's time scale does not matter) and then the next is shown; the last stays.
// The back and next buttons step at once (nothing before the first or past the last line), and the
// pause toggle holds the current line.
class LS_TalkDisplayer : public Script
{
public:
    void Initialize(const LevelSettings& level);
    void Release();
    void OnBack();
    void OnNext();
    void OnPause(bool status);

    int currentIndex() const { return m_currentIndex; }
    std::size_t lineCount() const { return m_dialogues.size(); }
    bool isPause() const { return m_isPause; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void ChangeTo(int index);
    void ShowLine(const Dialogue& line);

    engine::Ref<LS_CharacterController> m_leftCharacter;
    engine::Ref<LS_CharacterController> m_rightCharacter;
    engine::Ref<engine::Button> m_backButton;
    engine::Ref<engine::Button> m_nextButton;
    engine::Ref<engine::Toggle> m_pauseButton;
    std::vector<engine::Ref<Dialogue>> m_dialogues;
    bool m_isPause = false;
    int m_currentIndex = 0;
    float m_time = 0.0f;
    float m_waitTime = 0.0f;
    engine::EventToken m_backToken;
    engine::EventToken m_nextToken;
    engine::EventToken m_pauseToken;
};

// The level selector's intro of a level's talk: the talk area released, the start animations told,
// both portrait slots cleared; a frame later the intro animation shown; a frame later the first line's
// character brought in without a bubble, and the intro's length waited in real time; then the end
// animations told, the intro hidden and the talk shown line by line. A level without an intro talk
// leaves the talk area as it was.
class LS_IntroController : public Script
{
public:
    engine::Routine Initialize(LevelSettings* level);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    engine::Ref<LS_CharacterController> m_leftCharacter;
    engine::Ref<LS_CharacterController> m_rightCharacter;
    engine::Ref<LS_TalkDisplayer> m_talkDisplayer;
    std::vector<engine::Ref<IStartAnimation>> m_startAnimation;
    std::vector<engine::Ref<IEndAnimation>> m_endAnimation;
    engine::Ref<IAnimation> m_animation;
};

} // namespace Vexmoor::UI::LevelSelector
