#pragma once

#include <cstdint>
#include <string>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/Script.h"
#include "game/level/IActionObject.h"

namespace engine {
class Animator;
}

namespace Vexmoor {

// Which animator state is current, counting the state a transition leads to as current.
class AnimatorIsCurrentState
{
public:
    AnimatorIsCurrentState() = delete;

    // True when `id` is the short-name hash of the layer's current state, or, while the layer is in
    // a transition, of the state it leads to.
    static bool IsCurrentState(const engine::Animator& animator, int layer, std::int32_t id);
    static bool IsOtherState(const engine::Animator& animator, int layer, std::int32_t id)
    {
        return !IsCurrentState(animator, layer, id);
    }
    // Neither state is current.
    static bool IsOtherState(const engine::Animator& animator, int layer, std::int32_t idA, std::int32_t idB)
    {
        return IsOtherState(animator, layer, idA) && IsOtherState(animator, layer, idB);
    }
};

// A level's animated intro comic: pages that are states of its animator, with skip, next and
// previous buttons. It completes when the player skips it or when a state carrying
// AnimatorStateCompleteComic has played its share of its length; completion is raised once
// (OnComplete) until the comic is activated again. Next does nothing on the last page or during the
// intro, previous nothing on the first page or during the intro (a transition's target counts as the
// current page).
class Comic : public Script, public virtual IActionObject
{
public:
    static constexpr int SORTING_ORDER = 1000;

    void CompleteAnimation();
    void OnSkip();
    void OnNext();
    void OnPrev();

    engine::Animator* Animator() const { return m_animator.get(); }
    engine::Event<>& OnComplete() { return m_onComplete; }
    bool IsComplete() const { return m_isComplete; }
    bool IsUncomplete() const { return !m_isComplete; }

    // Takes the canvas and the animator of its own object.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDestroyed() override;

private:
    std::string m_nextTrigger;
    std::string m_prevTrigger;
    std::string m_introAnimationName;
    std::string m_firstAnimationName;
    std::string m_endAnimationName;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::Button> m_skipButton;
    engine::Ref<engine::Button> m_nextButton;
    engine::Ref<engine::Button> m_prevButton;
    engine::Event<> m_onComplete;
    std::int32_t m_nextID = 0;
    std::int32_t m_prevID = 0;
    std::int32_t m_introAnimationID = 0;
    std::int32_t m_firstAnimationID = 0;
    std::int32_t m_endAnimationID = 0;
    bool m_isComplete = false;
    engine::EventToken m_skipToken;
    engine::EventToken m_nextToken;
    engine::EventToken m_prevToken;
};

// Put on the comic's page states: once the state's normalized time passes m_completTime (0.9: 90 %
// of one play), the Comic on the animator's object completes (when it has not).
class AnimatorStateCompleteComic final : public engine::StateMachineBehaviour
{
public:
    float m_completTime = 0.9f;

    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
    void VisitFields(engine::FieldVisitor& visitor) override;
};

// Waits until the comic reports completion; a comic destroyed before it completes ends the wait too
// (nothing would ever complete it).
class WaitForComic final : public engine::WaitObject
{
public:
    explicit WaitForComic(Comic* comic) : m_comic(comic) {}

    bool KeepWaiting() override;

private:
    engine::Ref<Comic> m_comic;
};

} // namespace Vexmoor
