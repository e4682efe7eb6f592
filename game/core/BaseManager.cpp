/*
 * Fills the listener reference at creation by running the editor reset's lookup, unless a value is
 * already there.
 */
#include "game/core/BaseManager.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

BaseManager::BaseManager() = default;
BaseManager::~BaseManager() = default;

void BaseManager::OnEditorReset()
{
    // Overwrites a listener that is already set, unlike the creation hook.
    m_listener = GetComponent<MessageListener>();
}

void BaseManager::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_listener", m_listener);
}

void BaseManager::OnCreate()
{
    Script::OnCreate();
    if (!m_listener) OnEditorReset();
}

} // namespace Vexmoor
