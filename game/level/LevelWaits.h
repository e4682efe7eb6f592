#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/level/ActionType.h"
#include "game/level/TutorialAction.h"
#include "game/services/gamesservice/BaseWaitFor.h"

// The wait objects of the level routine. Each is polled once per frame by the routine scheduler (and
// once when it is entered); the routine resumes in the first poll that answers "done". A wait that
// listens to an event or hands out a completion callback lets go of it when it is destroyed, which is
// also what happens when the level routine is stopped: a callback that arrives later changes nothing.

namespace Vexmoor {

class EnemySpawner;
class GameManager;
class IEnemy;
class SceneSettings;

// Pushes the loading screen (single-scene mode) with a request for the scene and waits until the
// screen reports it loaded, or that it could not load it (Error() then says why). A push the menu
// stack refuses (another menu scene is loading) is made again at each poll until it is taken.
class WaitForLoadingScene final : public BaseWaitFor
{
public:
    WaitForLoadingScene(SceneSettings* scene, bool activate, engine::Template* comic);

    bool KeepWaiting() override;
    // Why the scene could not be loaded; empty after a load that succeeded.
    const std::string& Error() const { return *m_error; }

private:
    void Push();

    engine::Ref<SceneSettings> m_scene;
    bool m_activate = false;
    engine::Ref<engine::Template> m_comic;
    bool m_pushed = false;
    std::shared_ptr<std::string> m_error = std::make_shared<std::string>();
};

// Waits until its completion callback has been called.
class WaitForAction final : public engine::WaitObject
{
public:
    void SetComplete(bool complete) { *m_complete = complete; }
    // A callback that completes this wait while it lives (and does nothing afterwards).
    std::function<void()> Completer() const;

    bool KeepWaiting() override { return !*m_complete; }

private:
    std::shared_ptr<bool> m_complete = std::make_shared<bool>(false);
};

// Waits for a completion signal of one kind and consumes it (one signal ends one wait).
class WaitForCompletedAction final : public engine::WaitObject
{
public:
    explicit WaitForCompletedAction(ActionType type) : m_type(type) {}
    bool KeepWaiting() override;

private:
    ActionType m_type;
};

// Waits until the spawner reports its wave completed, or already has.
class WaitForEnemySpawner final : public engine::WaitObject
{
public:
    explicit WaitForEnemySpawner(EnemySpawner* spawner);
    ~WaitForEnemySpawner() override;
    WaitForEnemySpawner(const WaitForEnemySpawner&) = delete;
    WaitForEnemySpawner& operator=(const WaitForEnemySpawner&) = delete;

    bool KeepWaiting() override;

private:
    void Unsubscribe();

    engine::Ref<EnemySpawner> m_spawner;
    engine::EventToken m_token;
    bool m_completed = false;
};

// Waits for a number of GameManager::OnKillEnemy events (none when the count is 0 or less).
class WaitForKill final : public engine::WaitObject
{
public:
    WaitForKill(int count, GameManager& manager);
    ~WaitForKill() override;
    WaitForKill(const WaitForKill&) = delete;
    WaitForKill& operator=(const WaitForKill&) = delete;

    bool KeepWaiting() override { return m_count > 0; }
    int Remaining() const { return m_count; }

private:
    void OnKill();
    void Unsubscribe();

    int m_count;
    engine::Ref<GameManager> m_manager;
    engine::EventToken m_token;
};

// Waits until the enemy is dead (or gone).
class WaitForKillEnemy final : public engine::WaitObject
{
public:
    explicit WaitForKillEnemy(IEnemy* enemy);
    bool KeepWaiting() override;

private:
    engine::Ref<IEnemy> m_enemy;
};

// Waits until the practice goal has been reached since the script started (not consumed).
class WaitForPractice final : public engine::WaitObject
{
public:
    WaitForPractice(GameManager& manager, PracticeType type) : m_manager(&manager), m_type(type) {}
    bool KeepWaiting() override;

private:
    engine::Ref<GameManager> m_manager;
    PracticeType m_type;
};

// Waits until the tutorial action has been reported since the script started (not consumed).
class WaitForTutorialAction final : public engine::WaitObject
{
public:
    WaitForTutorialAction(GameManager& manager, TutorialAction action) : m_manager(&manager), m_action(action)
    {
    }
    bool KeepWaiting() override;

private:
    engine::Ref<GameManager> m_manager;
    TutorialAction m_action;
};

} // namespace Vexmoor
