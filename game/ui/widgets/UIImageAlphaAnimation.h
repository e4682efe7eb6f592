#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Fades its image's alpha along three curves of time (m_speed x game time): enter (clamped between
// the alpha it started from and 1, one unit of time long), then idle (unclamped, for as long as it
// lasts), and after Stop exit (clamped between 0 and the alpha it started from, one unit long). Play
// and Stop restart from the alpha last written, in any state, so the image never jumps. Only the
// alpha of the image's colour changes.
class UIImageAlphaAnimation final : public Script
{
public:
    enum class State : std::int32_t
    {
        None = 0,
        Enter = 1,
        Idle = 2,
        Exit = 3,
    };

    void Play();
    void Stop();

    // The curves (authored with the scene).
    void SetCurves(engine::AnimationCurve enter, engine::AnimationCurve idle, engine::AnimationCurve exit)
    {
        m_enter = std::move(enter);
        m_idle = std::move(idle);
        m_exit = std::move(exit);
    }
    State state() const { return m_state; }
    float Alpha() const { return m_alpha; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    void Write(float alpha);

    engine::AnimationCurve m_enter;
    engine::AnimationCurve m_idle;
    engine::AnimationCurve m_exit;
    float m_speed = 1.0f;
    engine::Ref<engine::Image> m_image;
    float m_time = 0.0f;
    State m_state = State::None;
    float m_alpha = 0.0f;
    float m_maxAlpha = 0.0f;
    float m_minAlpha = 0.0f;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::UIImageAlphaAnimation::State>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Enter", 1}, {"Idle", 2}, {"Exit", 3}};
};
