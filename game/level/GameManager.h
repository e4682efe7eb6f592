#pragma once

#include <bitset>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/core/Observer.h"
#include "game/core/Singleton.h"
#include "game/data/GameDifficultyStats.h"
#include "game/data/PropType.h"
#include "game/data/SkinID.h"
#include "game/level/ActionType.h"
#include "game/level/LevelSettings.h"
#include "game/level/ObjectiveHistoryItem.h"
#include "game/level/TutorialAction.h"
#include "game/ui/hud/GameScoreResult.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"
#include "game/world/ExplosionManager.h"

namespace engine {
class Transform;
}

namespace Vexmoor::Data {
class PlayerSettings;
}

namespace Vexmoor {

class EnemySpawner;
class IActionListener;
class IActionObject;
class LevelActionRunner;
class PlayerSpawnPoint;
class SceneSettings;
class SpawnPoint;

// The level director: plays one level at a time. StartLevel runs the level routine: it resets the
// level's scoreboard, grants the start ammunition, loads the first scene behind the loading screen,
// builds the scene's spawners and the registry of named action objects, places the player, and then
// executes the level's steps strictly in array order, one at a time, one frame apart (the step
// kinds are LevelActionRunner's). Named objects report back through CompletedAction; the level ends
// through the player's HUD (EndLevel), which stops the routine with KillGameManager.
//
// Content is checked when a level starts (LevelContentCheck): a level whose data is broken never
// loads. A content error met later (while a scene loads or a step runs) is logged naming the level,
// the step or scene and the field, and ends the level failed with that text as the reason; no further
// step runs and nothing waits for ever.
//
// Also the reader of the economy values of remote configuration (through RemoteEconomy). Lives on the
// persistent manager object, which also carries the explosion manager; one per game. Main thread only.
class GameManager : public Singleton<GameManager>
{
public:
    using RequiredComponents = engine::Requires<ExplosionManager>;

    static constexpr std::size_t ACTION_TEMPLATES_CAPACITY = 128;
    static constexpr std::size_t SPAWN_POINTS_CAPACITY = 16;
    static constexpr std::size_t PLAYER_SPAWN_POINTS_CAPACITY = 4;
    // The spawn-point ring of a NewSystem scene.
    static constexpr float INNER_CIRCLE_MIN_RADIUS = 5.0f;
    static constexpr float INNER_CIRCLE_MAX_RADIUS = 10.0f;
    static constexpr const char* COMPLETED_REASON = "Action system is Complete.";

    GameManager();
    ~GameManager() override;

    // The running (or selected) level; null when none is set.
    LevelSettings* CurrentLevel() const { return m_currentLevel.get(); }
    void SetCurrentLevel(LevelSettings* level) { m_currentLevel = level; }
    void SelectLevel(LevelSettings* level) { SetCurrentLevel(level); }

    // StartLevel(CurrentLevel()).
    void StartLevel();
    // Stops a running level routine (its waits with it), logs the level-start event and starts the
    // level routine for `settings` from its first scene with full health. A null level does nothing.
    void StartLevel(LevelSettings* settings);
    // Stops the running level routine and whatever it waits on; nothing when no routine runs. The HUD
    // calls it when the level ends, and so must every caller that unloads a level scene (home, retry,
    // quit) before the unload.
    void KillGameManager();
    bool IsLevelRunning() const;

    // Ends the level with the result through the player's HUD (HudMenu::OpenScore, which acts on its
    // first call in a level). Without a HUD (the level ended before the player's game start opened
    // one) the level routine is stopped, the loading screen is closed, the game status becomes Menu
    // and the end is only logged.
    static void EndLevel(UI::Hud::GameScoreResult result, std::string_view reason);

    // Completion signals: a flag per step kind, consumed by the first step of that kind that waits
    // for it, cleared at every scene load. Adding a kind already present changes nothing; a kind
    // outside the known ones is ignored.
    static void CompletedAction(ActionType type);
    // Consumes the signal of that kind: true when it was present.
    static bool ConsumeCompletedAction(ActionType type);
    static bool HasCompletedAction(ActionType type);
    // Tutorial actions and practice goals reached since the script started (not consumed).
    void CompletedTutorialAction(TutorialAction action) { m_tutorialActions.insert(action); }
    void CompletedPractice(PracticeType practice) { m_practiceAction.insert(practice); }
    bool HasTutorialAction(TutorialAction action) const { return m_tutorialActions.contains(action); }
    bool HasPractice(PracticeType practice) const { return m_practiceAction.contains(practice); }

    // The objective counter, shown on the HUD for the objective last posted; each change of value
    // (and only a change) reaches HudMenu::SetObjectiveCounter.
    void IncrementCounter(int count) { SetCounter(GetCounter() + count); }
    void SetCounter(int count) { m_counter.Set(count); }
    int GetCounter() const { return m_counter.Get(); }

    // The registry of the current scene's named action objects (its template's), keyed by the upper
    // case of their names: looking a name up in any mix of letter case finds the object.
    IActionObject* FindActionObject(std::string_view name) const;
    // CallActionListener(action.objectName, action).
    IActionListener* CallActionListener(const LevelAction& action);
    // Activates the named object and hands it the step when it listens; answers the listener or null
    // (an unknown name is ignored).
    IActionListener* CallActionListener(std::string_view name, const LevelAction& action);
    // Sets the named object's active state and answers its listener (null when unknown or none).
    IActionListener* GetObjectListener(std::string_view name, bool isActive);
    // Sets the named object's active state; an unknown name is ignored.
    void ObjectSetActive(std::string_view name, bool isActive);
    // Sets the named object's active state and answers its transform. Throws LevelContentException
    // "ActionObject: <name> not exists." for an unknown name.
    engine::Transform* GetTransform(std::string_view name, bool isActive);
    // The transforms of the known names, in the order of the names (each activated as asked).
    std::vector<engine::Transform*> GetTransforms(const std::vector<std::string>& names, bool isActive);

    // Sets the active state of each script's object (null and destroyed scripts are skipped).
    static void SetActiveCollection(const std::vector<IScript*>& scripts, bool isActive);

    // The player's usable weapons: exactly the level's list when it has one, else the default list.
    void UpdateEnableWeapons();

    // The settings of the scene now playing; null when no level runs.
    SceneSettings* GetCurrentScene() const;
    int CurrentSceneIndex() const { return m_currentScene; }
    // The enemy spawner of the current scene (null before the first scene load).
    EnemySpawner* Spawner() const { return m_enemySpawner.get(); }
    const std::vector<ObjectiveHistoryItem>& ObjectiveHistory() const { return m_objectiveHistory; }
    const std::vector<engine::Ref<SpawnPoint>>& SpawnPoints() const { return m_spawnPoints; }
    // The reason the running level failed on a content error, or empty.
    const std::string& LevelError() const { return m_levelError; }

    // Raised at each broadcast of the global event KillEnemy (heard from the first StartLevel on).
    engine::Event<> OnKillEnemy;

    // Economy values of remote configuration (RemoteEconomy's). All are pure reads.
    // The weapon's price; -1 for a weapon without a key.
    virtual int GetWeaponPrice(Weapons::WeaponType weapon) const;
    // The attachment's price; -1 for an id without a key.
    virtual int GetAttachmentPrice(Weapons::AttachmentId attachment) const;
    // 1000 for every skin.
    virtual int GetSkinPrice(Data::SkinID skin) const;
    // The radar's price; -1 for any other prop.
    virtual int GetPropPrice(Data::PropType prop) const;
    // The price of one purchase of that ammunition; 0 without a key.
    virtual int GetBulletPrice(Weapons::WeaponType weapon, Weapons::BulletType bullet) const;
    // The length of a rental in seconds; 0 without a key.
    virtual float GetWeaponRentalTime(Weapons::WeaponType weapon) const;
    // The ammunition granted with a rental; 0 without a key.
    virtual int GetWeaponRentalAmmo(Weapons::WeaponType weapon) const;
    // The multipliers of the current difficulty; all 0 outside Normal, Hard and Extreme.
    virtual Data::GameDifficultyStats GetDifficultyStats() const;

    // The player settings: start health and per-weapon start ammunition (authored).
    Data::PlayerSettings* PlayerSettings() const { return m_playerSettings.get(); }
    void SetPlayerSettings(Data::PlayerSettings* settings);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    friend class LevelActionRunner;

    engine::Routine InternalStartLevel(LevelSettings* level);
    engine::Routine LoadScene(LevelSettings* level, bool isChangeScene);
    engine::Routine ChangeScene(LevelSettings* level);
    void BuildSceneObjects(LevelSettings& level, SceneSettings& scene);
    void RegisterActionObjects(const LevelSettings& level, const std::vector<IActionObject*>& objects);
    void ReplayObjectives();
    void PostObjective(const LevelAction& action);
    void CompleteObjective(std::string_view id);
    // Logs the content error and ends the level failed with it as the reason.
    void Fail(const std::string& reason);
    bool Failed() const { return !m_levelError.empty(); }
    void OnCounterChanged(int value);
    void OnKillEnemyBroadcast();

    static inline std::bitset<ACTION_TYPE_COUNT> s_completedActions;

    engine::Ref<Data::PlayerSettings> m_playerSettings;
    std::vector<engine::Ref<SpawnPoint>> m_spawnPoints;
    std::vector<engine::Ref<PlayerSpawnPoint>> m_playerSpawnPoint;
    std::unordered_map<std::string, engine::Ref<IActionObject>> m_actionTemplates;
    std::set<TutorialAction> m_tutorialActions;
    std::set<PracticeType> m_practiceAction;
    std::vector<ObjectiveHistoryItem> m_objectiveHistory;
    Observer<int> m_counter{0};
    engine::Ref<EnemySpawner> m_enemySpawner;
    int m_currentScene = 0;
    engine::RoutineHandle m_levelRoutine;
    std::string m_objectiveID;
    int m_playerHealth = 0;
    int m_playerShield = 0;
    engine::Ref<LevelSettings> m_currentLevel;
    std::string m_levelError;
    bool m_listensToKills = false;
};

} // namespace Vexmoor
