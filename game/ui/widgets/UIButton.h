#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/PersistentEvent.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"

namespace Vexmoor {

// A button that fires only once its press animation has played: a click and a completed pass of the
// animator through the state that carries a UIButtonAnimatorState, in either order, raise m_onClick in
// the late frame in which the second arrives; each pair fires once. A pass completed without a click
// stays latched until the next click.
class UIButton : public Script, public engine::IPointerClickHandler
{
public:
    engine::PersistentEvent<>& OnClick() { return m_onClick; }

    bool ClickPress() const { return m_clickPress; }
    bool CompletedAnimation() const { return m_colpletedAnimation; }
    // The animator's pass through the button's state ended (the state behaviour's call).
    void CompleteAnimation() { m_colpletedAnimation = true; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnLateFrame() override;

private:
    engine::PersistentEvent<> m_onClick;
    bool m_colpletedAnimation = false;
    bool m_clickPress = false;
};

// Put on the state of a UIButton's animator: leaving the state once after entering it completes the
// button's animation once.
class UIButtonAnimatorState final : public engine::StateMachineBehaviour
{
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

private:
    engine::Ref<UIButton> m_button;
    bool m_execute = false;
};

// A button whose press plays a sprite animation on its image (m_speed frames per second of real time)
// and clicks when the animation has run past its last frame and the finger is up; leaving the button
// while held cancels the press without a click.
class UIButtonSpriteAnimation final : public Script,
                                      public engine::IPointerDownHandler,
                                      public engine::IPointerUpHandler,
                                      public engine::IPointerExitHandler
{
public:
    enum class State : std::int32_t
    {
        None = 0,
        Animation = 1,
    };

    engine::PersistentEvent<> m_onClick;

    State state() const { return m_state; }
    // The image animated and its frames (authored with the scene).
    void SetAnimation(engine::Image* target, std::vector<engine::Ref<engine::Sprite>> frames)
    {
        m_target = target;
        m_animation = std::move(frames);
    }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    // Back to the normal state: not down, not completed, time 0, no override sprite.
    void Normal();

    engine::Ref<engine::Image> m_target;
    float m_speed = 2.5f;
    std::vector<engine::Ref<engine::Sprite>> m_animation;
    bool m_isDown = false;
    bool m_isCompleted = false;
    float m_time = 0.0f;
    State m_state = State::None;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::UIButtonSpriteAnimation::State>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Animation", 1}};
};
