/*
 * Adds curve-driven rotations to a list of bones for a limited time. Play enables the component
 * and rewinds the entries, and activation registers it with LogicManager, whose late update then
 * calls ProcessLateUpdate. Each step turns the bones and advances the entries' clocks, and once
 * all have completed the component disables itself and raises the completion event.
 */
#include "game/enemies/ZombieHitAnimation.h"

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "game/core/LogicManager.h"

namespace Vexmoor {

void ZombieHitAnimation::AnimationData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "target", target);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "duration", duration);
    engine::Field(visitor, "pitchEnable", pitchEnable);
    engine::Field(visitor, "pitchCurve", pitchCurve);
    engine::Field(visitor, "ammountPitch", ammountPitch);
    engine::Field(visitor, "yawEnable", yawEnable);
    engine::Field(visitor, "yawCurve", yawCurve);
    engine::Field(visitor, "ammountYaw", ammountYaw);
    engine::Field(visitor, "rollEnable", rollEnable);
    engine::Field(visitor, "rollCurve", rollCurve);
    engine::Field(visitor, "ammountRoll", ammountRoll);
    engine::Field(visitor, "time", time);
    engine::Field(visitor, "complete", complete);
}

ZombieHitAnimation::ZombieHitAnimation() = default;
ZombieHitAnimation::~ZombieHitAnimation() = default;

void ZombieHitAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_mode", m_mode);
    engine::Field(visitor, "m_animation", m_animation);
    engine::Field(visitor, "m_onStart", m_onStart);
    engine::Field(visitor, "m_onComplete", m_onComplete);
}

void ZombieHitAnimation::OnActivate()
{
    Script::OnActivate();
    LogicManager::Add(this);
}

void ZombieHitAnimation::OnDeactivate()
{
    LogicManager::Remove(this);
    Script::OnDeactivate();
}

void ZombieHitAnimation::Play()
{
    // Being enabled is the only sign of a running flinch, so this must be read before SetEnabled
    // below, or every start would raise a completion first.
    if (enabled()) m_onComplete.Invoke();
    SetEnabled(true);
    for (AnimationData& entry : m_animation) {
        entry.time = 0.0f;
        entry.complete = false;
    }
    // -1 or 0, the 0 counting as +1.
    m_rotationSign = engine::Random::Range(-1, 1) < 0 ? -1.0f : 1.0f;
    m_onStart.Invoke();
}

void ZombieHitAnimation::ProcessLateUpdate()
{
    const float dt =
        m_mode == TimeMode::UnScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    bool allComplete = true;
    for (AnimationData& entry : m_animation) {
        // Entries run on their own clocks: one that has finished adds no more rotation while the
        // others continue.
        if (entry.time < entry.duration) {
            const float pitch =
                entry.pitchEnable ? entry.ammountPitch * entry.pitchCurve.Evaluate(entry.time) : 0.0f;
            // Only yaw takes the drawn sign, so pitch and roll turn the same way in every play.
            const float yaw = entry.yawEnable
                                  ? m_rotationSign * entry.ammountYaw * entry.yawCurve.Evaluate(entry.time)
                                  : 0.0f;
            const float roll =
                entry.rollEnable ? entry.ammountRoll * entry.rollCurve.Evaluate(entry.time) : 0.0f;
            // An entry whose bone is gone still advances its time, so it cannot hold up the
            // completion.
            if (engine::Transform* bone = entry.target.get())
                bone->SetLocalRotation(bone->localRotation() * engine::Quaternion::Euler(pitch, yaw, roll));
            // The curves were sampled before this advance, so the first step uses time 0. With
            // speed 2, duration 1 and a frame of 0.25, the time goes 0, 0.5, 1; 1 is not above 1,
            // so the entry completes on the third step.
            entry.time += dt * entry.speed;
            entry.complete = entry.time > entry.duration;
        } else {
            // A time that lands exactly on the duration is past the last step too: without this the
            // entry would never complete and the flinch would never end.
            entry.complete = true;
        }
        allComplete = allComplete && entry.complete;
    }
    if (!allComplete) return;
    // Disabling comes before the event so that a listener may call Play again: it finds the
    // component idle, raises no second completion, and its restart is not switched off afterwards.
    SetEnabled(false);
    m_onComplete.Invoke();
}

} // namespace Vexmoor
