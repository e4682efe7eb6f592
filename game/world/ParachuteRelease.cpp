/*
 * Moves a load between its parachute and the world over the parachute's repeated lives. Creation
 * records the load's parent and local placement, activation writes them back, and deactivation
 * detaches the load or leaves it, depending on the parachute's state at that moment. OnCreate must
 * run before the first activation, because OnActivate applies the recorded values without checking
 * that they were taken.
 */
#include "game/world/ParachuteRelease.h"

#include "engine/core/FieldVisitor.h"
#include "engine/scene/GameObject.h"

namespace Vexmoor {

ParachuteRelease::ParachuteRelease() = default;
ParachuteRelease::~ParachuteRelease() = default;

void ParachuteRelease::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

void ParachuteRelease::OnCreate()
{
    Script::OnCreate();
    m_parachute = GetComponent<Parachute>();
    const engine::Transform* load = m_target.get();
    if (load == nullptr) return;
    m_parent = load->parent();
    m_position = load->localPosition();
    m_rotation = load->localRotation();
    m_scale = load->localScale();
}

void ParachuteRelease::OnActivate()
{
    Script::OnActivate();
    engine::Transform* load = m_target.get();
    if (load == nullptr) return;
    engine::Transform* parent = m_parent.get();
    // The parent is set first because the placement written next is relative to it.
    load->SetParent(parent, false);
    load->SetLocalPositionAndRotation(m_position, m_rotation);
    load->SetLocalScale(m_scale);
    if (parent != nullptr) parent->gameObject()->SetActive(true);
    load->gameObject()->SetActive(true);
}

void ParachuteRelease::OnDeactivate()
{
    const Parachute* parachute = m_parachute.get();
    engine::Transform* load = m_target.get();
    // The second argument of SetParent keeps the world placement, so the load does not jump when
    // it loses its parent.
    if (load != nullptr && load->gameObject()->activeSelf() && parachute != nullptr &&
        !parachute->IsFalling())
        load->SetParent(nullptr, true);
    Script::OnDeactivate();
}

} // namespace Vexmoor
