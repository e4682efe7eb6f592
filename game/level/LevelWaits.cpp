/*
 * Implements the conditions on which the level routine pauses. Some waits listen, through an event
 * or a callback that changes their state between polls, and others ask the game manager or the
 * enemy afresh at each poll. References to game objects are checked for null before use, because
 * the object may go away while the routine waits.
 */
#include "game/level/LevelWaits.h"

#include "engine/scene/Scene.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/level/GameManager.h"
#include "game/level/SceneSettings.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/LoadingMenuData.h"
#include "game/ui/menus/MenuManager.h"

namespace Vexmoor {

WaitForLoadingScene::WaitForLoadingScene(SceneSettings* scene, bool activate, engine::Template* comic)
    : m_scene(scene), m_activate(activate), m_comic(comic)
{
    // The first push is made at construction, so loading can begin before the first poll.
    Push();
}

void WaitForLoadingScene::Push()
{
    LoadingMenuData data;
    data.loadScene = m_scene;
    data.isActive = m_activate;
    data.comic = m_comic;
    // The callbacks hold shared copies of the flag and the error text, not this object, so they
    // can still run after the wait is destroyed.
    std::shared_ptr<bool> loaded = CompletionFlag();
    data.completed = [loaded]() { *loaded = true; };
    // A failure ends the wait as well, so the caller has to look at Error() afterwards. An empty
    // reason is replaced because an empty error means success, and the text is written before the
    // flag that ends the wait.
    data.failed = [loaded, error = m_error](const std::string& reason) {
        *error = reason.empty() ? std::string("the scene did not load") : reason;
        *loaded = true;
    };
    m_pushed = MenuManager::Push<LoadingMenu, LoadingMenuData>(std::move(data),
                                                               engine::LoadSceneMode::Single) != nullptr;
}

bool WaitForLoadingScene::KeepWaiting()
{
    // Completion is tested before the retry, so a finished wait does not push the loading screen
    // again.
    if (IsCompleted()) return false;
    if (!m_pushed) Push();
    return true;
}

std::function<void()> WaitForAction::Completer() const
{
    std::shared_ptr<bool> complete = m_complete;
    return [complete]() { *complete = true; };
}

bool WaitForCompletedAction::KeepWaiting()
{
    return !GameManager::ConsumeCompletedAction(m_type);
}

WaitForEnemySpawner::WaitForEnemySpawner(EnemySpawner* spawner) : m_spawner(spawner)
{
    // The handler captures this object, so the subscription must be removed before the object
    // dies; that is also why copying is deleted.
    if (spawner != nullptr) m_token = spawner->OnCompleted.Add([this]() { m_completed = true; });
}

WaitForEnemySpawner::~WaitForEnemySpawner()
{
    Unsubscribe();
}

void WaitForEnemySpawner::Unsubscribe()
{
    // The token is cleared after removal, so the second call, from the destructor after a finished
    // wait, does nothing.
    if (!m_token) return;
    if (EnemySpawner* spawner = m_spawner.get()) spawner->OnCompleted.Remove(m_token);
    m_token = {};
}

bool WaitForEnemySpawner::KeepWaiting()
{
    const EnemySpawner* spawner = m_spawner.get();
    // A spawner that is gone reports nothing any more: the wait ends rather than hold the level.
    if (m_completed || spawner == nullptr || spawner->IsCompleted()) {
        Unsubscribe();
        return false;
    }
    return true;
}

WaitForKill::WaitForKill(int count, GameManager& manager) : m_count(count), m_manager(&manager)
{
    if (m_count > 0) m_token = manager.OnKillEnemy.Add([this]() { OnKill(); });
}

WaitForKill::~WaitForKill()
{
    Unsubscribe();
}

// With a count of 2, the first kill leaves 1 and the second leaves 0 and unsubscribes from within
// the event's own call. The guard keeps a further call from taking the count below 0.
void WaitForKill::OnKill()
{
    if (m_count <= 0) return;
    --m_count;
    if (m_count == 0) Unsubscribe();
}

void WaitForKill::Unsubscribe()
{
    if (!m_token) return;
    if (GameManager* manager = m_manager.get()) manager->OnKillEnemy.Remove(m_token);
    m_token = {};
}

WaitForKillEnemy::WaitForKillEnemy(IEnemy* enemy) : m_enemy(enemy) {}

bool WaitForKillEnemy::KeepWaiting()
{
    const IEnemy* enemy = m_enemy.get();
    return enemy != nullptr && !enemy->IsDead();
}

bool WaitForPractice::KeepWaiting()
{
    // A manager that is gone ends the wait, as it can no longer report the goal. A goal reached
    // before the wait was made ends it at the first poll.
    const GameManager* manager = m_manager.get();
    return manager != nullptr && !manager->HasPractice(m_type);
}

bool WaitForTutorialAction::KeepWaiting()
{
    const GameManager* manager = m_manager.get();
    return manager != nullptr && !manager->HasTutorialAction(m_action);
}

} // namespace Vexmoor
