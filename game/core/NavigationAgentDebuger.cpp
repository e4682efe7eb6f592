/*
 * Passes the six drawing settings to a field visitor, after the fields of the base class. The
 * mirrors of the agent's state are left out, so a visitor never reads or writes them.
 */
#include "game/core/NavigationAgentDebuger.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

NavigationAgentDebuger::NavigationAgentDebuger() = default;
NavigationAgentDebuger::~NavigationAgentDebuger() = default;

void NavigationAgentDebuger::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Behaviour::VisitFields(visitor);
    engine::Field(visitor, "m_destinationRadius", m_destinationRadius);
    engine::Field(visitor, "m_destinationColor", m_destinationColor);
    engine::Field(visitor, "m_nextPositionRadius", m_nextPositionRadius);
    engine::Field(visitor, "m_nextPositionColor", m_nextPositionColor);
    engine::Field(visitor, "m_pathWidth", m_pathWidth);
    engine::Field(visitor, "m_pathColor", m_pathColor);
}

} // namespace Vexmoor
