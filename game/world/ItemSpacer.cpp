/*
 * Enters the spacer in ItemSpacerManager's queues as it is activated and deactivated; the base
 * hooks enclose this, running first on activation and last on deactivation.
 */
#include "game/world/ItemSpacer.h"

#include "engine/core/FieldVisitor.h"
#include "game/world/ItemSpacerManager.h"

namespace Vexmoor {

ItemSpacer::ItemSpacer() = default;
ItemSpacer::~ItemSpacer() = default;

void ItemSpacer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_radius", m_radius);
}

void ItemSpacer::OnActivate()
{
    Script::OnActivate();
    ItemSpacerManager::Add(this);
}

void ItemSpacer::OnDeactivate()
{
    ItemSpacerManager::Remove(this);
    Script::OnDeactivate();
}

} // namespace Vexmoor
