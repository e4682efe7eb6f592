/*
 * Runs a level as a coroutine: InternalStartLevel checks the content, prepares the player, loads
 * the first scene, executes the actions in order and then opens the score. LoadScene serves the
 * first scene and, through ChangeScene, the later ones; it has BuildSceneObjects fill the registry
 * in which actions find scene objects by name. Errors go through Fail, which records the first one
 * and ends the level, and the level routine tests Failed() after the load and after each action.
 * Completed-action flags carry signals to whoever consumes them, and the price getters forward to
 * RemoteEconomy.
 */
#include "game/level/GameManager.h"

#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <span>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/ai/ICharacter.h"
#include "game/core/Hermes.h"
#include "game/core/Log.h"
#include "game/core/StringUtility.h"
#include "game/core/Utility.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/SpawnPoint.h"
#include "game/enemies/SpawnPointManager.h"
#include "game/level/Game.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"
#include "game/level/LevelActionRunner.h"
#include "game/level/LevelContentCheck.h"
#include "game/level/LevelContentException.h"
#include "game/level/LevelWaits.h"
#include "game/level/PlayerSpawnPoint.h"
#include "game/level/SceneSettings.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerHandler.h"
#include "game/services/RemoteEconomy.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/ItemSpawner.h"
#include "game/world/ParachuteSpawner.h"

namespace Vexmoor {

using Player::PlayerHandler;

namespace {
using UI::Hud::GameScoreResult;
using UI::Hud::HudMenu;
using Weapons::WeaponType;

// Room of the list of a scene's action objects while it loads.
constexpr std::size_t ACTION_OBJECTS_CAPACITY = 256;

// The default weapon list of a level without one, with the check-unlock flag of each.
struct DefaultWeapon
{
    WeaponType type;
    bool checkUnlock;
};
// Only the Beretta and the knife are added without the unlock check. UpdateEnableWeapons uses this
// list when the level names no weapons of its own.
constexpr DefaultWeapon DEFAULT_WEAPONS[] = {
    {WeaponType::Beretta, false},     {WeaponType::Magnum357, true},
    {WeaponType::DesertEagle, true},  {WeaponType::Shotgun, true},
    {WeaponType::DoubleBarrel, true}, {WeaponType::Aa12, true},
    {WeaponType::Uzi, true},          {WeaponType::M4, true},
    {WeaponType::Ak47, true},         {WeaponType::FragmentationGrenade, true},
    {WeaponType::C4, true},           {WeaponType::Minigun, true},
    {WeaponType::Chainsaw, true},     {WeaponType::Katana, true},
    {WeaponType::AWM, true},          {WeaponType::Plasma, true},
    {WeaponType::RPG, true},          {WeaponType::Knife, false},
};

// Null while there is no player or the player has no HUD; callers treat that as a normal state and
// skip their display step.
HudMenu* PlayerHud()
{
    PlayerHandler* player = PlayerHandler::Instance();
    return player != nullptr ? player->Hud() : nullptr;
}

} // namespace

GameManager::GameManager()
{
    m_spawnPoints.reserve(SPAWN_POINTS_CAPACITY);
    m_playerSpawnPoint.reserve(PLAYER_SPAWN_POINTS_CAPACITY);
    m_actionTemplates.reserve(ACTION_TEMPLATES_CAPACITY);
}

GameManager::~GameManager() = default;

void GameManager::OnCreate()
{
    Singleton<GameManager>::OnCreate();
    s_completedActions.reset();
    m_counter.OnChange.Add(this, &GameManager::OnCounterChanged);
}

// The routine is stopped before the listeners go, and the base class is torn down last. The kill
// listener is removed only if StartLevel ever added it.
void GameManager::OnDestroyed()
{
    KillGameManager();
    if (m_listensToKills)
        Hermes::RemoveListener(HermesEvent::KillEnemy, this, &GameManager::OnKillEnemyBroadcast);
    m_counter.OnChange.Remove(this, &GameManager::OnCounterChanged);
    Singleton<GameManager>::OnDestroyed();
}

// Passes the global kill event on to the director's own event, so its subscribers need not
// register with Hermes.
void GameManager::OnKillEnemyBroadcast()
{
    OnKillEnemy.Invoke();
}

// The counter belongs to the objective posted last, since PostObjective overwrites m_objectiveID.
void GameManager::OnCounterChanged(int value)
{
    if (HudMenu* hud = PlayerHud()) hud->SetObjectiveCounter(m_objectiveID, value);
}

// ---- level routine ----------------------------------------------------------------------------

void GameManager::StartLevel()
{
    StartLevel(CurrentLevel());
}

void GameManager::StartLevel(LevelSettings* settings)
{
    // Without settings the call does nothing, and a level already running goes on.
    if (settings == nullptr) return;
    // From the first level on, not from the director's creation: the boot empties the global event
    // table after the first scene's objects are created.
    if (!m_listensToKills) {
        Hermes::AddListener(HermesEvent::KillEnemy, this, &GameManager::OnKillEnemyBroadcast);
        // Keeps later levels from registering the listener again and tells OnDestroyed that there
        // is one to remove.
        m_listensToKills = true;
    }
    // The old routine has to stop first: both would work on the same scene index, registry and
    // objectives. The handle is cleared before the settings' own StartLevel, so no stale routine
    // is on record while that runs.
    if (m_levelRoutine) StopRoutine(m_levelRoutine);
    m_levelRoutine = {};
    settings->StartLevel();
    m_levelRoutine = StartRoutine(InternalStartLevel(settings));
}

bool GameManager::IsLevelRunning() const
{
    // The handle stays set after a routine has ended by itself, so the scheduler is asked as well.
    return m_levelRoutine && engine::World::Current().routines().IsRunning(m_levelRoutine);
}

void GameManager::KillGameManager()
{
    if (!IsLevelRunning()) return;
    StopRoutine(m_levelRoutine);
}

// With a HUD this only opens the score and leaves the level routine alone; after a failure the
// routine leaves by its own tests of Failed(). Without a HUD the routine is stopped here and the
// player goes back to the home map.
void GameManager::EndLevel(GameScoreResult result, std::string_view reason)
{
    if (HudMenu* hud = PlayerHud()) {
        hud->OpenScore(result, reason);
        return;
    }
    Log::Info("GameManager: the level ended before its HUD opened: ", reason);
    if (GameManager* manager = Instance()) manager->KillGameManager();
    // No HUD replaces the loading screen that the scene load pushed: it would stay in front for ever.
    // The home map replaces it and tells why the level ended.
    HomeMapMenu::ReturnWithMessage(std::string(reason));
    Game::SetStatus(GameStatus::Menu);
}

void GameManager::Fail(const std::string& reason)
{
    // Only the first error counts. If the content check finds three, the loop in
    // InternalStartLevel calls this three times, but one is logged and shown.
    if (Failed()) return;
    // Stored before EndLevel, so a further Fail raised while the level is ending returns at once.
    m_levelError = reason;
    Log::Error(reason);
    EndLevel(GameScoreResult::Faild, reason);
}

// The whole life of a level, from the content check to the score. Errors end it with a plain
// co_return, because Fail has already told the player.
engine::Routine GameManager::InternalStartLevel(LevelSettings* level)
{
    // An error left by the previous level would make Failed() true and end this one before it
    // began.
    m_levelError.clear();
    m_currentScene = 0;
    SetCurrentLevel(level);
    // Nothing of the last level's script carries over: its tutorial flag, the objective the counter
    // was shown for.
    Game::SetIsTutorial(false);
    m_objectiveID.clear();
    try {
        // The content is checked before anything is handed out or loaded, so a faulty level leaves
        // ammunition and scoreboard untouched.
        for (const std::string& error : LevelContentCheck::Check(*level))
            Fail(error);
        if (Failed()) co_return;

        if (Scoreboard* board = level->scoreboard.get()) board->Reset();
        if (level->enableBulletsByLevel && m_playerSettings) {
            for (const Data::PlayerSettings::WeaponAmmo& ammo : m_playerSettings->weaponAmmoStartLevel) {
                Weapons::WeaponSettings* weapon = ammo.settings.get();
                // Starting ammunition is given only for an unlocked weapon with an unlocked bullet
                // type; entries whose weapon reference is null are skipped.
                if (weapon != nullptr && weapon->IsUnlock() && weapon->IsUnlockBullet(ammo.bulletType))
                    weapon->AddBullets(ammo.bulletType, ammo.bullets);
            }
        }
        if (PlayerHandler* player = PlayerHandler::Instance()) {
            player->ClearControlls();
            player->EnableInput(ALL_PLAYER_CONTROLS, false);
        }
        m_objectiveHistory.clear();
        // The first scene starts with the health from the settings, or the default without
        // settings, and with no shield. For later scenes ChangeScene overwrites both values with
        // what the player has left.
        m_playerHealth = m_playerSettings ? m_playerSettings->health : Data::PlayerSettings::DEFAULT_HEALTH;
        m_playerShield = 0;
    } catch (const std::exception& error) {
        Fail(fmt::format("{}: {}", LevelContentException::LevelText(*level), error.what()));
        co_return;
    }

    // LoadScene catches its own errors and reports them through Fail, so the result shows only in
    // Failed().
    co_await LoadScene(level, false);
    if (Failed()) co_return;
    co_await engine::NextFrame();
    // Drops signals raised while the scene was loading; otherwise an early action could take one
    // of them for its own.
    s_completedActions.reset();
    m_tutorialActions.clear();
    m_practiceAction.clear();

    LevelActionRunner runner(*this);
    for (std::size_t i = 0; i < level->actions.size(); ++i) {
        if (Script::IsDebugBuild())
            engine::Debug::Log(
                fmt::format("<color=green>Action</color>:{0}", engine::EnumName(level->actions[i].type)));
        // Actions run strictly one after another: the next starts a frame after this one has
        // finished. An action may fail the level, hence the test that follows.
        co_await runner.Execute(level, static_cast<int>(i));
        if (Failed()) co_return;
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    // Reached only without a failure. A level with an empty action list completes as soon as its
    // first scene has loaded.
    EndLevel(GameScoreResult::Completed, COMPLETED_REASON);
}

// Moves on to the next scene of the level. The index is raised without a check here, since
// LoadScene rejects an index past the end.
engine::Routine GameManager::ChangeScene(LevelSettings* level)
{
    PlayerHandler* player = PlayerHandler::Instance();
    m_currentScene += 1;
    if (player != nullptr) {
        // Fractions are cut off, so 72.9 health enters the next scene as 72. Both values are read
        // before the load, which hands them back through GameStart. Without a player the earlier
        // values stay.
        m_playerHealth = static_cast<int>(std::floor(player->Health()));
        m_playerShield = static_cast<int>(std::floor(player->Shield()));
    }
    co_await LoadScene(level, true);
}

// Loads the scene at m_currentScene and brings the player into it. The order matters: the world
// has to be loaded before its objects are collected, and the spawner and registry have to exist
// before enemies and bosses are prepared.
engine::Routine GameManager::LoadScene(LevelSettings* level, bool isChangeScene)
{
    const auto sceneIndex = static_cast<std::size_t>(m_currentScene);
    SceneSettings* scene = nullptr;
    try {
        // With two scenes the valid indexes are 0 and 1, so a second change of scene gives 2 and
        // fails the level here.
        if (sceneIndex >= level->scenes.size())
            throw LevelContentException(LevelContentException::SceneError(
                *level, sceneIndex, "scenes",
                fmt::format("a scene past the last: the level has {} scenes", level->scenes.size())));
        scene = level->scenes[sceneIndex].sceneSettings.get();
        if (scene == nullptr)
            throw LevelContentException(
                LevelContentException::SceneError(*level, sceneIndex, "sceneSettings", "no scene settings"));
        if (MenuManager::Instance() == nullptr)
            throw LevelContentException(LevelContentException::SceneError(
                *level, sceneIndex, "sceneSettings", "no menu stack to show the loading screen"));
    } catch (const std::exception& error) {
        Fail(error.what());
        co_return;
    }

    // The status stays Pause until the last line sets Play, which keeps characters from acting in
    // a half-built scene.
    Game::SetStatus(GameStatus::Pause);
    // A named local, because its error text is read after the await has finished.
    WaitForLoadingScene loading(scene, true, level->introComicTemplate.get());
    co_await loading;
    if (!loading.Error().empty()) {
        Fail(LevelContentException::SceneError(*level, sceneIndex, "sceneSettings", loading.Error()));
        co_return;
    }

    ItemSpawner* items = nullptr;
    try {
        if (SpawnPointManager* points = SpawnPointManager::Instance()) {
            // NewSystem scenes spawn on a circle around the given radii, others in the default
            // mode. BuildSceneObjects runs later and sets the mode back to Default if it finds
            // spawn points.
            if (scene->SpawnMode() == EnemySpawnerMode::NewSystem) {
                points->SetMinRadius(INNER_CIRCLE_MIN_RADIUS);
                points->SetMaxRadius(INNER_CIRCLE_MAX_RADIUS);
                points->SetMode(SpawnPointManager::ModeType::InnerCircle);
            } else {
                points->SetMode(SpawnPointManager::ModeType::Default);
            }
        }
        s_completedActions.reset();
        items = engine::FindObjectOfType<ItemSpawner>();
    } catch (const std::exception& error) {
        Fail(LevelContentException::SceneError(*level, sceneIndex, "sceneSettings", error.what()));
        co_return;
    }
    // Pickups come with the world: a scene without an item spawner loads without them.
    if (items != nullptr) co_await items->Initialize(level, scene->Instance());

    try {
        // Creates m_enemySpawner and fills the action registry, both of which are used below, so
        // it cannot move further down.
        BuildSceneObjects(*level, *scene);
    } catch (const std::exception& error) {
        Fail(error.what());
        co_return;
    }

    ParachuteSpawner* parachutes = nullptr;
    {
        engine::GameObject* object = engine::GameObject::Create("Parachute Spawner");
        parachutes = object->AddComponent<ParachuteSpawner>();
        scene->MoveGameObject(object);
    }
    co_await parachutes->Initialize(level->drops.parachute);
    co_await m_enemySpawner->Initialize(level, scene, std::span<const LevelAction>(level->actions), 0);

    for (const LevelAction& action : level->actions) {
        if (action.type != ActionType::SpawnBoss) continue;
        // The names come from the actions of the whole level, so some may be absent from this
        // scene. A missing name gives null, and so does the cast for an object that is not an
        // enemy; both are skipped.
        if (auto* boss = dynamic_cast<IEnemy*>(FindActionObject(action.objectName)))
            m_enemySpawner->PreloadBoss(boss);
    }
    co_await engine::NextFrame();

    PlayerHandler* player = PlayerHandler::Instance();
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    try {
        if (m_playerSpawnPoint.empty())
            throw LevelContentException(LevelContentException::SceneError(
                *level, sceneIndex, "template",
                "the scene has no PlayerSpawnPoint, in its template or itself"));
        if (player == nullptr)
            throw LevelContentException(
                LevelContentException::SceneError(*level, sceneIndex, "template", "no player to place"));
        // Only the first start is used. If its reference yields null, the player is placed at the
        // default position without rotation.
        if (const PlayerSpawnPoint* start = m_playerSpawnPoint.front().get()) {
            position = start->transform()->position();
            rotation = start->transform()->rotation();
        }
        player->gameObject()->SetActive(true);
    } catch (const std::exception& error) {
        Fail(error.what());
        co_return;
    }
    co_await player->GameStart(m_playerHealth, m_playerShield, isChangeScene, position, rotation, level,
                               scene);

    // Follows GameStart and precedes the reset of the counter, so a counted objective is first
    // shown with the value from the previous scene. In the first scene the history is empty and
    // nothing is posted.
    ReplayObjectives();
    UpdateEnableWeapons();
    co_await engine::NextFrame();
    SetCounter(0);
    co_await engine::NextFrame();
    engine::LightProbes::Tetrahedralize();
    co_await engine::NextFrame();
    // Comes last: with Play the per-frame work of the world begins, and by now the player, weapons
    // and objectives are in place.
    Game::SetStatus(GameStatus::Play);
}

// Collects spawn points, player start and action objects of the current scene, preferring those of
// the template over those the scene brings. It may throw on clashing names, which LoadScene turns
// into a failure of the level.
void GameManager::BuildSceneObjects(LevelSettings& level, SceneSettings& scene)
{
    const int sceneIndex = m_currentScene;
    const LevelSettingScene& entry = level.scenes[static_cast<std::size_t>(sceneIndex)];
    // What the loaded scene brings itself, found before the template joins it.
    PlayerSpawnPoint* sceneStart = engine::FindObjectOfType<PlayerSpawnPoint>();
    const std::vector<SpawnPoint*> scenePoints = engine::FindObjectsOfType<SpawnPoint>();

    // These lists still refer to the objects of the previous scene and must be emptied before they
    // are filled again.
    m_spawnPoints.clear();
    m_playerSpawnPoint.clear();
    m_actionTemplates.clear();

    engine::GameObject* spawnerObject = engine::GameObject::Create("Enemy Spawner");
    m_enemySpawner = spawnerObject->AddComponent<EnemySpawner>();
    scene.MoveGameObject(spawnerObject);

    std::vector<IActionObject*> actionObjects;
    actionObjects.reserve(ACTION_OBJECTS_CAPACITY);
    if (const engine::Template* objects = entry.templateObject.get()) {
        engine::GameObject* instance = engine::Instantiate(*objects);
        for (SpawnPoint* point : instance->GetComponentsInChildren<SpawnPoint>(true))
            m_spawnPoints.emplace_back(point);
        for (PlayerSpawnPoint* point : instance->GetComponentsInChildren<PlayerSpawnPoint>(true))
            m_playerSpawnPoint.emplace_back(point);
        instance->GetComponentsInChildren<IActionObject>(true, actionObjects);
        scene.MoveGameObject(instance);
        for (ICharacter* character : instance->GetComponentsInChildren<ICharacter>(true))
            character->MoveToScene(scene.Instance());
    }

    // The two sets are never mixed. With 3 points in the template and 5 in the scene, the 3 are
    // used and the 5 switched off; with none in the template, the 5 are used.
    if (m_spawnPoints.empty()) {
        for (SpawnPoint* point : scenePoints)
            m_spawnPoints.emplace_back(point);
    } else {
        for (SpawnPoint* point : scenePoints)
            point->gameObject()->SetActive(false);
    }
    // Explicit spawn points override the circle mode that LoadScene may have chosen just before.
    if (!m_spawnPoints.empty())
        if (SpawnPointManager* points = SpawnPointManager::Instance())
            points->SetMode(SpawnPointManager::ModeType::Default);

    // The same preference as for spawn points. If neither side has a start, the list stays empty
    // and LoadScene fails the level.
    if (m_playerSpawnPoint.empty()) {
        if (sceneStart != nullptr) m_playerSpawnPoint.emplace_back(sceneStart);
    } else if (sceneStart != nullptr) {
        sceneStart->gameObject()->SetActive(false);
    }

    RegisterActionObjects(level, actionObjects);
}

void GameManager::RegisterActionObjects(const LevelSettings& level,
                                        const std::vector<IActionObject*>& objects)
{
    for (IActionObject* object : objects) {
        const std::string& name = object->gameObject()->name();
        // Stored in upper case because FindActionObject converts its argument the same way.
        // "Door_A" and "door_a" are therefore one key, and two objects with these names are an
        // error.
        const std::string key = StringUtility::ToUpper(name);
        auto found = m_actionTemplates.find(key);
        if (found != m_actionTemplates.end()) {
            // Several action components on one object are that one object.
            if (const IActionObject* known = found->second.get();
                known != nullptr && known->gameObject() == object->gameObject())
                continue;
            throw LevelContentException(LevelContentException::SceneError(
                level, static_cast<std::size_t>(m_currentScene), "template",
                fmt::format("two action objects are named '{}' and '{}', one name ignoring case",
                            found->second ? found->second->gameObject()->name() : key, name)));
        }
        m_actionTemplates.emplace(key, object);
    }
}

// ---- objectives -------------------------------------------------------------------------------

void GameManager::ReplayObjectives()
{
    HudMenu* hud = PlayerHud();
    if (hud == nullptr) return;
    for (const ObjectiveHistoryItem& item : m_objectiveHistory) {
        hud->PostNewObjectiveText(item.id, item.objective.get(), item.maxCounter, false);
        if (item.isComplete)
            hud->SetObjectiveComplete(item.id);
        else if (item.maxCounter > 0)
            hud->SetObjectiveCounter(item.id, GetCounter());
    }
}

void GameManager::PostObjective(const LevelAction& action)
{
    m_objectiveID = action.objectiveID;
    const int max = action.objectiveCounter ? action.maxObjectiveCounter : -1;
    m_objectiveHistory.emplace_back(action.objectiveID, action.objectiveText.get(), max);
    if (HudMenu* hud = PlayerHud())
        hud->PostNewObjectiveText(action.objectiveID, action.objectiveText.get(), max, true);
}

void GameManager::CompleteObjective(std::string_view id)
{
    if (HudMenu* hud = PlayerHud()) hud->SetObjectiveComplete(id);
    for (ObjectiveHistoryItem& item : m_objectiveHistory)
        if (Utility::StringCompare(item.id, id)) item.isComplete = true;
}

// ---- signals ------------------------------------------------------------------------------------

void GameManager::CompletedAction(ActionType type)
{
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= ACTION_TYPE_COUNT) return;
    s_completedActions.set(static_cast<std::size_t>(index));
}

bool GameManager::ConsumeCompletedAction(ActionType type)
{
    if (!HasCompletedAction(type)) return false;
    s_completedActions.reset(static_cast<std::size_t>(type));
    return true;
}

bool GameManager::HasCompletedAction(ActionType type)
{
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < ACTION_TYPE_COUNT &&
           s_completedActions.test(static_cast<std::size_t>(index));
}

// ---- registry -----------------------------------------------------------------------------------

IActionObject* GameManager::FindActionObject(std::string_view name) const
{
    auto found = m_actionTemplates.find(StringUtility::ToUpper(name));
    return found != m_actionTemplates.end() ? found->second.get() : nullptr;
}

IActionListener* GameManager::CallActionListener(const LevelAction& action)
{
    return CallActionListener(action.objectName, action);
}

IActionListener* GameManager::CallActionListener(std::string_view name, const LevelAction& action)
{
    IActionListener* listener = GetObjectListener(name, true);
    if (listener != nullptr) listener->ReceiveAction(action);
    return listener;
}

IActionListener* GameManager::GetObjectListener(std::string_view name, bool isActive)
{
    IActionObject* object = FindActionObject(name);
    if (object == nullptr) return nullptr;
    object->gameObject()->SetActive(isActive);
    return object->gameObject()->GetComponent<IActionListener>();
}

void GameManager::ObjectSetActive(std::string_view name, bool isActive)
{
    if (IActionObject* object = FindActionObject(name)) object->gameObject()->SetActive(isActive);
}

engine::Transform* GameManager::GetTransform(std::string_view name, bool isActive)
{
    IActionObject* object = FindActionObject(name);
    if (object == nullptr) throw LevelContentException(fmt::format("ActionObject: {} not exists.", name));
    object->gameObject()->SetActive(isActive);
    return object->transform();
}

std::vector<engine::Transform*> GameManager::GetTransforms(const std::vector<std::string>& names,
                                                           bool isActive)
{
    std::vector<engine::Transform*> transforms;
    for (const std::string& name : names) {
        if (IActionObject* object = FindActionObject(name)) {
            object->gameObject()->SetActive(isActive);
            transforms.push_back(object->transform());
        }
    }
    return transforms;
}

void GameManager::UpdateEnableWeapons()
{
    PlayerHandler* player = PlayerHandler::Instance();
    const LevelSettings* level = CurrentLevel();
    if (player == nullptr) return;
    player->ClearEnableWeapons();
    if (level != nullptr && !level->weapons.empty()) {
        for (const engine::Ref<Weapons::WeaponSettings>& weapon : level->weapons)
            if (Weapons::WeaponSettings* live = weapon.get()) player->AddEnableWeapon(live, false);
        return;
    }
    for (const DefaultWeapon& weapon : DEFAULT_WEAPONS)
        player->AddEnableWeapon(weapon.type, weapon.checkUnlock);
}

void GameManager::SetActiveCollection(const std::vector<IScript*>& scripts, bool isActive)
{
    for (IScript* script : scripts)
        if (engine::IsAlive(script)) script->gameObject()->SetActive(isActive);
}

SceneSettings* GameManager::GetCurrentScene() const
{
    const LevelSettings* level = CurrentLevel();
    if (level == nullptr || m_currentScene < 0 ||
        static_cast<std::size_t>(m_currentScene) >= level->scenes.size())
        return nullptr;
    return level->scenes[static_cast<std::size_t>(m_currentScene)].sceneSettings.get();
}

// ---- economy ------------------------------------------------------------------------------------

int GameManager::GetWeaponPrice(WeaponType weapon) const
{
    return RemoteEconomy::GetWeaponPrice(weapon);
}

int GameManager::GetAttachmentPrice(Weapons::AttachmentId attachment) const
{
    return RemoteEconomy::GetAttachmentPrice(attachment);
}

int GameManager::GetSkinPrice(Data::SkinID skin) const
{
    return RemoteEconomy::GetSkinPrice(skin);
}

int GameManager::GetPropPrice(Data::PropType prop) const
{
    return RemoteEconomy::GetPropPrice(prop);
}

int GameManager::GetBulletPrice(WeaponType weapon, Weapons::BulletType bullet) const
{
    return RemoteEconomy::GetBulletPrice(weapon, bullet);
}

float GameManager::GetWeaponRentalTime(WeaponType weapon) const
{
    return RemoteEconomy::GetWeaponRentalTime(weapon);
}

int GameManager::GetWeaponRentalAmmo(WeaponType weapon) const
{
    return RemoteEconomy::GetWeaponRentalAmmo(weapon);
}

Data::GameDifficultyStats GameManager::GetDifficultyStats() const
{
    return RemoteEconomy::GetDifficultyStats();
}

void GameManager::SetPlayerSettings(Data::PlayerSettings* settings)
{
    m_playerSettings = settings;
}

void GameManager::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton<GameManager>::VisitFields(visitor);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
}

} // namespace Vexmoor
