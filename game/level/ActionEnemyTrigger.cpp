/*
 * Removes watched enemies that enter the zone and fails the level when the shared counter reaches
 * the limit. ReceiveAction sets that limit and registers the targets for EnemyHunt, while
 * OnZoneEnter filters through IsWatched and does not look at m_isEnable.
 */
#include "game/level/ActionEnemyTrigger.h"

#include <fmt/format.h>

#include "game/ai/ActionTarget.h"
#include "game/ai/TargetManager.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/SpawnPoint.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAction.h"

namespace Vexmoor {

void ActionEnemyTrigger::ReceiveAction(const LevelAction& action)
{
    BaseActionTrigger::ReceiveAction(action);
    if (action.type != ActionType::EnemyHunt) return;
    std::vector<ActionTarget*> targets;
    GetComponentsInChildren<ActionTarget>(true, targets);
    for (ActionTarget* target : targets) {
        target->Initialize(this);
        TargetManager::Add(target);
    }
    m_maxCount = action.maxCounter;
}

bool ActionEnemyTrigger::IsWatched(int spawnPointId) const
{
    // Empty references are skipped, and with no live spawn point no enemy is watched.
    for (const engine::Ref<SpawnPoint>& point : m_spawnsPoints)
        if (const SpawnPoint* live = point.get(); live != nullptr && live->GetInstanceID() == spawnPointId)
            return true;
    return false;
}

void ActionEnemyTrigger::OnZoneEnter(engine::Collider& other)
{
    IEnemy* enemy = nullptr;
    if (!IsEnemy(other, enemy) || enemy == nullptr || !IsWatched(enemy->GetSpawnPointID())) return;
    if (EnemySpawner* spawner = EnemySpawner::Instance()) spawner->Remove(enemy, true);
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr) manager->IncrementCounter(1);
    // Raised before the limit is tested, so a change that a listener makes to the counter counts
    // in the test below.
    onEnterEnemy.Invoke();
    // With a limit of 3, the enemy that moves the counter from 2 to 3 ends the level.
    if (manager != nullptr && manager->GetCounter() >= m_maxCount)
        GameManager::EndLevel(UI::Hud::GameScoreResult::Faild,
                              fmt::format("Counter is more to {0} in {1}", m_maxCount, gameObject()->name()));
}

void ActionEnemyTrigger::VisitFields(engine::FieldVisitor& visitor)
{
    BaseActionTrigger::VisitFields(visitor);
    engine::Field(visitor, "m_spawnsPoints", m_spawnsPoints);
    engine::Field(visitor, "onEnterEnemy", onEnterEnemy);
}

} // namespace Vexmoor
