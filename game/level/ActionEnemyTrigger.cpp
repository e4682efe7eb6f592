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

void ActionEnemyTrigger::OnActivate()
{
    BaseActionTrigger::OnActivate();
    m_isHunting = false;
}

void ActionEnemyTrigger::OnDeactivate()
{
    BaseActionTrigger::OnDeactivate();
    m_isHunting = false;
}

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
    m_count = 0;
    m_isHunting = true;
}

bool ActionEnemyTrigger::IsWatched(int spawnPointId) const
{
    for (const engine::Ref<SpawnPoint>& point : m_spawnsPoints)
        if (const SpawnPoint* live = point.get(); live != nullptr && live->GetInstanceID() == spawnPointId)
            return true;
    return false;
}

void ActionEnemyTrigger::OnZoneEnter(engine::Collider& other)
{
    // The zone counts only for the hunt that armed it, against its own count: the level's counter
    // is shared with other steps and zones, and a limit of 0 before the step would fail at once.
    if (!m_isHunting) return;
    IEnemy* enemy = nullptr;
    if (!IsEnemy(other, enemy) || enemy == nullptr || !IsWatched(enemy->GetSpawnPointID())) return;
    if (EnemySpawner* spawner = EnemySpawner::Instance()) spawner->Remove(enemy, true);
    ++m_count;
    if (GameManager* manager = GameManager::Instance()) manager->IncrementCounter(1);
    onEnterEnemy.Invoke();
    if (m_count >= m_maxCount)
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
