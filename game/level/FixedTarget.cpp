/*
 * Raises a target through its animator and lets a timer bring it down again. OnCreate ties the
 * timer to GoDown, and OnFrame advances it only while the target is up.
 */
#include "game/level/FixedTarget.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Hash.h"
#include "engine/runtime/Time.h"

namespace Vexmoor {

namespace {
constexpr std::int32_t ACTIVE_ID = engine::StringToHash("Active");
} // namespace

FixedTarget::FixedTarget() = default;
FixedTarget::~FixedTarget() = default;

void FixedTarget::VisitFields(engine::FieldVisitor& visitor)
{
    Target::VisitFields(visitor);
    engine::Field(visitor, "animatorController", animatorController);
    engine::Field(visitor, "duration", duration);
    engine::Field(visitor, "pointDistances", pointDistances);
}

void FixedTarget::OnCreate()
{
    Target::OnCreate();
    m_active = false;
    // Read once at creation: a later change of `duration` does not reach the timer through this
    // class.
    m_timer.duration = duration;
    m_timer.autoReset = false;
    m_timer.OnElapsed.Add(this, &FixedTarget::GoDown);
}

void FixedTarget::ExecuteTarget()
{
    GoUp();
}

void FixedTarget::GoUp()
{
    SetAnimatorActive(true);
    m_active = true;
}

void FixedTarget::GoDown()
{
    SetAnimatorActive(false);
    m_active = false;
    m_finalized = true;
}

void FixedTarget::ResetTarget()
{
    ClearFlags();
    SetAnimatorActive(false);
    m_timer.Stop();
}

void FixedTarget::OnFrame()
{
    if (!m_active) return;
    // GoUp leaves the timer alone; the first frame after it starts the timer, and the test keeps
    // later frames from restarting it.
    if (!m_timer.IsActive()) m_timer.Start();
    m_timer.Update(engine::Time::deltaTime());
}

void FixedTarget::SetAnimatorActive(bool active)
{
    if (engine::Animator* animator = animatorController.get()) animator->SetBool(ACTIVE_ID, active);
}

} // namespace Vexmoor
