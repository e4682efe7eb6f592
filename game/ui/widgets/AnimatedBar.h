#pragma once

#include <cstdint>

#include "engine/content/PersistentEvent.h"
#include "game/ui/widgets/Bar.h"

namespace Vexmoor {

// A fill bar that moves toward its newest target: each frame the shown value closes in by
// Lerp(shown, target, dt x damping) (the factor clamped to 0..1), with m_increaseDamp while rising and
// m_decreaseDamp while falling, and snaps to the target once within SNAP_DISTANCE, raising m_completed.
// Set with the value shown, when no other target is pending, does nothing; any other Set replaces the
// target, also while the bar still moves toward an earlier one (a Set of the value shown then stops
// it there). InstanceSet jumps without the completion event.
//
// At start, with m_useInitialValue, shown value and target are m_initialValue. A new bar is animating,
// so its first frame writes the fill, snaps and raises m_completed once.
class AnimatedBar final : public Bar
{
public:
    static constexpr float SNAP_DISTANCE = 0.05f;

    enum class TimeMode : std::int32_t
    {
        Scale = 0,
        Unscale = 1,
    };
    enum class State : std::int32_t
    {
        Animated = 0,
        Stop = 1,
    };

    void Set(float value) override;
    void Set(float value, Range<float> range) override;
    void InstanceSet(float value);
    void InstanceSet(float value, Range<float> range);

    float InitialValue() const { return m_initialValue; }
    void SetInitialValue(float value) { m_initialValue = value; }
    // The value shown.
    float Value() const { return m_currentValue; }
    float EndValue() const { return m_endValue; }
    float Damp() const { return m_damp; }
    State state() const { return m_state; }

    engine::PersistentEvent<> m_completed;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    float m_initialValue = 0.0f;
    float m_decreaseDamp = 5.0f;
    bool m_useInitialValue = true;
    float m_increaseDamp = 15.0f;
    TimeMode m_timeMode = TimeMode::Scale;
    float m_currentValue = 0.0f;
    float m_endValue = 0.0f;
    float m_damp = 0.0f;
    State m_state = State::Animated;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::AnimatedBar::TimeMode>
{
    static constexpr EnumEntry entries[] = {{"Scale", 0}, {"Unscale", 1}};
};
template <> struct engine::EnumNames<Vexmoor::AnimatedBar::State>
{
    static constexpr EnumEntry entries[] = {{"Animated", 0}, {"Stop", 1}};
};
