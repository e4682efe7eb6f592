/*
 * Small independent scripts that drive a transform, a line renderer, an animator's speed and the
 * active flags of child objects. They share no state: two work every frame, one at each activation
 * and one when an animator state is entered. Their settings come through VisitFields, and the
 * per-frame ones read them afresh, so a changed value shows on the next frame.
 */
#include "game/ui/widgets/AnimatorWidgets.h"

#include "engine/animation/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Utility.h"

namespace Vexmoor {

void BasicAnimationRotation::OnFrame()
{
    // Scaling by the frame time makes the turn independent of frame rate: speed 10 with dt 0.02
    // gives 0.2 degrees this frame.
    const float angle = m_speed * engine::Time::deltaTime();
    transform()->Rotate(engine::Vector3(m_x ? angle : 0.0f, m_y ? angle : 0.0f, m_z ? angle : 0.0f));
}

void BasicAnimationRotation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_speed", m_speed);
    engine::Field(visitor, "m_x", m_x);
    engine::Field(visitor, "m_y", m_y);
    engine::Field(visitor, "m_z", m_z);
}

void AnimationLineRenderer::OnCreate()
{
    Script::OnCreate();
    m_line = GetComponent<engine::LineRenderer>();
}

void AnimationLineRenderer::OnFrame()
{
    engine::LineRenderer* line = m_line.get();
    // Index 1 exists from two points on; an object without a line renderer leaves m_line null and
    // is skipped too.
    if (line == nullptr || line->positionCount() < 2) return;
    line->SetPosition(1, endPosition);
}

void AnimationLineRenderer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "endPosition", endPosition);
}

void AnimatorSpeedSetter::OnActivate()
{
    Script::OnActivate();
    // Applied at this moment alone, so a later change of m_speed waits for the next activation.
    if (engine::Animator* animator = m_animator.get()) animator->SetSpeed(m_speed);
}

void AnimatorSpeedSetter::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_animator", m_animator);
    engine::Field(visitor, "m_speed", m_speed);
}

// Nothing is undone when the state is left: the children keep the flag until something else sets
// it. A child matching several names gets the same flag again, which changes nothing.
void AnimatorStateSetActiveObject::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                                int)
{
    engine::Transform* parent = animator.transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        for (const std::string& name : m_objectNames)
            if (Utility::StringContain(child->name(), name)) child->SetActive(m_isActive);
    }
}

void AnimatorStateSetActiveObject::VisitFields(engine::FieldVisitor& visitor)
{
    engine::StateMachineBehaviour::VisitFields(visitor);
    engine::Field(visitor, "m_objectNames", m_objectNames);
    engine::Field(visitor, "m_isActive", m_isActive);
}

} // namespace Vexmoor
