/*
 * Turns a zone into an objective that counts the enemies reaching it and fails the level at a
 * limit. Nothing is counted until ReceiveAction gets an AttackObjective step, and no later action
 * switches the door off again.
 */
#include "game/level/ZombieDoor.h"

#include <fmt/format.h>

#include "game/ai/TargetManager.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAction.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

using Player::PlayerHandler;

void ZombieDoor::ReceiveAction(const LevelAction& action)
{
    BaseActionTrigger::ReceiveAction(action);
    if (action.type != ActionType::AttackObjective) return;
    m_isActive = true;
    TargetManager::Add(this);
    TargetManager::Remove(dynamic_cast<ITarget*>(PlayerHandler::Instance()));
}

void ZombieDoor::OnZoneEnter(engine::Collider& other)
{
    if (!m_isActive) return;
    IEnemy* enemy = nullptr;
    // An object that has the enemy tag but no IEnemy component is not counted.
    if (!IsEnemy(other, enemy) || enemy == nullptr) return;
    if (EnemySpawner* spawner = EnemySpawner::Instance()) spawner->Remove(enemy, true);
    ++m_count;
    if (GameManager* manager = GameManager::Instance()) manager->IncrementCounter(1);
    // Equality asks for the end only once: with the default of 30, the 30th zombie fails the level
    // and a 31st does not ask again.
    if (m_count == m_maxZombies)
        GameManager::EndLevel(UI::Hud::GameScoreResult::Faild,
                              fmt::format("Zombie Door {0} is more whith max zombies:{1} in {2}", m_count,
                                          m_maxZombies, gameObject()->name()));
}

void ZombieDoor::OnDestroyed()
{
    // Undoes the Add made in ReceiveAction, so the registry is not left with a destroyed door.
    TargetManager::Remove(this);
    BaseActionTrigger::OnDestroyed();
}

void ZombieDoor::VisitFields(engine::FieldVisitor& visitor)
{
    BaseActionTrigger::VisitFields(visitor);
    engine::Field(visitor, "m_radius", m_radius);
    engine::Field(visitor, "m_maxZombies", m_maxZombies);
}

} // namespace Vexmoor
