/*
 * Kills enemies that touch its collider, which an editor reset turns into a trigger.
 */
#include "game/enemies/EnemyKiller.h"

#include "engine/physics/Collider.h"
#include "game/enemies/IEnemy.h"

namespace Vexmoor {

EnemyKiller::EnemyKiller() = default;
EnemyKiller::~EnemyKiller() = default;

void EnemyKiller::OnZoneEnter(engine::Collider& other)
{
    // Colliders with no IEnemy on or above them are ignored.
    if (IEnemy* enemy = other.GetComponentInParent<IEnemy>(true)) enemy->Kill();
}

void EnemyKiller::OnEditorReset()
{
    if (engine::Collider* collider = GetComponent<engine::Collider>()) collider->SetIsTrigger(true);
}

} // namespace Vexmoor
