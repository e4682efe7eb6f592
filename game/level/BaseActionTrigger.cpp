/*
 * Stores the kind of a received step, arms the zone if the kind is one that arms, and sets or
 * clears the player's guide arrow.
 */
#include "game/level/BaseActionTrigger.h"

#include "game/level/LevelAction.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

using Player::PlayerHandler;

namespace {
bool ArmsTrigger(ActionType type)
{
    switch (type) {
    case ActionType::Pick:
    case ActionType::Open:
    case ActionType::AttackObjective:
    case ActionType::DestroyDoor:
    case ActionType::MultiPick:
    case ActionType::CharacterDelivery:
        return true;
    default:
        return false;
    }
}
} // namespace

void BaseActionTrigger::ReceiveAction(const LevelAction& action)
{
    m_actionType = action.type;
    if (!ArmsTrigger(action.type)) return;
    // Done before the player lookup, so the zone is armed even when there is no player to show an
    // arrow to.
    m_isEnable = true;
    PlayerHandler* player = PlayerHandler::Instance();
    if (player == nullptr) return;
    const bool pointAtMe = action.enabledArrow && action.type != ActionType::MultiPick;
    // Null also removes an arrow left by an earlier step.
    player->SetArrowTarget(pointAtMe ? transform() : nullptr);
}

void BaseActionTrigger::ClearArrow()
{
    if (PlayerHandler* player = PlayerHandler::Instance()) player->SetArrowTarget(nullptr);
}

} // namespace Vexmoor
