#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/core/Script.h"
#include "game/level/IActionObject.h"

namespace Vexmoor {

class SpawnPoint;

// A zone that wakes enemy spawn points while the player is inside: their objects are deactivated at
// creation, activated in each physics step in which a collider tagged "Player" stays in the zone's
// trigger box, and deactivated when one leaves it.
class TriggerSpawnController : public Script, public virtual IActionObject
{
public:
    const std::vector<engine::Ref<SpawnPoint>>& SpawnPoints() const { return m_spawnPoints; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnZoneStay(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;

private:
    void SetPointsActive(bool active);

    std::vector<engine::Ref<SpawnPoint>> m_spawnPoints;
};

} // namespace Vexmoor
