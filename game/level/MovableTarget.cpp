#include "game/level/MovableTarget.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

MovableTarget::MovableTarget() = default;
MovableTarget::~MovableTarget() = default;

void MovableTarget::VisitFields(engine::FieldVisitor& visitor)
{
    Target::VisitFields(visitor);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "m_startPosition", m_startPosition);
    engine::Field(visitor, "m_endPosition", m_endPosition);
    engine::Field(visitor, "pointDistances", pointDistances);
}

void MovableTarget::OnCreate()
{
    Target::OnCreate();
    m_worldStartPosition = transform()->TransformPoint(m_startPosition);
    m_worldEndPosition = transform()->TransformPoint(m_endPosition);
    transform()->SetPosition(m_worldStartPosition);
    m_active = false;
}

void MovableTarget::ExecuteTarget()
{
    m_active = true;
}

void MovableTarget::Kill()
{
    TakeDown();
}

void MovableTarget::ResetTarget()
{
    ClearFlags();
    transform()->SetPosition(m_worldStartPosition);
    m_time = 0.0f;
}

void MovableTarget::OnFrame()
{
    if (!m_active) return;
    if (m_time >= 1.0f) {
        m_active = false;
        m_finalized = true;
    }
    m_time += speed * engine::Time::deltaTime();
    const float along = engine::Mathf::Clamp01(engine::Mathf::PingPong(m_time, 1.0f));
    transform()->SetPosition(m_worldStartPosition + (m_worldEndPosition - m_worldStartPosition) * along);
}

} // namespace Vexmoor
