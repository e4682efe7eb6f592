#pragma once

// The level director's test bed: doubles of the neighbours the level flow calls (the HUD, the menu
// stack's loading screen, the player) that record what they are told, a stand-in of the standard
// zombie for the sample levels, and a fixture with the persistent managers of a game.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServicesSystem.h"
#include "game/core/AudioManager.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/core/PhysicsManager.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/SpawnPoint.h"
#include "game/level/GameManager.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/FloatinDialogueSpawner.h"
#include "game/ui/hud/FloatingDialogueManager.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/LoadingMenuData.h"
#include "game/ui/menus/MenuManager.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/BloodSplatter.h"
#include "game/world/ParticleManager.h"
#include "tests/game/ai/AITestSupport.h"

namespace leveltest {

using Vexmoor::ActionType;
using Vexmoor::GameManager;
using Vexmoor::LevelAction;
using Vexmoor::LevelSettings;
using Vexmoor::UI::Hud::GameScoreResult;

// The HUD double: records what the level flow shows on it; its first OpenScore of a level stops the
// level routine, as the HUD's level end does.
class FakeHud final : public Vexmoor::UI::Hud::HudMenu
{
public:
    struct Objective
    {
        std::string id;
        int max = 0;
        bool animated = false;
    };
    struct Score
    {
        GameScoreResult result;
        std::string reason;
    };

    std::vector<Objective> posted;
    std::vector<std::string> completed;
    std::vector<std::pair<std::string, int>> counters;
    std::vector<float> maxTimes;
    std::vector<Vexmoor::Talk*> talks;
    std::vector<std::pair<Vexmoor::UI::Hud::HUDRenderElement, bool>> forced;
    std::vector<Score> scores;
    // The scoreboard's practice points when the level ended (the rewards are worked out then).
    int practicePointsAtEnd = 0;
    int practiceSpecialPointsAtEnd = 0;
    std::vector<std::string> waveTexts;
    std::vector<bool> arrows;
    int calledOpenScore = 0;
    int helperShown = 0;
    int helperHidden = 0;
    int exits = 0;
    int enters = 0;
    float fade = 0.0f;
    // The helper line's completion, kept when `holdHelper` is set.
    bool holdHelper = false;
    std::function<void()> helperDone;

    void OpenScore(GameScoreResult result, std::string_view reason) override
    {
        ++calledOpenScore;
        if (!scores.empty()) return;
        scores.push_back({result, std::string(reason)});
        if (GameManager* manager = GameManager::Instance()) {
            const Vexmoor::LevelSettings* level = manager->CurrentLevel();
            if (level != nullptr && level->scoreboard) {
                practicePointsAtEnd = level->scoreboard->stats().practicePoints;
                practiceSpecialPointsAtEnd = level->scoreboard->stats().practiceSpecialPoints;
            }
            manager->KillGameManager();
        }
    }
    void SetWaveText(std::string_view text, const engine::Color&, float) override
    {
        waveTexts.emplace_back(text);
    }
    void ActiveArrow(bool active) override { arrows.push_back(active); }
    void PostNewObjectiveText(std::string_view id, Vexmoor::LanguageKey*, int max, bool animated) override
    {
        posted.push_back({std::string(id), max, animated});
    }
    void SetObjectiveComplete(std::string_view id) override { completed.emplace_back(id); }
    void SetObjectiveCounter(std::string_view id, int value) override
    {
        counters.emplace_back(std::string(id), value);
    }
    void SetMaxTime(float seconds) override { maxTimes.push_back(seconds); }
    float ExitScene() override
    {
        ++exits;
        return fade;
    }
    float EnterScene() override
    {
        ++enters;
        return fade;
    }
    void ShowTalk(Vexmoor::Talk* talk) override { talks.push_back(talk); }
    void ForceRenderOption(Vexmoor::UI::Hud::HUDRenderElement option, bool status) override
    {
        forced.emplace_back(option, status);
    }
    void ShowHelperDialogue(engine::Sprite*, Vexmoor::LanguageKey*, float, bool,
                            std::function<void()> done) override
    {
        ++helperShown;
        if (holdHelper)
            helperDone = std::move(done);
        else if (done)
            done();
    }
    void HideHelperDialogue() override { ++helperHidden; }

    bool Ended() const { return !scores.empty(); }
    const Score& score() const { return scores.front(); }
    void ClearScore() { scores.clear(); }
};

// The player double: a body with a character controller tagged "Player" (so that zones see it), the
// input mask and its saved stack as the player keeps them, and a record of every other call. Its game
// start places it, takes health and shield, opens the HUD double, registers it as a target and
// broadcasts GameStart, as the player's does.
class FakePlayer final : public Vexmoor::Player::PlayerHandler
{
public:
    struct Start
    {
        int health;
        int shield;
        bool isChangeScene;
        engine::Vector3 position;
        Vexmoor::SceneSettings* scene;
    };

    FakeHud* hud = nullptr;
    float health = 0.0f;
    float shield = 0.0f;
    std::int32_t controls = 0;
    std::vector<std::int32_t> stack;
    std::vector<Start> starts;
    std::vector<Vexmoor::Weapons::WeaponType> changes;
    std::vector<std::string> enabledWeapons;
    std::vector<Vexmoor::Weapons::WeaponType> enabledTypes;
    std::vector<Vexmoor::Weapons::AttachmentId> blackList;
    std::vector<engine::Transform*> teleports;
    std::vector<engine::Transform*> arrows;
    std::vector<engine::Transform*> lookAts;
    int clears = 0;
    std::optional<bool> weaponCamera;
    // The look-at's completion, kept when `holdLookAt` is set.
    bool holdLookAt = false;
    std::function<void()> lookAtDone;

    float Health() const override { return health; }
    float Shield() const override { return shield; }

    void ClearControlls() override
    {
        stack.clear();
        ++clears;
    }
    void PushControlls() override { stack.push_back(controls); }
    void PopControlls() override
    {
        if (stack.empty()) return;
        controls = stack.back();
        stack.pop_back();
    }
    void EnableInput(std::int32_t value, bool overrideData) override
    {
        controls = overrideData ? value : controls | value;
    }
    void DisableInput(std::int32_t value, bool overrideData) override
    {
        controls = overrideData ? ~value : controls & ~value;
    }

    engine::Routine GameStart(int startHealth, int startShield, bool isChangeScene, engine::Vector3 position,
                              engine::Quaternion rotation, Vexmoor::LevelSettings* level,
                              Vexmoor::SceneSettings* scene) override
    {
        starts.push_back({startHealth, startShield, isChangeScene, position, scene});
        transform()->SetPositionAndRotation(position, rotation);
        health = static_cast<float>(startHealth);
        shield = static_cast<float>(startShield);
        SetHud(hud);
        if (hud != nullptr) hud->Open(Vexmoor::UI::Hud::HudMenuData(level));
        Vexmoor::TargetManager::Add(this);
        Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::GameStart);
        co_await engine::NextFrame();
    }

    void ClearEnableWeapons() override
    {
        enabledWeapons.clear();
        enabledTypes.clear();
    }
    void AddEnableWeapon(Vexmoor::Weapons::WeaponSettings* weapon, bool checkUnlock) override
    {
        if (checkUnlock && weapon->IsLock()) return;
        enabledWeapons.push_back(weapon->name());
    }
    void AddEnableWeapon(Vexmoor::Weapons::WeaponType type, bool) override { enabledTypes.push_back(type); }
    void RemoveEnableWeapon(Vexmoor::Weapons::WeaponSettings* weapon) override
    {
        std::erase(enabledWeapons, weapon->name());
    }
    void ChangeWeapon(Vexmoor::Weapons::WeaponType type, bool, bool) override { changes.push_back(type); }
    void SetWeaponCameraEanble(bool status) override { weaponCamera = status; }
    void SetAttachmentBlackList(const std::vector<Vexmoor::Weapons::AttachmentId>& list) override
    {
        blackList = list;
    }
    void Teleport(engine::Transform* target) override
    {
        teleports.push_back(target);
        transform()->SetPosition(target->position());
    }
    void LookAt(engine::Transform* target, bool, float, std::function<void()> done) override
    {
        lookAts.push_back(target);
        if (holdLookAt)
            lookAtDone = std::move(done);
        else if (done)
            done();
    }
    void SetArrowTarget(engine::Transform* target) override { arrows.push_back(target); }

    // ITarget.
    bool IsDead() const override { return health <= 0.0f; }
    float GetRadius() const override { return 0.4f; }
    Vexmoor::TargetType GetTargetType() const override { return Vexmoor::TargetType::Player; }

    // Opens the HUD double as the game start does.
    void UseHud() { SetHud(hud); }

protected:
    // The player keeps its body's controller off until its game start; the double's body stays in the
    // physics world from the start, so that zones see it without a level.
    void OnCreate() override
    {
        Vexmoor::Player::PlayerHandler::OnCreate();
        if (auto* controller = GetComponent<engine::CharacterController>()) controller->SetEnabled(true);
    }

public:
    // Moves the body (zones see it at the next physics step).
    void MoveTo(const engine::Vector3& position) { transform()->SetPosition(position); }
};

// The menu stack double: a push of the loading screen loads the requested scene as the loading screen
// does (unloading it first when it is loaded), waits until it is the active scene and reports it
// ready; it stays open until it is popped. `refuse` pushes are refused first.
class FakeMenus final : public Vexmoor::MenuManager
{
public:
    int pushes = 0;
    int refused = 0;
    int refuse = 0;
    bool loadingOpen = false;
    std::vector<std::string> loaded;

protected:
    void PopMenu(const std::type_info& menu) override
    {
        if (menu == typeid(Vexmoor::LoadingMenu)) loadingOpen = false;
    }

    std::shared_ptr<engine::AsyncOperation> PushMenu(const std::type_info& menu,
                                                     std::shared_ptr<Vexmoor::IMenuData> data,
                                                     engine::LoadSceneMode) override
    {
        if (menu != typeid(Vexmoor::LoadingMenu)) return nullptr;
        if (refuse > 0) {
            --refuse;
            ++refused;
            return nullptr;
        }
        ++pushes;
        loadingOpen = true;
        auto request = std::static_pointer_cast<Vexmoor::LoadingMenuData>(data);
        auto done = std::make_shared<engine::AsyncOperation>();
        StartRoutine(Load(request, done));
        return done;
    }

private:
    engine::Routine Load(std::shared_ptr<Vexmoor::LoadingMenuData> request,
                         std::shared_ptr<engine::AsyncOperation> done)
    {
        Vexmoor::SceneSettings* scene = request->loadScene.get();
        if (scene->IsLoad()) {
            std::shared_ptr<engine::AsyncOperation> unload = scene->UnloadScene();
            if (unload) co_await unload;
        }
        std::shared_ptr<engine::AsyncOperation> load =
            scene->LoadSceneAsync(request->isActive, engine::LoadSceneMode::Single);
        co_await load;
        for (int frames = 0; request->isActive && scene->IsInactive() && frames < 10; ++frames)
            co_await engine::NextFrame();
        loaded.push_back(scene->name());
        done->Complete();
        if (request->completed) request->completed();
    }
};

// A stand-in of the standard zombie for the sample levels: the test character, which a kill reports as
// every zombie kind does (the level's scoreboard, the KillEnemy broadcast, the spawner).
class TestZombie final : public aitest::TestCharacter
{
public:
    void Kill() override
    {
        if (dead) return;
        dead = true;
        readyToRemove = true;
        const Vexmoor::LevelSettings* level =
            GameManager::Instance() ? GameManager::Instance()->CurrentLevel() : nullptr;
        if (level != nullptr && level->scoreboard && !spawns.empty() && spawns.back().enemySettings)
            level->scoreboard->AddKill(*spawns.back().enemySettings, false);
        Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::KillEnemy);
        if (Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance()) spawner->Remove(this, false);
    }
};

// A placed boss: the test character as a named level object.
class TestBoss final : public aitest::TestCharacter, public virtual Vexmoor::IActionObject
{
};

class TestZombieSettings final : public Vexmoor::EnemySettings
{
public:
    void Preload() override {}
};

// A named level object that records the steps it receives.
class RecordingListener final : public Vexmoor::Script,
                                public virtual Vexmoor::IActionObject,
                                public virtual Vexmoor::IActionListener
{
public:
    std::vector<ActionType> received;
    void ReceiveAction(const LevelAction& action) override { received.push_back(action.type); }
};

// A held weapon with a magazine.
class TestMagazine final : public Vexmoor::Weapons::Weapon, public virtual Vexmoor::Weapons::IRelodableWeapon
{
public:
    std::vector<float> magazines;
    void Shoot() override {}
    void ReleaseShoot() override {}
    void Lower() override {}
    void Rise() override {}
    int MagazineBullets() const override { return 0; }
    int MagazineCapacity() override { return 0; }
    void RealReloadMagazine() override {}
    void Reload() override {}
    void SetMagazine(float bullets) override { magazines.push_back(bullets); }
};

class TestFloatingSpawner final : public Vexmoor::FloatinDialogueSpawner
{
public:
    std::vector<std::vector<engine::Transform*>> plays;
    int stops = 0;
    void Play(const std::vector<engine::Transform*>& targets,
              const std::vector<engine::Ref<Vexmoor::LanguageKey>>&, const Vexmoor::MinMax&, float,
              engine::TextAlignment, bool) override
    {
        plays.push_back(targets);
    }
    void Stop() override { ++stops; }
};

class TestFloatingDialogues final : public Vexmoor::FloatingDialogueManager
{
public:
    std::vector<std::pair<engine::Transform*, Vexmoor::LanguageKey*>> lines;
    void Add(engine::Transform* target, Vexmoor::LanguageKey* line, float, bool,
             engine::TextAlignment) override
    {
        lines.emplace_back(target, line);
    }
};

// Registers the doubles (the zombie stand-in under the standard zombie's names while those are free).
inline void RegisterLevelTestTypes()
{
    aitest::RegisterTestTypes();
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<RecordingListener>("RecordingListener");
    registry.RegisterComponent<TestMagazine>("TestMagazine");
    registry.RegisterComponent<TestBoss>("TestBoss");
    if (registry.FindComponent("Zombie") == nullptr) registry.RegisterComponent<TestZombie>("Zombie");
    if (registry.FindAsset("ZombieSettings") == nullptr)
        registry.RegisterAsset<TestZombieSettings>("ZombieSettings");
}

// A game with its persistent managers (update loop, message pump, avoidance, spawn points, the level
// director, the menu double, the game data), the player double with its HUD double, on the content pack.
class LevelTest : public aitest::AITest
{
public:
    void SetUp() override
    {
        RegisterLevelTestTypes();
        AITest::SetUp();
        Vexmoor::Hermes::Init();
        Vexmoor::Game::Init();
        engine::Time::SetTimeScale(1.0f);
        Vexmoor::Game::SetIsTutorial(false);
        data = managers->AddComponent<Vexmoor::Data::GameData>();
        menus = managers->AddComponent<FakeMenus>();
        manager = managers->AddComponent<GameManager>();
        playerSettings =
            engine::AssetDatabase::Current().Load<Vexmoor::Data::PlayerSettings>(PLAYER_SETTINGS);
        manager->SetPlayerSettings(playerSettings);

        engine::GameObject* hudObject = engine::GameObject::Create("Hud");
        engine::DontDestroyOnLoad(hudObject);
        hud = hudObject->AddComponent<FakeHud>();

        engine::GameObject* body = engine::GameObject::Create("Player");
        body->SetTag("Player");
        body->SetLayer(Vexmoor::LayersAndTags::Layers::PLAYER);
        engine::DontDestroyOnLoad(body);
        auto* controller = body->AddComponent<engine::CharacterController>();
        controller->SetCenter({0, 1, 0});
        player = body->AddComponent<FakePlayer>();
        player->hud = hud;
        // The boot's first frame (which empties the global event table) is over before a level starts.
        h.Step();
    }

    void TearDown() override
    {
        engine::Time::SetTimeScale(1.0f);
        Vexmoor::Game::SetIsTutorial(false);
        AITest::TearDown();
    }

    // The persistent managers the standard zombie reaches, as the boot scene holds them. Enemies spawn with
    // their health times the difficulty's factor: without a remote value that is 0, and a zombie born dead
    // never reports its kill. Their damage's factor is 1 as well with `normalDamage`, else 0 (they bite
    // for nothing); the rewards' factors stay 0.
    void UseZombieManagers(bool normalDamage = false)
    {
        managers->AddComponent<Vexmoor::ParticleManager>();
        managers->AddComponent<Vexmoor::BloodSplatter>();
        managers->AddComponent<Vexmoor::PhysicsManager>();
        if (managers->GetComponent<Vexmoor::AudioManager>() == nullptr)
            managers->AddComponent<Vexmoor::AudioManager>();
        engine::RemoteConfigValues defaults{{"level_difficulty_normal_health", std::int64_t{1}}};
        if (normalDamage) defaults.emplace("level_difficulty_normal_damage", std::int64_t{1});
        bool set = false;
        h.runtime().Get<engine::ServicesSystem>().remoteConfig().SetDefaults(
            defaults, [&set](const engine::RemoteConfigTaskResult& result) { set = result.succeeded; });
        ASSERT_TRUE(StepUntil([&] { return set; }, 20));
    }

    // Runs frames until the predicate holds (at most `limit`); true when it held.
    template <class F> bool StepUntil(F&& done, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            h.Step();
        }
        return done();
    }

    // Starts a level and runs until its first scene is playing (or the level ended).
    void StartAndLoad(LevelSettings& level)
    {
        manager->StartLevel(&level);
        ASSERT_TRUE(StepUntil([&] { return Vexmoor::Game::IsPlaying() || hud->Ended(); }));
    }

    LevelSettings& LoadLevel(const std::string& path)
    {
        return *engine::AssetDatabase::Current().Load<LevelSettings>(path);
    }

    // Every live enemy of the current scene's spawner.
    std::vector<Vexmoor::IEnemy*> Enemies()
    {
        std::vector<Vexmoor::IEnemy*> enemies;
        if (Vexmoor::EnemySpawner* spawner = manager->Spawner())
            spawner->ForEach([&](Vexmoor::IEnemy& enemy) {
                if (!enemy.IsDead()) enemies.push_back(&enemy);
            });
        return enemies;
    }

    // Errors in the captured log that contain the text.
    bool LoggedError(const std::string& text)
    {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Exception})
            for (const std::string& message : h.log().messages(type))
                if (message.find(text) != std::string::npos) return true;
        return false;
    }

    // A level made in code: its scenes load the sample street scene (floor and walls), each with a
    // template made from a description (by default a player start and one spawn point).
    LevelSettings& MakeLevel(std::vector<LevelAction> actions, std::vector<std::string> templates = {ROOM})
    {
        m_levels.push_back(std::make_unique<LevelSettings>());
        LevelSettings& level = *m_levels.back();
        level.SetName("Test Level");
        level.id = "test-level";
        level.actions = std::move(actions);
        for (const std::string& description : templates) {
            m_scenes.push_back(std::make_unique<Vexmoor::SceneSettings>());
            m_scenes.back()->SetName("Test Room " + std::to_string(m_scenes.size()));
            m_scenes.back()->SetSceneReference(ROOM_SCENE);
            Vexmoor::LevelSettingScene entry;
            entry.sceneSettings = m_scenes.back().get();
            if (!description.empty()) {
                m_templates.push_back(std::make_unique<engine::Template>(
                    engine::Template::ParseDescription(description, "test template")));
                m_templates.back()->SetName("Test Room Objects " + std::to_string(m_templates.size()));
                entry.templateObject = m_templates.back().get();
            }
            level.scenes.push_back(entry);
        }
        return level;
    }

    static LevelAction Step(ActionType type)
    {
        LevelAction action;
        action.type = type;
        return action;
    }
    static LevelAction Named(ActionType type, std::string name)
    {
        LevelAction action = Step(type);
        action.objectName = std::move(name);
        return action;
    }

    static constexpr const char* PLAYER_SETTINGS = "settings/player/PlayerSettings.asset.json";
    static constexpr const char* ROOM_SCENE = "scenes/levels/Story Street.scene.json";
    static constexpr const char* ZOMBIE = "settings/enemies/Zombie.asset.json";
    static constexpr const char* ROOM = R"({"name": "Room Objects", "children": [
        {"name": "Player Start", "transform": {"localPosition": [0, 0, -10]}, "components": [{"type": "PlayerSpawnPoint"}]},
        {"name": "Spawn A", "transform": {"localPosition": [5, 0, 10]}, "components": [{"type": "SpawnPoint"}]}]})";

    Vexmoor::Data::GameData* data = nullptr;
    FakeMenus* menus = nullptr;
    GameManager* manager = nullptr;
    Vexmoor::Data::PlayerSettings* playerSettings = nullptr;
    FakeHud* hud = nullptr;
    FakePlayer* player = nullptr;
    // Enemy kinds made in code by a test, kept for the test's length.
    std::vector<std::unique_ptr<TestZombieSettings>> kinds;

private:
    std::vector<std::unique_ptr<LevelSettings>> m_levels;
    std::vector<std::unique_ptr<Vexmoor::SceneSettings>> m_scenes;
    std::vector<std::unique_ptr<engine::Template>> m_templates;
};

} // namespace leveltest
