/*
 * Plays the talk on the level selector as a queue of small tasks. SetDialogue compares the
 * requested portrait with the current character and fills the queue with hide, swap and show
 * steps; OnFrame then works it off from the front, running instant tasks together and giving an
 * animation one tick per frame. The current character and bubble change only when their reference
 * tasks run, or at once in ClearStates and GoToStateInit. Characters find their bubbles, and
 * bubbles their label and animation, on first need, since they may be asked while their objects
 * are still switched off.
 */
#include "game/ui/menus/LS_CharacterController.h"
#include "game/ui/menus/MenuUtility.h"

#include <fmt/format.h>

#include <iterator>
#include <optional>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/LanguageManager.h"
#include "game/core/Log.h"

namespace Vexmoor::UI::LevelSelector {

namespace {

// The length of a UTF-8 text in UTF-16 code units: a code point beyond the basic plane counts 2.
std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    // The lead byte gives the length of the code point. A letter, a two-byte accented letter and a
    // four-byte emoji take 7 bytes and count 1 + 1 + 2 = 4 units. A stray continuation byte counts
    // as one unit, and a text cut off in mid-character just ends the loop.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t bytes = 1;
        if (lead >= 0xF0)
            bytes = 4;
        else if (lead >= 0xE0)
            bytes = 3;
        else if (lead >= 0xC0)
            bytes = 2;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

using AnimationType = LS_CharacterController::AnimationType;

// Starts one animation and then holds the queue until its duration has passed.
class AnimationTask final : public LS_CharacterController::IAnimationTask
{
public:
    AnimationTask(IAnimation* animation, AnimationType type) : m_animation(animation), m_type(type) {}

    bool Tick(float deltaTime) override
    {
        // The animation starts on the first tick, not in the constructor, because the task may
        // wait behind others that have to finish first.
        if (m_isRelease) {
            m_isRelease = false;
            m_duration = Start();
        }
        m_time += deltaTime;
        // The first tick's time already counts: a duration of 0.5 with frames of 0.2 ends on the
        // third tick, at 0.6. A duration of -1 ends on the first tick, even when the frame time is
        // 0.
        return m_time > m_duration;
    }
    const char* GetName() const override { return "AnimationTask"; }
    bool IsSingleFrame() const override { return false; }

private:
    float Start()
    {
        IAnimation* animation = m_animation.get();
        // A missing animation must not block the queue, so it counts as finished at once.
        if (animation == nullptr) return -1.0f;
        switch (m_type) {
        case AnimationType::Show:
            return animation->Show();
        case AnimationType::Hide:
            return animation->Hide();
        // The GoTo variants jump to the end state and have no length to wait for.
        case AnimationType::GoToShow:
            animation->GoToShow();
            return -1.0f;
        case AnimationType::GoToHide:
            animation->GoToHide();
            return -1.0f;
        }
        return -1.0f;
    }

    float m_time = 0.0f;
    float m_duration = 0.0f;
    engine::Ref<IAnimation> m_animation;
    AnimationType m_type;
    bool m_isRelease = true;
};

// Makes the swap of the current character a step in the queue, so that the old one stays current
// until its hide animation is over. A null next character leaves none current.
class ChangeCharacterReference final : public LS_CharacterController::IAnimationTask
{
public:
    ChangeCharacterReference(LS_CharacterController& controller, ICharacter* next)
        : m_controller(&controller), m_next(next)
    {
    }
    bool Tick(float) override
    {
        if (LS_CharacterController* controller = m_controller.get())
            controller->SetCurrentCharacter(m_next.get());
        return true;
    }
    const char* GetName() const override { return "ChangeCharacterReference"; }
    bool IsSingleFrame() const override { return true; }

private:
    engine::Ref<LS_CharacterController> m_controller;
    engine::Ref<ICharacter> m_next;
};

// Switches a character's object on or off at its turn in the queue; a null or destroyed character
// makes it an empty step.
class ChangeCharacterState final : public LS_CharacterController::IAnimationTask
{
public:
    ChangeCharacterState(ICharacter* character, bool state) : m_character(character), m_state(state) {}
    bool Tick(float) override
    {
        if (ICharacter* character = m_character.get()) character->SetActive(m_state);
        return true;
    }
    const char* GetName() const override { return "ChangeCharacterState"; }
    bool IsSingleFrame() const override { return true; }

private:
    engine::Ref<ICharacter> m_character;
    bool m_state;
};

// Records which bubble is on screen, so that the next change knows what to hide.
class ChangeDialogueReference final : public LS_CharacterController::IAnimationTask
{
public:
    ChangeDialogueReference(LS_CharacterController& controller, IDialogue* next)
        : m_controller(&controller), m_next(next)
    {
    }
    bool Tick(float) override
    {
        if (LS_CharacterController* controller = m_controller.get())
            controller->SetCurrentDialogue(m_next.get());
        return true;
    }
    const char* GetName() const override { return "ChangeDialogueReference"; }
    bool IsSingleFrame() const override { return true; }

private:
    engine::Ref<LS_CharacterController> m_controller;
    engine::Ref<IDialogue> m_next;
};

class ChangeDialogueState final : public LS_CharacterController::IAnimationTask
{
public:
    ChangeDialogueState(IDialogue* dialogue, bool state) : m_dialogue(dialogue), m_state(state) {}
    bool Tick(float) override
    {
        if (IDialogue* dialogue = m_dialogue.get()) dialogue->SetActive(m_state);
        return true;
    }
    const char* GetName() const override { return "ChangeDialogueState"; }
    bool IsSingleFrame() const override { return true; }

private:
    engine::Ref<IDialogue> m_dialogue;
    bool m_state;
};

// The key is turned into text when the task runs, not when it is queued.
class ChangeDialogueText final : public LS_CharacterController::IAnimationTask
{
public:
    ChangeDialogueText(IDialogue* dialogue, const ILanguageKey* key) : m_dialogue(dialogue), m_key(key) {}
    bool Tick(float) override
    {
        if (IDialogue* dialogue = m_dialogue.get()) dialogue->SetText(MenuUtility::TextOf(m_key));
        return true;
    }
    const char* GetName() const override { return "ChangeDialogueText"; }
    bool IsSingleFrame() const override { return true; }

private:
    engine::Ref<IDialogue> m_dialogue;
    // Language keys are assets: they outlive the talk that shows them.
    const ILanguageKey* m_key;
};

} // namespace

// ---- LS_Character ---------------------------------------------------------------------------------

void LS_Character::OnCreate()
{
    Script::OnCreate();
    CollectDialogues();
}

void LS_Character::CollectDialogues() const
{
    m_dialogues.clear();
    // The true includes inactive children; bubbles are switched off between lines and would
    // otherwise be missed.
    for (IDialogue* dialogue : GetComponentsInChildren<IDialogue>(true))
        m_dialogues.emplace_back(dialogue);
    m_collected = true;
}

const std::vector<engine::Ref<IDialogue>>& LS_Character::GetAllDialogues() const
{
    // The controller can ask before this character's OnCreate has run, so the list is collected on
    // demand.
    if (!m_collected) CollectDialogues();
    return m_dialogues;
}

void LS_Character::SetActive(bool active)
{
    gameObject()->SetActive(active);
}

engine::Sprite* LS_Character::GetIcon() const
{
    const engine::Image* image = m_target.get();
    return image != nullptr ? image->sprite() : nullptr;
}

IDialogue* LS_Character::GetDialogue(const ILanguageKey* text) const
{
    // The bubble is chosen by the length of the resolved text, so the same key can land in another
    // bubble when its text changes. When several ranges fit, the first child in order wins.
    const std::string shown = MenuUtility::TextOf(text);
    for (const engine::Ref<IDialogue>& dialogue : GetAllDialogues())
        if (IDialogue* bubble = dialogue.get(); bubble != nullptr && bubble->Contain(shown)) return bubble;
    return nullptr;
}

void LS_Character::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

// ---- LS_DialogueControler -------------------------------------------------------------------------

void LS_DialogueControler::OnCreate()
{
    Script::OnCreate();
    TakeParts();
}

void LS_DialogueControler::TakeParts() const
{
    m_textDisplayer = GetComponentInChildren<engine::Text>(true);
    m_gameObject = gameObject();
    m_animation = GetComponent<IAnimation>();
    m_taken = true;
}

IAnimation* LS_DialogueControler::GetAnimation() const
{
    // GetAnimation is called while a change is being queued, when the bubble may never have been
    // switched on, so its parts are taken here if OnCreate has not done so.
    if (!m_taken) TakeParts();
    return m_animation.get();
}

bool LS_DialogueControler::Contain(std::string_view text) const
{
    const std::size_t length = Utf16Length(text);
    // Both ends belong to the range: with 10 and 40, texts of 10 and 40 units fit and one of 41
    // does not. Negative limits are raised to 0 before the cast, which would otherwise turn them
    // into huge unsigned values.
    return static_cast<std::size_t>(std::max(m_minCharacters, 0)) <= length &&
           length <= static_cast<std::size_t>(std::max(m_maxCharacters, 0));
}

void LS_DialogueControler::SetActive(bool active)
{
    // m_gameObject is empty until the parts are taken; the fallback reaches the same object.
    if (engine::GameObject* object = m_gameObject.get())
        object->SetActive(active);
    else
        gameObject()->SetActive(active);
}

void LS_DialogueControler::SetText(std::string text)
{
    if (!m_taken) TakeParts();
    if (engine::Text* label = m_textDisplayer.get()) label->SetText(std::move(text));
}

void LS_DialogueControler::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_minCharacters", m_minCharacters);
    engine::Field(visitor, "m_maxCharacters", m_maxCharacters);
}

// ---- animations -----------------------------------------------------------------------------------

void LS_CharacterAnimationData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "position", position);
    engine::Field(visitor, "duration", duration);
}

void LS_CharacterAnimation::ApplyData(const LS_CharacterAnimationData& data, float t)
{
    // Each call starts from the target's present position, so no start position is stored. Without
    // a target nothing moves.
    if (engine::Transform* target = Target())
        target->SetLocalPosition(Toward(target->localPosition(), data.position, t));
}

void DialogueAnimationData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "scale", scale);
    engine::Field(visitor, "duration", duration);
}

void DialogueAnimation::ApplyData(const DialogueAnimationData& data, float t)
{
    // Works like the character's version, but on the scale of this object's own transform.
    transform()->SetLocalScale(Toward(transform()->localScale(), data.scale, t));
}

// ---- LS_CharacterController -----------------------------------------------------------------------

void LS_CharacterController::OnCreate()
{
    Script::OnCreate();
    m_characters.clear();
    // Inactive characters are included, since ClearStates switches off all but the one to be shown
    // later.
    for (ICharacter* character : GetComponentsInChildren<ICharacter>(true))
        m_characters.emplace_back(character);
    // This animation sits on the controller's own object and is shared by all characters, whereas
    // each bubble brings its own.
    m_animation = GetComponent<IAnimation>();
    m_frameID = 0;
}

void LS_CharacterController::OnFrame()
{
    m_frameID += 1;
    // Instant tasks run in a row within one frame, and the first animation task ends the run
    // whether or not it has finished. After a bubble's Hide ends, the next frame switches that
    // bubble off, switches the new one on, sets its text, records it and starts its Show.
    while (!m_animationTasks.empty()) {
        IAnimationTask& task = *m_animationTasks.front();
        char line[192];
        const auto written = fmt::format_to_n(line, sizeof line, "Frame:{} {} => {} Count: {}", m_frameID,
                                              gameObject()->name(), task.GetName(), m_animationTasks.size());
        // The formatter reports the full length even when it had to cut the line: for 250
        // characters it returns 250, and the minimum keeps the view within the 192 that were
        // written.
        Log::Info(std::string_view(line, std::min(written.size, sizeof line)));
        // Read before the tick, because erasing the front element destroys the task.
        const bool single = task.IsSingleFrame();
        if (task.Tick(engine::Time::deltaTime())) m_animationTasks.erase(m_animationTasks.begin());
        if (!single) break;
    }
}

ICharacter* LS_CharacterController::GetCharacter(const std::vector<engine::Ref<ICharacter>>& characters,
                                                 const engine::Sprite* icon)
{
    // Portraits are compared by pointer, so the line has to use the very same sprite as the
    // character's image. A null icon matches a character that has no sprite.
    for (const engine::Ref<ICharacter>& known : characters)
        if (ICharacter* character = known.get(); character != nullptr && character->GetIcon() == icon)
            return character;
    return nullptr;
}

void LS_CharacterController::SetDialogue(engine::Sprite* icon, const ILanguageKey* key)
{
    // A line without text only puts the portrait in place, at once and with no queued steps.
    if (key == nullptr) {
        GoToStateInit(icon);
        return;
    }
    ICharacter* current = m_currentCharacter.get();
    if (current == nullptr) {
        // With no current character, the states of the objects are unknown, so all are switched
        // off before the first one enters.
        ClearStates();
        GoToStateChangeCharacter(icon, key);
    } else if (current->GetIcon() == icon) {
        // The same speaker goes on, so the character stays and only the bubble changes. During a
        // running change, the comparison is with the character whose reference task ran last.
        GoToStateChangeText(key);
    } else {
        GoToStateChangeCharacter(icon, key);
    }
}

void LS_CharacterController::GoToStateInit(engine::Sprite* icon)
{
    ClearStates();
    ICharacter* character = GetCharacter(m_characters, icon);
    if (character != nullptr) character->SetActive(true);
    // An unknown portrait leaves no current character, so the next line with text takes the
    // first-entry path.
    m_currentCharacter = character;
    if (IAnimation* animation = m_animation.get()) animation->GoToShow();
}

void LS_CharacterController::QueueAnimation(IAnimation* animation, AnimationType type)
{
    Queue(std::make_unique<AnimationTask>(animation, type));
}

void LS_CharacterController::QueueCharacterState(ICharacter* character, bool state)
{
    Queue(std::make_unique<ChangeCharacterState>(character, state));
}

void LS_CharacterController::QueueDialogueState(IDialogue* dialogue, bool state)
{
    Queue(std::make_unique<ChangeDialogueState>(dialogue, state));
}

void LS_CharacterController::QueueBubble(IDialogue* bubble, const ILanguageKey* key)
{
    // Only warns: the steps are queued all the same, and with a null bubble they do nothing except
    // clear the current bubble reference.
    if (bubble == nullptr)
        Log::Warning("LS_CharacterController ", gameObject()->name(), ": no bubble holds the text \"",
                     MenuUtility::TextOf(key), "\"");
    // The order matters: the bubble is on and holds its text before its Show starts. The three
    // steps before Show are instant and run in the same frame, so a new change cannot come between
    // switching a bubble on and recording it.
    QueueDialogueState(bubble, true);
    Queue(std::make_unique<ChangeDialogueText>(bubble, key));
    Queue(std::make_unique<ChangeDialogueReference>(*this, bubble));
    QueueAnimation(bubble != nullptr ? bubble->GetAnimation() : nullptr, AnimationType::Show);
}

void LS_CharacterController::GoToStateChangeText(const ILanguageKey* key)
{
    const ICharacter* current = m_currentCharacter.get();
    IDialogue* bubble = current != nullptr ? current->GetDialogue(key) : nullptr;
    // Drops whatever is left of an earlier change; the new steps start from the recorded bubble,
    // not from the one that was still to come.
    m_animationTasks.clear();
    // With a bubble showing, six tasks are queued: two to remove it and four for the new one.
    // Without one there are only the four.
    if (IDialogue* shown = m_currentDialogue.get()) {
        QueueAnimation(shown->GetAnimation(), AnimationType::Hide);
        QueueDialogueState(shown, false);
    }
    QueueBubble(bubble, key);
    LogStart("GoToStateChangeText");
}

void LS_CharacterController::GoToStateChangeCharacter(engine::Sprite* icon, const ILanguageKey* key)
{
    ICharacter* character = GetCharacter(m_characters, icon);
    if (character == nullptr)
        Log::Warning("LS_CharacterController ", gameObject()->name(),
                     ": no character has the line's portrait");
    IDialogue* bubble = character != nullptr ? character->GetDialogue(key) : nullptr;
    m_animationTasks.clear();
    if (ICharacter* current = m_currentCharacter.get()) {
        // The old bubble goes without its own Hide, just before the character's Hide starts.
        if (IDialogue* shown = m_currentDialogue.get()) QueueDialogueState(shown, false);
        QueueAnimation(m_animation.get(), AnimationType::Hide);
        QueueCharacterState(current, false);
    }
    // The swap lies between the shared animation's Hide and Show, so the characters change places
    // while hidden. A first entry queues 7 tasks: reference, state, Show and the bubble's four.
    // Replacing a speaker whose bubble is recorded adds 3 more.
    Queue(std::make_unique<ChangeCharacterReference>(*this, character));
    QueueCharacterState(character, true);
    QueueAnimation(m_animation.get(), AnimationType::Show);
    QueueBubble(bubble, key);
    LogStart("GoToStateChangeCharacter");
}

void LS_CharacterController::GoToStateHideCharacter()
{
    m_animationTasks.clear();
    if (IDialogue* shown = m_currentDialogue.get()) {
        QueueAnimation(shown->GetAnimation(), AnimationType::Hide);
        QueueDialogueState(shown, false);
    }
    if (ICharacter* current = m_currentCharacter.get()) {
        QueueAnimation(m_animation.get(), AnimationType::Hide);
        QueueCharacterState(current, false);
    }
    // The reference goes last, so the character stays current until it is hidden. The bubble
    // reference is not touched here; once no character is current, the next SetDialogue resets it
    // through ClearStates.
    Queue(std::make_unique<ChangeCharacterReference>(*this, nullptr));
    LogStart("GoToStateHideCharacter");
}

void LS_CharacterController::ClearStates()
{
    m_animationTasks.clear();
    m_currentCharacter = nullptr;
    m_currentDialogue = nullptr;
    for (const engine::Ref<ICharacter>& known : m_characters) {
        ICharacter* character = known.get();
        if (character == nullptr) continue;
        // Bubbles are switched off one by one as well as their character; one left on would
        // reappear as soon as the character is switched on again.
        for (const engine::Ref<IDialogue>& dialogue : character->GetAllDialogues())
            if (IDialogue* bubble = dialogue.get()) bubble->SetActive(false);
        character->SetActive(false);
    }
}

void LS_CharacterController::Clear()
{
    ClearStates();
    // Jumps straight to the hidden state, while GoToStateHideCharacter plays the way out through
    // the queue.
    if (IAnimation* animation = m_animation.get()) animation->GoToHide();
}

void LS_CharacterController::LogStart(std::string_view state) const
{
    // Called after the steps are queued, so the count is the length of the new queue.
    Log::Info(fmt::format("Start {} {} Count: {}", state, gameObject()->name(), m_animationTasks.size()));
}

std::vector<std::string> LS_CharacterController::TaskNames() const
{
    std::vector<std::string> names;
    names.reserve(m_animationTasks.size());
    // Front first, so the names come in the order in which the tasks will run; a task in progress
    // is still included.
    for (const std::unique_ptr<IAnimationTask>& task : m_animationTasks)
        names.emplace_back(task->GetName());
    return names;
}

void LS_CharacterController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
}

} // namespace Vexmoor::UI::LevelSelector
