#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Fades a canvas group's alpha toward a target while the component is on. Each frame the clock grows
// by the frame time (game or real time, by the mode) x the speed, and the alpha moves by that clock
// (at most 1) of the way left to the target, so it closes in faster as the clock runs; once the clock
// passes 1, OnComplete is raised and the fade stops at the target.
class CanvasFadeController : public Script
{
public:
    enum class TimeMode : std::int32_t
    {
        Scale = 0,
        Unscale = 1,
    };

    // Switches the fade on from clock 0; a start value of 0 or more is set as the alpha first, a
    // negative one fades from the current alpha.
    void Play(float startValue);
    // Switches it off where it is.
    void Pause();
    // Switches it off at the target.
    void Stop();

    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    engine::CanvasGroup* Target() const { return m_target.get(); }
    void SetTarget(engine::CanvasGroup* target) { m_target = target; }
    void SetMode(TimeMode mode) { m_mode = mode; }

    engine::Event<> OnComplete;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;

private:
    engine::Ref<engine::CanvasGroup> m_target;
    float m_speed = 5.0f;
    float m_alpha = 0.0f;
    TimeMode m_mode = TimeMode::Scale;
    float m_time = 0.0f;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::CanvasFadeController::TimeMode>
{
    static constexpr EnumEntry entries[] = {{"Scale", 0}, {"Unscale", 1}};
};
