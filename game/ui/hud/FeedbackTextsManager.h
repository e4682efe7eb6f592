#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "game/core/Pool.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

enum class FeedbackTextAnimation : std::int32_t
{
    FlyingFadeIn = 0,
};

// A damage number in the world: its text (the first among its children) is sized by its distance to
// the player when set, so that numbers close to the player stay small, and the rise its animation gives
// it is flattened in the late frame while the player was within 4 m. Enabling it shrinks the text to
// nothing (its animation grows it); the animation's last state (FeedbackTextFinish) deactivates it.
class FeedbackText final : public Script
{
public:
    static constexpr float NEAR_DISTANCE = 4.0f;

    // The font size at a distance d from the player: max(-1.53 |(d - 4)^3| + 4, 1) under 4 m, else
    // 0.003 (d - 0.4)^2 + 4.
    static float FontSizeAt(float distance);
    // The factor the late frame applies to the text's height at a distance d of at most 4 m:
    // clamp(-0.2 (d - 4)^2 + 1, 0.4, 1).
    static float RiseFactorAt(float distance);

    void SetText(std::string_view text);
    float playerDist() const { return m_playerDist; }
    engine::Text* text() const { return m_text.get(); }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnLateFrame() override;

private:
    engine::Ref<engine::Text> m_text;
    float m_playerDist = 0.0f;
};

// The state behaviour of a damage number's last animation state: entering it deactivates the pooled
// number (the parent of the animator's object), which returns it to the pool.
class FeedbackTextFinish final : public engine::StateMachineBehaviour
{
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};

// The damage numbers of practice targets and pipes: pooled copies of one template (10 made on
// creation, more when all are in use). ThrowText is virtual for the level tests' double. Main thread
// only.
class FeedbackTextsManager : public Singleton<FeedbackTextsManager>
{
public:
    static constexpr int DEFAULT_START_SIZE = 10;

    // Shows the text at the position, facing the direction; the animation kind is accepted and not
    // used. Nothing without a template.
    virtual void ThrowText(const engine::Vector3& position, const engine::Vector3& direction,
                           FeedbackTextAnimation feedbackTextAnimation, std::string_view text);

    Pool<FeedbackText>* pool() const { return m_pool.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    engine::Ref<FeedbackText> m_template;
    std::unique_ptr<Pool<FeedbackText>> m_pool;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::FeedbackTextAnimation>
{
    static constexpr EnumEntry entries[] = {{"FlyingFadeIn", 0}};
};
