/*
 * Collects forces between physics steps in an array sized in OnStart. AddForce writes at m_index,
 * and OnPhysicsStep applies the entries below it and rewinds it, so the array is reused without
 * being cleared.
 */
#include "game/core/RigidbodyController.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace Vexmoor {

RigidbodyController::RigidbodyController() = default;
RigidbodyController::~RigidbodyController() = default;

void RigidbodyController::AddForce(const Force& force)
{
    // The array is empty until OnStart, so forces added before then are dropped too.
    if (m_index >= static_cast<std::int32_t>(m_forces.size())) return;
    m_forces[static_cast<std::size_t>(m_index)] = force;
    ++m_index;
}

void RigidbodyController::OnEditorReset()
{
    m_rigidbody = GetComponent<engine::Rigidbody>();
}

void RigidbodyController::OnCreate()
{
    Script::OnCreate();
    // A controller added without an authored rigidbody takes the one of its object, as on adding.
    if (!m_rigidbody) OnEditorReset();
}

void RigidbodyController::OnActivate()
{
    Script::OnActivate();
    m_index = 0;
}

void RigidbodyController::OnStart()
{
    Script::OnStart();
    // A negative limit becomes 0, since the cast to size_t would otherwise ask for a huge array.
    m_forces.assign(static_cast<std::size_t>(std::max<std::int32_t>(m_maxForces, 0)), Force{});
    if (!m_rigidbody)
        engine::Debug::LogError("RigidbodyController on \"" + name() +
                                "\" has no rigidbody: its forces are dropped");
}

void RigidbodyController::OnPhysicsStep()
{
    Script::OnPhysicsStep();
    const std::int32_t count = m_index;
    // Rewinding before the body check discards the stored forces even without a rigidbody;
    // otherwise the buffer would fill up and hold stale entries.
    m_index = 0;
    engine::Rigidbody* body = m_rigidbody.get();
    if (body == nullptr) return;
    for (std::int32_t i = 0; i < count; ++i)
        body->AddForce(static_cast<engine::Vector3>(m_forces[static_cast<std::size_t>(i)]),
                       engine::ForceMode::Force);
}

void RigidbodyController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_rigidbody", m_rigidbody);
    engine::Field(visitor, "m_maxForces", m_maxForces);
}

} // namespace Vexmoor
