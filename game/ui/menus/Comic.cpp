/*
 * Turns button clicks into animator triggers and lets the animator's states decide which page of a
 * comic is shown. Completion comes either from the skip button or from a state behaviour that
 * watches playback; both check the completion flag and then call CompleteAnimation, which raises
 * the event. WaitForComic polls the same flag, so a waiting routine needs no subscription.
 * Activation clears the flag, which lets one object run through the cycle again.
 */
#include "game/ui/menus/Comic.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"

namespace Vexmoor {

bool AnimatorIsCurrentState::IsCurrentState(const engine::Animator& animator, int layer, std::int32_t id)
{
    if (animator.GetCurrentAnimatorStateInfo(layer).shortNameHash == id) return true;
    // During a blend both ends count: while page 1 leads into page 2, the ids of both match. The
    // next state is asked for only in a transition.
    return animator.IsInTransition(layer) && animator.GetNextAnimatorStateInfo(layer).shortNameHash == id;
}

void Comic::OnCreate()
{
    Script::OnCreate();
    if (engine::Button* skip = m_skipButton.get())
        m_skipToken = skip->onClick.AddListener([this] { OnSkip(); });
    if (engine::Button* next = m_nextButton.get())
        m_nextToken = next->onClick.AddListener([this] { OnNext(); });
    if (engine::Button* prev = m_prevButton.get())
        m_prevToken = prev->onClick.AddListener([this] { OnPrev(); });
    // The names are hashed once, here, so changing a name string after creation has no effect on
    // the ids used below.
    m_nextID = engine::Animator::StringToHash(m_nextTrigger);
    m_prevID = engine::Animator::StringToHash(m_prevTrigger);
    m_introAnimationID = engine::Animator::StringToHash(m_introAnimationName);
    m_firstAnimationID = engine::Animator::StringToHash(m_firstAnimationName);
    m_endAnimationID = engine::Animator::StringToHash(m_endAnimationName);
}

void Comic::OnDestroyed()
{
    // A button that is already gone resolves to null and is skipped; the others must drop their
    // listeners because the lambdas hold this comic's raw pointer.
    if (engine::Button* skip = m_skipButton.get()) skip->onClick.RemoveListener(m_skipToken);
    if (engine::Button* next = m_nextButton.get()) next->onClick.RemoveListener(m_nextToken);
    if (engine::Button* prev = m_prevButton.get()) prev->onClick.RemoveListener(m_prevToken);
    Script::OnDestroyed();
}

void Comic::OnActivate()
{
    Script::OnActivate();
    m_isComplete = false;
    if (engine::Canvas* canvas = m_canvas.get()) canvas->SetSortingOrder(SORTING_ORDER);
    if (engine::Animator* animator = m_animator.get()) animator->Rebind();
}

void Comic::OnEditorReset()
{
    m_canvas = GetComponent<engine::Canvas>();
    m_animator = GetComponent<engine::Animator>();
}

void Comic::CompleteAnimation()
{
    // Set before the event is raised, so a listener already sees the comic as complete and a skip
    // from inside it does nothing. This method has no check of its own; the callers make it.
    m_isComplete = true;
    m_onComplete.Invoke();
}

void Comic::OnSkip()
{
    if (!m_isComplete) CompleteAnimation();
}

void Comic::OnNext()
{
    const engine::Animator* animator = m_animator.get();
    if (animator == nullptr) return;
    // A click is refused as soon as the last page starts blending in, and stays refused until the
    // intro has finished blending out.
    if (AnimatorIsCurrentState::IsOtherState(*animator, 0, m_endAnimationID, m_introAnimationID))
        m_animator->SetTrigger(m_nextID);
}

void Comic::OnPrev()
{
    const engine::Animator* animator = m_animator.get();
    if (animator == nullptr) return;
    if (AnimatorIsCurrentState::IsOtherState(*animator, 0, m_firstAnimationID, m_introAnimationID))
        m_animator->SetTrigger(m_prevID);
}

void Comic::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_nextTrigger", m_nextTrigger);
    engine::Field(visitor, "m_prevTrigger", m_prevTrigger);
    engine::Field(visitor, "m_introAnimationName", m_introAnimationName);
    engine::Field(visitor, "m_firstAnimationName", m_firstAnimationName);
    engine::Field(visitor, "m_endAnimationName", m_endAnimationName);
    engine::Field(visitor, "m_canvas", m_canvas);
    engine::Field(visitor, "m_animator", m_animator);
    engine::Field(visitor, "m_skipButton", m_skipButton);
    engine::Field(visitor, "m_nextButton", m_nextButton);
    engine::Field(visitor, "m_prevButton", m_prevButton);
}

void AnimatorStateCompleteComic::OnStateUpdate(engine::Animator& animator,
                                               const engine::AnimatorStateInfo& stateInfo, int /*layerIndex*/)
{
    // The comparison is strict: with 0.9, a time of exactly 0.9 still waits. Later updates of the
    // same state pass this line again, so the flag check below keeps the event from repeating.
    if (stateInfo.normalizedTime <= m_completTime) return;
    Comic* comic = animator.GetComponent<Comic>();
    if (comic != nullptr && comic->IsUncomplete()) comic->CompleteAnimation();
}

void AnimatorStateCompleteComic::VisitFields(engine::FieldVisitor& visitor)
{
    engine::StateMachineBehaviour::VisitFields(visitor);
    engine::Field(visitor, "m_completTime", m_completTime);
}

bool WaitForComic::KeepWaiting()
{
    // A null comic ends the wait at the first poll.
    const Comic* comic = m_comic.get();
    return comic != nullptr && comic->IsUncomplete();
}

} // namespace Vexmoor
