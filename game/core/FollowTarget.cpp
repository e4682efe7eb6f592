/*
 * Turns a world pose into an offset from the target, then rebuilds the world pose from that offset
 * each late frame. The follower's own transform is cached in OnStart, and until then the late
 * frame moves nothing.
 */
#include "game/core/FollowTarget.h"

namespace Vexmoor {

FollowTarget::FollowTarget() = default;
FollowTarget::~FollowTarget() = default;

void FollowTarget::SetLocalPositionAndRotation(const engine::Vector3& position,
                                               const engine::Quaternion& rotation)
{
    engine::Transform* target = m_target.get();
    if (target == nullptr) return;
    m_offsetPosition = target->InverseTransformPoint(position);
    // The inverse goes on the left so that target rotation * offset gives the wanted rotation back
    // in OnLateFrame.
    m_offsetRotation = engine::Quaternion::Inverse(target->rotation()) * rotation;
}

void FollowTarget::OnStart()
{
    TargetScript::OnStart();
    m_transform = transform();
}

void FollowTarget::OnLateFrame()
{
    TargetScript::OnLateFrame();
    engine::Transform* target = m_target.get();
    if (target == nullptr || m_transform == nullptr) return;
    m_transform->SetPositionAndRotation(target->TransformPoint(m_offsetPosition),
                                        target->rotation() * m_offsetRotation);
    // A world scale is written as a local one, so the sizes match when this object's parents add
    // no scale.
    m_transform->SetLocalScale(target->lossyScale());
}

void FollowTarget::VisitFields(engine::FieldVisitor& visitor)
{
    TargetScript::VisitFields(visitor);
    engine::Field(visitor, "OffsetPosition", m_offsetPosition);
    engine::Field(visitor, "OffsetRotation", m_offsetRotation);
}

} // namespace Vexmoor
