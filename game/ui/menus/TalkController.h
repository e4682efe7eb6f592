#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"
#include "game/ui/menus/Talk.h"

namespace engine {
class Sprite;
}

namespace Vexmoor {

class DialogueController;
class LanguageKey;

// Plays a talk on two speech bubbles, one per side: the side whose turn it is draws its line, the
// other hides its text (or, in a full-screen talk, is switched off), and each finished line leads to
// the line it names as next (not the list's order) until a line names none, when OnCompleted is
// raised. A single line can be shown outside any talk (ForceShowDialogue); it ends the same way.
// OnCompleteDialogue is raised as each line ends, after which its subscribers are dropped.
class TalkController : public Script
{
public:
    void StartTalk(Talk* talk);
    void ForceShowDialogue(TalkType type, engine::Sprite* icon, LanguageKey* text, float speed, float delay,
                           bool isRightDirection, std::function<void()> onComplete = {});
    void SetDialogue(const Dialogue& dialogue);
    void SetDialogue(TalkType type, engine::Sprite* icon, LanguageKey* text, float speed, float delay,
                     bool isRightDirection);

    Talk* currentTalk() const { return m_currentTalk.get(); }
    Dialogue* currentDialogue() const { return m_currentDialogue.get(); }
    void SetControllers(DialogueController* left, DialogueController* right);
    // The image that shows a full-screen talk's background (may be null).
    void SetBackground(engine::Image* background) { m_background = background; }

    engine::Event<> OnCompleted;
    engine::Event<> OnCompleteDialogue;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDestroyed() override;

private:
    void OnCompletedDialogue();
    void Subscribe();
    void Unsubscribe();

    engine::Ref<DialogueController> m_leftController;
    engine::Ref<DialogueController> m_rigtController;
    engine::Ref<engine::Image> m_background;
    engine::Ref<Talk> m_currentTalk;
    engine::Ref<Dialogue> m_currentDialogue;
    engine::Ref<DialogueController> m_subscribedLeft;
    engine::Ref<DialogueController> m_subscribedRight;
};

} // namespace Vexmoor
