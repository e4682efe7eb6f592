/*
 * Holds the objects of a list of spawn points off from creation on and switches them together by
 * the player's presence in the zone.
 */
#include "game/level/TriggerSpawnController.h"

#include "engine/scene/GameObject.h"
#include "game/enemies/SpawnPoint.h"
#include "game/level/Trigger.h"

namespace Vexmoor {

void TriggerSpawnController::OnCreate()
{
    Script::OnCreate();
    const auto* box = GetComponent<engine::BoxCollider>();
    if (box == nullptr || !box->isTrigger())
        Log::Error("TriggerSpawnController: ", gameObject()->name(), " needs a trigger box collider");
    SetPointsActive(false);
}

void TriggerSpawnController::OnZoneStay(engine::Collider& other)
{
    // This repeats while the player stays, so points switched off because one player collider left
    // come back on if another is still inside.
    if (Trigger<engine::BoxCollider>::IsPlayer(other)) SetPointsActive(true);
}

void TriggerSpawnController::OnZoneExit(engine::Collider& other)
{
    if (Trigger<engine::BoxCollider>::IsPlayer(other)) SetPointsActive(false);
}

void TriggerSpawnController::SetPointsActive(bool active)
{
    // A reference that yields null is skipped, so the other points still switch.
    for (const engine::Ref<SpawnPoint>& point : m_spawnPoints)
        if (SpawnPoint* live = point.get()) live->gameObject()->SetActive(active);
}

void TriggerSpawnController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_spawnPoints", m_spawnPoints);
}

} // namespace Vexmoor
