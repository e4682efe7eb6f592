/*
 * Holds back the completion signal until a step has opened the door and the player stands in its
 * zone.
 */
#include "game/level/PlayerDoor.h"

#include "game/level/GameManager.h"

namespace Vexmoor {

void PlayerDoor::ReceiveAction(const LevelAction& action)
{
    m_isOpen = true;
    BaseActionTrigger::ReceiveAction(action);
}

void PlayerDoor::OnZoneStay(engine::Collider& other)
{
    if (!m_isOpen || !enabled() || !IsPlayer(other)) return;
    GameManager::CompletedAction(m_actionType);
    if (engine::BoxCollider* box = m_collider.get()) box->SetEnabled(false);
    // Makes the enabled() check above refuse later physics steps, so the signal is not repeated.
    SetEnabled(false);
}

} // namespace Vexmoor
