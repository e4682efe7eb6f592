/*
 * Plays a level's intro and then its talk. The controller's routine empties both portrait slots,
 * runs the intro animation, brings in the first speaker without words, waits, and hands the level
 * to the talk displayer. From then on the displayer moves through the lines by its own timer or by
 * the buttons, and each line shown drives both slots: one speaks while the other hides.
 */
#include "game/ui/menus/LS_IntroController.h"

#include "engine/animation/Animator.h"
#include "engine/runtime/Time.h"
#include "game/core/LanguageKey.h"
#include "game/core/Log.h"
#include "game/level/LevelSettings.h"
#include "game/ui/menus/LS_CharacterController.h"
#include "game/ui/menus/Talk.h"

namespace Vexmoor::UI::LevelSelector {

// ---- LS_IntroAnimation ----------------------------------------------------------------------------

void LS_IntroAnimation::OnCreate()
{
    Script::OnCreate();
    if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
}

float LS_IntroAnimation::Show()
{
    if (engine::Animator* animator = m_animator.get()) {
        // Switched off and on, it starts again from its default states.
        animator->SetEnabled(false);
        animator->SetEnabled(true);
    }
    // The length comes from the field and not from the animator, so a caller waits just as long
    // when no animator is set.
    return m_animationDuration;
}

float LS_IntroAnimation::Hide()
{
    if (engine::Animator* animator = m_animator.get()) animator->SetEnabled(false);
    return 0.0f;
}

void LS_IntroAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_animator", m_animator);
    engine::Field(visitor, "m_animationDuration", m_animationDuration);
}

// ---- LS_TalkDisplayer -----------------------------------------------------------------------------

void LS_TalkDisplayer::OnCreate()
{
    Script::OnCreate();
    // The listeners capture this, so their tokens are kept for OnDestroyed to take them off again
    // before the object goes.
    if (engine::Button* back = m_backButton.get())
        m_backToken = back->onClick.AddListener([this] { OnBack(); });
    if (engine::Button* next = m_nextButton.get())
        m_nextToken = next->onClick.AddListener([this] { OnNext(); });
    if (engine::Toggle* pause = m_pauseButton.get())
        m_pauseToken = pause->onValueChanged.Add([this](bool status) { OnPause(status); });
}

void LS_TalkDisplayer::OnDestroyed()
{
    if (engine::Button* back = m_backButton.get()) back->onClick.RemoveListener(m_backToken);
    if (engine::Button* next = m_nextButton.get()) next->onClick.RemoveListener(m_nextToken);
    if (engine::Toggle* pause = m_pauseButton.get()) pause->onValueChanged.Remove(m_pauseToken);
    Script::OnDestroyed();
}

// A level without a talk, or whose talk has no lines, returns before anything is changed, so lines
// already loaded keep playing unless Release was called first.
void LS_TalkDisplayer::Initialize(const LevelSettings& level)
{
    const Talk* talk = level.introTalk.get();
    if (talk == nullptr) return;
    if (talk->dialogues.empty()) {
        Log::Error("LS_TalkDisplayer: the intro talk ", talk->name(), " of the level ", level.name(),
                   " has no line (dialogues)");
        return;
    }
    m_dialogues = talk->dialogues;
    m_currentIndex = 0;
    StopAllRoutines();
    if (const Dialogue* first = m_dialogues.front().get()) ShowLine(*first);
}

void LS_TalkDisplayer::ShowLine(const Dialogue& line)
{
    LS_CharacterController* speaker = line.isRightDirection ? m_rightCharacter.get() : m_leftCharacter.get();
    LS_CharacterController* other = line.isRightDirection ? m_leftCharacter.get() : m_rightCharacter.get();
    if (speaker != nullptr) speaker->SetDialogue(line.icon.get(), line.text.get());
    if (other != nullptr) other->GoToStateHideCharacter();
    // Timer and buttons both end up here, so a line reached by a button also gets its full delay.
    m_time = 0.0f;
    m_waitTime = line.delay;
}

// An index outside the list is ignored: with 3 lines, 2 is shown and 3 is refused. Back on the
// first line and next on the last therefore do nothing, and the last line stays up.
void LS_TalkDisplayer::ChangeTo(int index)
{
    if (index < 0 || index >= static_cast<int>(m_dialogues.size())) return;
    if (const Dialogue* line = m_dialogues[static_cast<std::size_t>(index)].get()) ShowLine(*line);
    // The index moves even onto an empty entry, which shows nothing and leaves the timer as it
    // was. Once the delay has run out, the following frame therefore steps on again, passing over
    // empty entries one per frame.
    m_currentIndex = index;
}

void LS_TalkDisplayer::OnFrame()
{
    if (m_isPause || m_dialogues.empty()) return;
    // Unscaled time lets the talk advance even when the game's time scale is 0.
    m_time += engine::Time::unscaledDeltaTime();
    if (m_time > m_waitTime) ChangeTo(m_currentIndex + 1);
}

void LS_TalkDisplayer::OnBack()
{
    ChangeTo(m_currentIndex - 1);
}

void LS_TalkDisplayer::OnNext()
{
    ChangeTo(m_currentIndex + 1);
}

void LS_TalkDisplayer::OnPause(bool status)
{
    // Pausing only stops the timer from counting: after 2 of 5 seconds, resuming leaves 3 to go.
    // Back and next still work meanwhile.
    m_isPause = status;
}

void LS_TalkDisplayer::Release()
{
    // With the list empty, OnFrame returns early and ChangeTo refuses every index. The slots and
    // the pause state are left as they are.
    m_dialogues.clear();
    m_currentIndex = 0;
    m_time = 0.0f;
}

void LS_TalkDisplayer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_leftCharacter", m_leftCharacter);
    engine::Field(visitor, "m_rightCharacter", m_rightCharacter);
    engine::Field(visitor, "m_backButton", m_backButton);
    engine::Field(visitor, "m_nextButton", m_nextButton);
    engine::Field(visitor, "m_pauseButton", m_pauseButton);
}

// ---- LS_IntroController ---------------------------------------------------------------------------

void LS_IntroController::OnCreate()
{
    Script::OnCreate();
    m_startAnimation.clear();
    for (IStartAnimation* animation : GetComponentsInChildren<IStartAnimation>(true))
        m_startAnimation.emplace_back(animation);
    m_endAnimation.clear();
    for (IEndAnimation* animation : GetComponentsInChildren<IEndAnimation>(true))
        m_endAnimation.emplace_back(animation);
    m_animation = GetComponent<IAnimation>();
}

// Runs over several frames, and ends at once, touching nothing, when the level is null or has no
// talk.
engine::Routine LS_IntroController::Initialize(LevelSettings* level)
{
    const engine::Ref<LevelSettings> shown(level);
    const Talk* talk = level != nullptr ? level->introTalk.get() : nullptr;
    if (talk == nullptr) co_return;

    // The displayer lets go of its old lines before the slots are cleared; otherwise its timer
    // could send one of them to a slot during the waits below.
    if (LS_TalkDisplayer* displayer = m_talkDisplayer.get()) displayer->Release();
    for (const engine::Ref<IStartAnimation>& start : m_startAnimation)
        if (IStartAnimation* animation = start.get()) animation->Initialize();
    if (LS_CharacterController* left = m_leftCharacter.get()) left->Clear();
    if (LS_CharacterController* right = m_rightCharacter.get()) right->Clear();
    co_await engine::NextFrame();

    IAnimation* intro = m_animation.get();
    const float duration = intro != nullptr ? intro->Show() : 0.0f;
    co_await engine::NextFrame();

    if (const Dialogue* first = talk->First()) {
        LS_CharacterController* side =
            first->isRightDirection ? m_rightCharacter.get() : m_leftCharacter.get();
        // No text key is passed yet; the words follow when the displayer shows its first line
        // after the wait.
        if (side != nullptr) side->SetDialogue(first->icon.get(), nullptr);
    }
    // The wait is in real time, so the time scale doesn't stretch it. With no intro animation the
    // duration is 0.
    co_await engine::WaitForSecondsRealtime(duration);

    for (const engine::Ref<IEndAnimation>& end : m_endAnimation)
        if (IEndAnimation* animation = end.get()) animation->Initialize();
    if (IAnimation* hidden = m_animation.get()) hidden->Hide();
    // The level is asked for again through the Ref now that the waits are over, and the talk
    // starts only if it is still there.
    if (LS_TalkDisplayer* displayer = m_talkDisplayer.get())
        if (const LevelSettings* played = shown.get()) displayer->Initialize(*played);
}

void LS_IntroController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_leftCharacter", m_leftCharacter);
    engine::Field(visitor, "m_rightCharacter", m_rightCharacter);
    engine::Field(visitor, "m_talkDisplayer", m_talkDisplayer);
}

} // namespace Vexmoor::UI::LevelSelector
