#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// The entry of a posted objective line: its text appears large in the upper middle of the screen,
// swells and shrinks back, rests, then shrinks to its place in the list. It moves its own transform
// (the line's body, which the list's layout does not place: the layout places the line, and the body
// rests at its local place in it, so a line that moves in the list meanwhile is still reached), in
// unscaled time, while it is enabled:
//   StartPreScale: the scale moves towards start scale x m_preScale by clamp01(t), t growing by
//     dt x m_preScaleSpeed; past 1 -> EndPreScale;
//   EndPreScale: back towards the start scale the same way; past 1 -> WaitTime;
//   WaitTime: m_idleTime seconds -> Move;
//   Move: the scale towards 1 by clamp01(dt x m_scaleSpeed summed) and the local position towards
//     its resting place by clamp01(dt x m_moveSpeed summed); once both pass 1 the entry completes.
// Each move is a linear interpolation from the current value, applied each frame. While the entry
// runs the counter and icon group (m_content) is hidden and the text centred.
class HUDObjectiveAnimation final : public Script
{
public:
    enum class State : std::int32_t
    {
        StartPreScale = 0,
        EndPreScale = 1,
        WaitTime = 2,
        Move = 3,
    };

    // The entry's start-up, to be awaited: records the body's local position as its resting place,
    // remembers the text's alignment, hides the content and centres the text, waits for the end of
    // the frame, then places the body at `from` (world) at `scale`, records the start scale, zeroes
    // its timers, enters StartPreScale and enables itself (unless it was completed meanwhile).
    engine::Routine StartAnimation(engine::Vector3 from, float scale);
    // Ends the entry at once: scale 1, at its resting place, the content shown, the alignment back,
    // the component disabled. Nothing when no entry runs.
    void Complete();

    State state() const { return m_state; }
    bool IsRunning() const { return m_running; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;

private:
    engine::Ref<engine::Transform> m_content;
    engine::Ref<engine::Text> m_description;
    float m_preScaleSpeed = 2.0f;
    float m_preScale = 1.1f;
    float m_moveSpeed = 2.0f;
    float m_scaleSpeed = 5.0f;
    float m_idleTime = 5.0f;
    // The body's resting local position.
    engine::Vector3 m_destination;
    engine::Vector3 m_initialScale = engine::Vector3::one();
    State m_state = State::StartPreScale;
    float m_scaleTime = 0.0f;
    float m_moveTime = 0.0f;
    float m_waitTime = 0.0f;
    float m_preScaleStartTime = 0.0f;
    float m_preScaleEndTime = 0.0f;
    engine::TextAlignment m_alignmentOptions = engine::TextAlignment::TopLeft;
    bool m_running = false;
};

} // namespace Vexmoor::UI::Hud

template <> struct engine::EnumNames<Vexmoor::UI::Hud::HUDObjectiveAnimation::State>
{
    static constexpr EnumEntry entries[] = {
        {"StartPreScale", 0}, {"EndPreScale", 1}, {"WaitTime", 2}, {"Move", 3}};
};
