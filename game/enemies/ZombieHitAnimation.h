#pragma once

#include <vector>

#include "engine/content/PersistentEvent.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Transform.h"
#include "game/core/IQuorvelUpdates.h"
#include "game/core/Script.h"

namespace Vexmoor {

// A short procedural flinch played on top of a character's animation when a hit does not start a full
// hit-reaction state: for each listed bone, curves of pitch, yaw and roll (degrees at curve value 1) are
// added to the bone's local rotation after the animator has posed it, for that frame only (the animator
// writes the pose anew every frame, so nothing accumulates).
//
// It is idle while disabled and playing while enabled: enabling registers it with the update loop's
// late phase (LogicManager), disabling unregisters it. Play starts (or restarts) a flinch; the last entry
// completing disables it again. A character keeps its flinches disabled until a hit plays them; disabling
// one from outside stops it without an event. Main thread only.
class ZombieHitAnimation final : public Script, public IQuorvelLateUpdate
{
public:
    enum class TimeMode
    {
        Scale = 0,
        UnScale = 1,
    };

    // One flinching bone. `time` and `complete` are the running state of the current play.
    struct AnimationData
    {
        engine::Ref<engine::Transform> target;
        // Curve time advances this many times faster than frame time.
        float speed = 1.0f;
        // Length of the flinch in curve time; authored positive.
        float duration = 1.0f;
        bool pitchEnable = false;
        engine::AnimationCurve pitchCurve;
        float ammountPitch = 10.0f;
        bool yawEnable = false;
        engine::AnimationCurve yawCurve;
        float ammountYaw = 10.0f;
        bool rollEnable = false;
        engine::AnimationCurve rollCurve;
        float ammountRoll = 10.0f;
        float time = 0.0f;
        bool complete = false;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    ZombieHitAnimation();
    ~ZombieHitAnimation() override;

    // Starts a flinch: when one is running it ends first (m_onComplete is raised); then the component is
    // enabled, every entry restarts at time 0, the yaw side (rotationSign) is drawn +1 or -1 with even
    // odds from the engine's global random source, and m_onStart is raised.
    void Play();

    // One step (called by LogicManager once per frame in its second late pass): with dt the scaled frame
    // time (Scale) or the unscaled one (UnScale), every entry whose time is below its duration turns its
    // bone by Euler(pitch, rotationSign × yaw, roll) on the right of its local rotation, each axis being
    // amount × curve(time) when enabled, then advances its time by dt × speed; an entry is complete once
    // its time passes (or reaches, on the next step) its duration. When every entry is complete (or there is
    // none) the component disables itself and raises m_onComplete.
    void ProcessLateUpdate() override;

    TimeMode mode() const { return m_mode; }
    void SetMode(TimeMode mode) { m_mode = mode; }
    std::vector<AnimationData>& animation() { return m_animation; }
    const std::vector<AnimationData>& animation() const { return m_animation; }
    float rotationSign() const { return m_rotationSign; }
    engine::PersistentEvent<>& onStart() { return m_onStart; }
    engine::PersistentEvent<>& onComplete() { return m_onComplete; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    TimeMode m_mode = TimeMode::Scale;
    std::vector<AnimationData> m_animation;
    engine::PersistentEvent<> m_onStart;
    engine::PersistentEvent<> m_onComplete;
    float m_rotationSign = 1.0f;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::ZombieHitAnimation::TimeMode>
{
    static constexpr EnumEntry entries[] = {{"Scale", 0}, {"UnScale", 1}};
};
