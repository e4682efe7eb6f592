/*
 * Turns incoming damage into a physics push, which the m_disablePhysics field switches off.
 */
#include "game/world/AttackablePhysicProp.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

AttackablePhysicProp::AttackablePhysicProp() = default;
AttackablePhysicProp::~AttackablePhysicProp() = default;

void AttackablePhysicProp::VisitFields(engine::FieldVisitor& visitor)
{
    PhysicProp::VisitFields(visitor);
    engine::Field(visitor, "m_disablePhysics", m_disablePhysics);
}

void AttackablePhysicProp::ApplyDamage(const IDamage& damage)
{
    if (m_disablePhysics) return;
    // The damage works out the force for this prop in particular; its amount and direction go to
    // AddForce unscaled.
    const Force force = damage.GetForce(*this);
    AddForce(force.amount, damage.GetPositon(), force.direction);
}

} // namespace Vexmoor
