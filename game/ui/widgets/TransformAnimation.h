#pragma once

#include <algorithm>
#include <type_traits>

#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/TargetScript.h"
#include "game/ui/widgets/IAnimation.h"

namespace Vexmoor {

// A show/hide animation of a transform between two poses of type TData (an ITranformAnimationData
// that describes its fields). Each frame the running pose is applied with the fraction of its duration
// that has passed (game time with scaleTime, else real time), until the duration is over, when it
// pauses. Show jumps to the hidden pose and starts the shown one; Hide the other way round. GoToShow
// pauses at the shown pose; GoToHide puts the hidden pose on but leaves the clock running, so that a
// pose started before runs on from its clock in the next frame. ApplyData moves toward the pose by
// the fraction t (0..1) of what remains; at t = 1 the pose is reached.
template <class TData> class TransformAnimation : public TargetScript<engine::Transform>, public IAnimation
{
    static_assert(std::is_base_of_v<ITranformAnimationData, TData>);

public:
    float Show() override
    {
        GoToHide();
        return StartAnimation(&m_show);
    }
    float Hide() override
    {
        GoToShow();
        return StartAnimation(&m_hide);
    }
    void GoToShow() override
    {
        m_isPause = true;
        ApplyData(m_show, 1.0f);
    }
    void GoToHide() override
    {
        m_isPause = false;
        ApplyData(m_hide, 1.0f);
    }

    TData& show() { return m_show; }
    TData& hide() { return m_hide; }
    bool isPaused() const { return m_isPause; }

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        TargetScript<engine::Transform>::VisitFields(visitor);
        engine::Field(visitor, "m_show", m_show);
        engine::Field(visitor, "m_hide", m_hide);
        engine::Field(visitor, "scaleTime", scaleTime);
    }

    bool scaleTime = false;

protected:
    TransformAnimation() = default;

    virtual void ApplyData(const TData& data, float t) = 0;

    void OnFrame() override
    {
        if (m_isPause || m_animation == nullptr) return;
        m_time += scaleTime ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
        const float t = m_duration > 0.0f ? std::clamp(m_time / m_duration, 0.0f, 1.0f) : 1.0f;
        ApplyData(*m_animation, t);
        if (m_time > m_duration) m_isPause = true;
    }

    // The fraction t, limited to 0..1, of the way from `value` to `pose`.
    template <class V> static V Toward(const V& value, const V& pose, float t)
    {
        return value + (pose - value) * std::clamp(t, 0.0f, 1.0f);
    }

private:
    float StartAnimation(const TData* data)
    {
        m_animation = data;
        m_isPause = false;
        m_duration = data->GetDurtaion();
        m_time = 0.0f;
        return m_duration;
    }

    TData m_show;
    TData m_hide;
    const TData* m_animation = nullptr;
    float m_time = 0.0f;
    float m_duration = 0.0f;
    bool m_isPause = false;
};

} // namespace Vexmoor
