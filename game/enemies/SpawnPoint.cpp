/*
 * Keeps a spawn point listed with the manager exactly while it is active, and holds its type and
 * optional forced target.
 */
#include "game/enemies/SpawnPoint.h"

#include "engine/core/FieldVisitor.h"
#include "game/ai/ActionTarget.h"
#include "game/enemies/SpawnPointManager.h"

namespace Vexmoor {

SpawnPoint::SpawnPoint() = default;
SpawnPoint::~SpawnPoint() = default;

void SpawnPoint::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_type", m_type);
    engine::Field(visitor, "m_forceTarget", m_forceTarget);
}

ITarget* SpawnPoint::GetForceTarget() const
{
    return m_forceTarget.get();
}

void SpawnPoint::SetForceTarget(ActionTarget* target)
{
    m_forceTarget = target;
}

// Orders points by the numeric value of their type: negative when this one comes first, 0 when the
// types match.
int SpawnPoint::CompareTo(const ISpawnPoint& other) const
{
    return static_cast<int>(m_type) - static_cast<int>(other.Type());
}

void SpawnPoint::OnActivate()
{
    Script::OnActivate();
    // The manager may not exist, in which case the point is simply not registered.
    if (SpawnPointManager* manager = SpawnPointManager::Instance()) manager->Add(this);
}

void SpawnPoint::OnDeactivate()
{
    if (SpawnPointManager* manager = SpawnPointManager::Instance()) manager->Remove(this);
    Script::OnDeactivate();
}

} // namespace Vexmoor
