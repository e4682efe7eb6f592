#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The hop of a dropped pickup from where it was dropped to where it lands: 1 / m_speed seconds (0.2 s by
// default) along a cubic Bezier curve through start, start + right x d / 2, end + up x d / 2 and end (d the
// distance from start to end, end raised by m_heightOffset), eased by m_animationCurve (linear 0..1 by
// default), in scaled or real time. The component is enabled only while the item hops; the item's spacer is
// off meanwhile and comes back on when the hop ends, the item resting where the last step put it.
class ItemDropAnimation final : public Script
{
public:
    enum class TimeMode
    {
        Scale = 0,
        Unscale = 1,
    };

    ItemDropAnimation();
    ~ItemDropAnimation() override;

    // Starts the hop: component on, from `start` to `end`, the spacer off, the item at the start.
    void Play(const engine::Vector3& start, const engine::Vector3& end, const engine::Vector3& right,
              const engine::Vector3& up);
    bool IsPlaying() const { return enabled(); }
    // The resting point of the current (or last) hop.
    const engine::Vector3& EndPosition() const { return m_endPosition; }

    // Disables the component (it waits for a drop).
    void OnEditorReset() { SetEnabled(false); }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Off until a drop plays it.
    void OnCreate() override;
    // A hop cut short (the item taken or put away) does not carry into the item's next life.
    void OnDeactivate() override;

private:
    engine::Vector3 PointAt(float t) const;

    engine::Ref<engine::Behaviour> m_spacer;
    float m_speed = 5.0f;
    float m_heightOffset = 0.3f;
    TimeMode m_timeMode = TimeMode::Scale;
    engine::AnimationCurve m_animationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    engine::Vector3 m_startPosition;
    engine::Vector3 m_endPosition;
    engine::Vector3 m_right;
    engine::Vector3 m_up;
    float m_time = 0.0f;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::ItemDropAnimation::TimeMode>
{
    static constexpr EnumEntry entries[] = {{"Scale", 0}, {"Unscale", 1}};
};
