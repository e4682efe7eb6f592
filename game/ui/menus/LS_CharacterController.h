#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/ILanguageKey.h"
#include "game/core/IScript.h"
#include "game/core/Script.h"
#include "game/ui/widgets/IAnimation.h"
#include "game/ui/widgets/TransformAnimation.h"

namespace Vexmoor::UI::LevelSelector {

class IDialogue;

// A portrait of a slot of the level selector's talk, with its speech bubbles of several sizes.
class ICharacter : public virtual IScript
{
public:
    virtual void SetActive(bool active) = 0;
    virtual engine::Sprite* GetIcon() const = 0;
    // The first bubble that holds the key's text in the current language; null when none does.
    virtual IDialogue* GetDialogue(const ILanguageKey* text) const = 0;
    virtual const std::vector<engine::Ref<IDialogue>>& GetAllDialogues() const = 0;
};

// A speech bubble of a portrait.
class IDialogue : public virtual IScript
{
public:
    // The bubble can hold the text (its length in 16-bit text units between its limits).
    virtual bool Contain(std::string_view text) const = 0;
    virtual IAnimation* GetAnimation() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetText(std::string text) = 0;
};

// A portrait: its image and the bubbles among its children (inactive ones included), taken at creation,
// or when they are first asked for (a portrait authored switched off is created only when it is first
// switched on, and its slot may ask for a bubble before).
class LS_Character : public Script, public virtual ICharacter
{
public:
    void SetActive(bool active) override;
    engine::Sprite* GetIcon() const override;
    IDialogue* GetDialogue(const ILanguageKey* text) const override;
    const std::vector<engine::Ref<IDialogue>>& GetAllDialogues() const override;
    void SetPortrait(engine::Image* image) { m_target = image; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    void CollectDialogues() const;

    engine::Ref<engine::Image> m_target;
    mutable std::vector<engine::Ref<IDialogue>> m_dialogues;
    mutable bool m_collected = false;
};

// A bubble: the first label among its children shows its text; it holds texts of m_minCharacters to
// m_maxCharacters units; its animation is the IAnimation on its own object. Both are taken at creation,
// or when first needed (a bubble authored switched off is created only when it is first switched on).
class LS_DialogueControler : public Script, public virtual IDialogue
{
public:
    bool Contain(std::string_view text) const override;
    IAnimation* GetAnimation() const override;
    void SetActive(bool active) override;
    void SetText(std::string text) override;
    void SetLimits(int minCharacters, int maxCharacters)
    {
        m_minCharacters = minCharacters;
        m_maxCharacters = maxCharacters;
    }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    void TakeParts() const;

    int m_minCharacters = 0;
    int m_maxCharacters = 100;
    mutable engine::Ref<engine::Text> m_textDisplayer;
    mutable engine::Ref<engine::GameObject> m_gameObject;
    mutable engine::Ref<IAnimation> m_animation;
    mutable bool m_taken = false;
};

// A pose of a portrait slot's slide.
struct LS_CharacterAnimationData : public ITranformAnimationData
{
    engine::Vector3 position;
    float duration = 0.0f;

    float GetDurtaion() const override { return duration; }
    void VisitFields(engine::FieldVisitor& visitor);
};

// The slide of a portrait slot: the target's local position.
class LS_CharacterAnimation : public TransformAnimation<LS_CharacterAnimationData>
{
protected:
    void ApplyData(const LS_CharacterAnimationData& data, float t) override;
};

// A pose of a bubble's pop.
struct DialogueAnimationData : public ITranformAnimationData
{
    engine::Vector3 scale = engine::Vector3::one();
    float duration = 1.0f;

    float GetDurtaion() const override { return duration; }
    void VisitFields(engine::FieldVisitor& visitor);
};

// The pop of a bubble: the local scale of its own transform (not the target's).
class DialogueAnimation : public TransformAnimation<DialogueAnimationData>
{
protected:
    void ApplyData(const DialogueAnimationData& data, float t) override;
};

// A portrait slot of the level selector's talk. Asked to say a line (SetDialogue), it decides whether
// the same character keeps talking (its bubble closes and reopens with the new text), another comes in
// (bubble off, the slot slides out, the new portrait slides in, then its bubble opens) or the slot
// empties, and fills a queue of small tasks that it works off frame by frame: one-frame tasks run back
// to back in the same frame; an animation task holds the queue until its animation's length has
// passed (game time), and the task after it starts in a later frame. A new state drops what is left of
// the queue at once. A line whose icon is no character of the slot, or whose text fits none of its
// bubbles, is logged as a warning; the tasks for what is missing do nothing.
class LS_CharacterController : public Script
{
public:
    enum class AnimationType
    {
        Hide = 0,
        Show = 1,
        GoToHide = 2,
        GoToShow = 3,
    };

    class IAnimationTask
    {
    public:
        virtual ~IAnimationTask() = default;
        // True when done.
        virtual bool Tick(float deltaTime) = 0;
        virtual const char* GetName() const = 0;
        virtual bool IsSingleFrame() const = 0;
    };

    void SetDialogue(engine::Sprite* icon, const ILanguageKey* key);
    void GoToStateInit(engine::Sprite* icon);
    void GoToStateChangeText(const ILanguageKey* key);
    void GoToStateChangeCharacter(engine::Sprite* icon, const ILanguageKey* key);
    void GoToStateHideCharacter();
    void Hide() { GoToStateHideCharacter(); }
    void ClearStates();
    void Clear();

    // The first character whose portrait is that very sprite; null when none is.
    static ICharacter* GetCharacter(const std::vector<engine::Ref<ICharacter>>& characters,
                                    const engine::Sprite* icon);

    ICharacter* currentCharacter() const { return m_currentCharacter.get(); }
    IDialogue* currentDialogue() const { return m_currentDialogue.get(); }
    void SetCurrentCharacter(ICharacter* character) { m_currentCharacter = character; }
    void SetCurrentDialogue(IDialogue* dialogue) { m_currentDialogue = dialogue; }
    std::size_t taskCount() const { return m_animationTasks.size(); }
    // The names of the queued tasks, first first.
    std::vector<std::string> TaskNames() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Queue(std::unique_ptr<IAnimationTask> task) { m_animationTasks.push_back(std::move(task)); }
    void QueueAnimation(IAnimation* animation, AnimationType type);
    void QueueCharacterState(ICharacter* character, bool state);
    void QueueDialogueState(IDialogue* dialogue, bool state);
    void QueueBubble(IDialogue* bubble, const ILanguageKey* key);
    void LogStart(std::string_view state) const;

    std::vector<engine::Ref<ICharacter>> m_characters;
    engine::Ref<ICharacter> m_currentCharacter;
    engine::Ref<IDialogue> m_currentDialogue;
    engine::Ref<IAnimation> m_animation;
    int m_frameID = 0;
    std::vector<std::unique_ptr<IAnimationTask>> m_animationTasks;
};

} // namespace Vexmoor::UI::LevelSelector
