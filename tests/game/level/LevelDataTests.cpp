// The level data: a level's progress on the saved game and its analytics events, the level list, the
// start grant of a new game, the scene settings' load and camera set-up, and what the levels of a new
// game bring of the game (every step kind, weapon kind, enemy and character kind).

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/content/Template.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/GamesService.h"
#include "engine/services/ServicesSystem.h"
#include "game/data/CompleteLevelException.h"
#include "game/data/LevelData.h"
#include "game/enemies/EnemySettings.h"
#include "game/level/LevelContentCheck.h"
#include "game/level/LevelDatabase.h"
#include "game/level/StartGameSettings.h"
#include "game/npc/Cat.h"
#include "game/npc/Miller.h"
#include "game/npc/People.h"
#include "game/npc/Soldier.h"
#include "game/services/ServicesManager.h"
#include "game/weapons/WeaponFactory.h"
#include "game/weapons/WeaponSettings.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;
using Vexmoor::Data::GameDifficulty;

// Checks level progress, the level list, the start grant and the scene settings against the
// fixture's saved game. Most tests make levels in code, act on them and read back the saved
// record, the analytics events or the games service. A level and its saved record meet through the
// level's id, so Level("won") and data->GetLevel("won") speak of the same progress. A difficulty
// has to be unlocked before it can be completed, which is why the winning tests call Unlock first.
// NewGameLevelsTest works on the real levels of the level database instead.
class LevelDataTest : public LevelTest
{
public:
    // The id keys the saved progress, while the name is what the analytics events carry as
    // level_name. They differ here so that a test can tell which of them was used.
    LevelSettings& Level(const std::string& id)
    {
        LevelSettings& level = MakeLevel({});
        level.id = id;
        level.SetName("Level " + id);
        return level;
    }
    std::vector<engine::AnalyticsEvent> Events()
    {
        return h.runtime().Get<engine::ServicesSystem>().analytics().events();
    }
    // Returns the first parameter of that name, or null if the event has none. The pointer points
    // into the event, so the event must outlive it.
    static const engine::AnalyticsParameter* Parameter(const engine::AnalyticsEvent& event,
                                                       const std::string& name)
    {
        for (const engine::AnalyticsParameter& parameter : event.parameters)
            if (parameter.name == name) return &parameter;
        return nullptr;
    }
};

TEST_F(LevelDataTest, ALevelUnlocksWhenEveryRequiredLevelIsCompletedAtAStoryDifficulty)
{
    LevelSettings& first = Level("first");
    LevelSettings& second = Level("second");
    LevelSettings& free = Level("free");
    // Only second has a requirement. The empty list of free is met from the start, before anything
    // is completed.
    second.requiredLevels = {&first};
    EXPECT_TRUE(LevelSettings::IsValidUnlock(*data, free));
    EXPECT_FALSE(LevelSettings::IsValidUnlock(*data, second));
    // Survival and practice runs do not count.
    data->GetLevel("first").Unlock(
        std::vector<GameDifficulty>{GameDifficulty::Survival, GameDifficulty::Hard});
    // The record is now completed at Survival, yet neither the requirement of second nor
    // IsCompleted accepts it.
    data->GetLevel("first").Complete(GameDifficulty::Survival, 10, {});
    EXPECT_FALSE(LevelSettings::IsValidUnlock(*data, second));
    EXPECT_FALSE(first.IsCompleted());
    // Hard alone is enough: Normal has been neither unlocked nor completed at this point.
    data->GetLevel("first").Complete(GameDifficulty::Hard, 10, {});
    EXPECT_TRUE(LevelSettings::IsValidUnlock(*data, second));
    EXPECT_TRUE(first.IsCompleted());
    // Unlocked means unlocked at Normal.
    EXPECT_FALSE(first.IsUnlock());
    first.Unlock();
    EXPECT_TRUE(first.IsUnlock());
    // Unlock without a difficulty opened Extreme as well, and the record is found under an id in
    // another case.
    EXPECT_TRUE(data->GetLevel("FIRST").IsUnlock(GameDifficulty::Extreme));
}

TEST_F(LevelDataTest, AWonLevelCompletesItsRecordUnlocksWhatItOpensAndReportsItsScore)
{
    LevelSettings& won = Level("won");
    LevelSettings& next = Level("next");
    LevelSettings& blocked = Level("blocked");
    LevelSettings& missing = Level("missing");
    // After the win next has all it needs, while blocked still waits for missing, which is never
    // completed. Both are in unlockLevels, so being listed there does not open a level by itself.
    next.requiredLevels = {&won};
    blocked.requiredLevels = {&missing};
    won.unlockLevels = {&next, &blocked};
    won.unlockAchievements = {"first-win", "survivor"};
    // Without this the call below would throw, as the test of the locked difficulty shows.
    won.Unlock();

    // The level's own record has to be completed before unlockLevels is gone through, because the
    // requirement of next is tested against that record.
    won.Completed(GameDifficulty::Normal, 340, std::chrono::seconds(95));
    EXPECT_TRUE(data->GetLevel("won").IsCompleted(GameDifficulty::Normal));
    EXPECT_TRUE(next.IsUnlock());
    EXPECT_FALSE(blocked.IsUnlock());
    // Without a leaderboard no score is posted, but both events are logged.
    const std::vector<engine::AnalyticsEvent> events = Events();
    // Stops the test before the indexing below if an event is missing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "post_score");
    // std::get throws when the parameter holds another type, so this checks the type as well as
    // the value.
    EXPECT_EQ(std::get<std::int64_t>(Parameter(events[0], "score")->value), 340);
    EXPECT_EQ(events[1].name, "level_end");
    EXPECT_EQ(std::get<std::string>(Parameter(events[1], "level_name")->value), "Level won");
    EXPECT_EQ(std::get<std::int64_t>(Parameter(events[1], "success")->value), 1);
}

TEST_F(LevelDataTest, AWonLevelUnlocksItsAchievementsAndPostsItsScoreToItsLeaderboard)
{
    engine::GamesService& games = h.runtime().Get<engine::ServicesSystem>().games();
    // The third achievement is in the catalog but not in the level's list, so it would show up
    // below if the win unlocked more than its own.
    games.SetCatalog({{{"first-win"}, {"survivor"}, {"untouched"}}, {{"board-won"}}});
    games.SetSignedIn(true);
    managers->AddComponent<Vexmoor::ServicesManager>();
    LevelSettings& won = Level("won");
    won.unlockAchievements = {"first-win", "survivor"};
    won.leaderboardID = "board-won";
    won.Unlock();

    won.Completed(GameDifficulty::Normal, 12, std::chrono::seconds(10));
    // Gives the unlocks and the posted score some frames to go through before they are read back.
    h.Steps(3);
    std::vector<engine::Achievement> achievements;
    // The callback writes to a local by reference and may run in a later frame, so the result is
    // read only after the steps below.
    games.LoadAchievements([&](engine::ResponseStatus, std::vector<engine::Achievement> loaded) {
        achievements = std::move(loaded);
    });
    // Stays empty if no score of the player comes back, which keeps a missing score apart from a
    // score of 0.
    std::optional<std::int64_t> posted;
    // Inside the callback data means the loaded scores and hides the fixture's saved game of the
    // same name.
    games.LoadScores("board-won", engine::LeaderboardStart::PlayerCentered, 10,
                     [&](const engine::LeaderboardScoreData& data) {
                         if (data.playerScore) posted = data.playerScore->value;
                     });
    h.Steps(3);
    std::vector<std::string> unlocked;
    for (const engine::Achievement& achievement : achievements)
        if (achievement.state == engine::AchievementState::Unlocked) unlocked.push_back(achievement.id);
    // Sorted because the order in which the service returns the achievements does not matter here.
    std::sort(unlocked.begin(), unlocked.end());
    EXPECT_EQ(unlocked, (std::vector<std::string>{"first-win", "survivor"}));
    EXPECT_EQ(posted, std::optional<std::int64_t>(12));
}

TEST_F(LevelDataTest, CompletingALockedDifficultyFailsBeforeAnythingElseHappens)
{
    LevelSettings& locked = Level("locked");
    LevelSettings& next = Level("after-locked");
    // The level after-locked has no requirements, so a win would open it. That it stays locked
    // shows the exception came before the unlocking.
    locked.unlockLevels = {&next};
    EXPECT_THROW(locked.Completed(GameDifficulty::Normal, 5, {}), Vexmoor::Data::CompleteLevelException);
    EXPECT_FALSE(next.IsUnlock());
    EXPECT_TRUE(Events().empty());
}

TEST_F(LevelDataTest, StartingAndLosingALevelLogTheirEvents)
{
    LevelSettings& level = Level("lost");
    // Neither starting nor losing the level needs it to be unlocked, unlike completing it.
    level.StartLevel();
    level.UnCompleted();
    const std::vector<engine::AnalyticsEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(std::get<std::string>(Parameter(events[0], "level_name")->value), "Level lost");
    // A loss reports success as 0, where a win reports 1.
    EXPECT_EQ(std::get<std::int64_t>(Parameter(events[1], "success")->value), 0);
}

TEST_F(LevelDataTest, TheLevelListFindsIdsIgnoringCaseButIndexesThemCaseSensitively)
{
    auto* database = engine::AssetDatabase::Current().Load<Vexmoor::LevelDatabase>(
        "settings/levels/Level Database.asset.json");
    LevelSettings* story = database->GetLevelByID("STORY-01");
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->name(), "Story");
    EXPECT_EQ(database->IndexOf(*story), 0);
    // Both levels are made in code and are not entries of the list, so IndexOf goes by id and not
    // by address: the upper-case id gives -1 and the exact one gives 1.
    EXPECT_EQ(database->IndexOf(Level("SURVIVAL-01")), -1);
    EXPECT_EQ(database->IndexOf(Level("survival-01")), 1);
    EXPECT_EQ(database->GetLevelByID("nowhere"), nullptr);

    // Nothing is unlocked in the fresh save yet, and the answer is null, not the first level.
    EXPECT_EQ(database->GetLastUnlockLevel(), nullptr);
    LevelSettings::Unlock("STORY-01");
    EXPECT_EQ(database->GetLastUnlockLevel(), story);
    LevelSettings::Unlock("survival-01");
    EXPECT_EQ(database->GetLastUnlockLevel()->id, "survival-01");
    EXPECT_EQ(database->GetUnlockLevels().size(), 2u);
}

TEST_F(LevelDataTest, ANewGameGetsTheStartGrantAndLaterStartsOnlyTheLevels)
{
    auto& assets = engine::AssetDatabase::Current();
    auto* start = assets.Load<Vexmoor::StartGameSettings>("settings/levels/Start Game Settings.asset.json");
    auto* pistol = assets.Load<Vexmoor::Weapons::WeaponSettings>("settings/weapons/1-Beretta.asset.json");
    // Read before the grant, so the test checks what is added and not the balance a new save
    // starts with.
    const int coins = data->Player().Money();
    start->Initialize();
    EXPECT_EQ(data->Player().Money(), coins + 500);
    EXPECT_TRUE(pistol->IsUnlock());
    // The purchase amount of the unlock, then the grant's own row.
    EXPECT_EQ(pistol->GetBullets(Vexmoor::Weapons::BulletType::Default), 45 + 60);
    for (const char* id : {"story-01", "survival-01"})
        for (GameDifficulty difficulty :
             {GameDifficulty::Normal, GameDifficulty::Hard, GameDifficulty::Extreme})
            EXPECT_TRUE(data->GetLevel(id).IsUnlock(difficulty)) << id;

    // On a game that has already started Check adds neither the 500 coins nor the bullets again:
    // 45 + 60 stays 105.
    start->Check();
    EXPECT_EQ(data->Player().Money(), coins + 500);
    EXPECT_EQ(pistol->GetBullets(Vexmoor::Weapons::BulletType::Default), 105);
}

// The levels a new game can reach: those of the level database, all granted at the start.
class NewGameLevelsTest : public LevelDataTest
{
public:
    std::vector<LevelSettings*> Levels()
    {
        std::vector<LevelSettings*> levels;
        // The addresses of the database's own levels are kept, not copies, so they can be compared
        // with the start grant's references.
        engine::AssetDatabase::Current()
            .Load<Vexmoor::LevelDatabase>("settings/levels/Level Database.asset.json")
            ->ForEach([&levels](LevelSettings& level) { levels.push_back(&level); });
        return levels;
    }
};

TEST_F(NewGameLevelsTest, EveryLevelOfTheDatabaseIsGrantedToANewGameAndPassesItsStartCheck)
{
    auto* start = engine::AssetDatabase::Current().Load<Vexmoor::StartGameSettings>(
        "settings/levels/Start Game Settings.asset.json");
    const std::vector<LevelSettings*> levels = Levels();
    // An exact count, so adding a level to the database means changing it here and granting the
    // level in the start settings.
    ASSERT_EQ(levels.size(), 11u);
    std::vector<const LevelSettings*> granted;
    for (const engine::Ref<LevelSettings>& level : start->Levels())
        granted.push_back(level.get());
    // Compares the objects and their order, so the grant must list the levels just as the database
    // does.
    EXPECT_EQ(granted, std::vector<const LevelSettings*>(levels.begin(), levels.end()));
    // The levels are locked until the grant runs, so the IsUnlock check in the loop depends on
    // this call.
    start->Initialize();
    for (LevelSettings* level : levels) {
        SCOPED_TRACE(level->name());
        EXPECT_TRUE(level->IsUnlock()) << "its end can record it";
        // Comparing with an empty list makes a failure print the errors that were found.
        EXPECT_EQ(Vexmoor::LevelContentCheck::Check(*level), std::vector<std::string>{});
    }
}

TEST_F(NewGameLevelsTest, TheirScriptsUseEveryStepKindAndBringEveryWeaponEnemyAndCharacterKind)
{
    using Vexmoor::Weapons::WeaponType;
    std::set<ActionType> steps;
    std::set<WeaponType> weapons;
    std::set<std::string> enemies;
    std::set<std::string> characters;
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    // Copies made under an inactive parent are inactive in the hierarchy too, so the searches
    // below pass true to include inactive objects.
    holder->SetActive(false);
    // Weapons come from three places, the level's list and a step's single weapon and weapon list.
    // Empty references are skipped, as a step may name no weapon.
    const auto weapon = [&weapons](const engine::Ref<Vexmoor::Weapons::WeaponSettings>& settings) {
        if (settings) weapons.insert(settings->type);
    };
    for (LevelSettings* level : Levels()) {
        std::for_each(level->weapons.begin(), level->weapons.end(), weapon);
        for (const LevelAction& action : level->actions) {
            steps.insert(action.type);
            weapon(action.weapon);
            std::for_each(action.weapons.begin(), action.weapons.end(), weapon);
            for (const auto& row : action.spawnConfig.spawnEnemies)
                if (row.enemy) enemies.insert(row.enemy->name());
            // The boss field is present on steps of other kinds too, so it counts only where the
            // step spawns a boss.
            if (action.type == ActionType::SpawnBoss && action.boss.settings)
                enemies.insert(action.boss.settings->name());
        }
        for (const Vexmoor::LevelSettingScene& scene : level->scenes) {
            if (!scene.templateObject) continue;
            engine::GameObject* copy = engine::Instantiate(*scene.templateObject, holder->transform());
            // The four searches are independent, since one scene's template may hold several
            // characters.
            if (copy->GetComponentInChildren<Vexmoor::Soldier>(true)) characters.insert("soldier");
            if (copy->GetComponentInChildren<Vexmoor::Miller>(true)) characters.insert("Miller");
            if (copy->GetComponentInChildren<Vexmoor::People>(true)) characters.insert("civilian");
            if (copy->GetComponentInChildren<Vexmoor::Cat>(true)) characters.insert("cat");
        }
    }
    // Removes the holder together with all the copies made under it.
    engine::DestroyImmediate(holder);

    // The step kinds run from 0 to ACTION_TYPE_COUNT - 1 without gaps, so a new kind fails here
    // until some level uses it.
    for (std::int32_t kind = 0; kind < Vexmoor::ACTION_TYPE_COUNT; ++kind)
        EXPECT_TRUE(steps.contains(static_cast<ActionType>(kind)))
            << engine::EnumName(static_cast<ActionType>(kind));
    for (const auto& [type, weaponClass] : Vexmoor::Weapons::WeaponFactory::WEAPON_TYPES())
        EXPECT_TRUE(weapons.contains(type)) << engine::EnumName(type);
    // Enemies are matched by the names of their settings, and the list is kept by hand: a new kind
    // is not demanded until it is added here.
    for (const char* enemy : {"Zombie", "ZombieLowcost", "Zombie Police Strong", "Zombie Police Riot",
                              "Zombie Fat", "Zombie Kamikaze", "Zombie Monk", "Zombie Inspector"})
        EXPECT_TRUE(enemies.contains(enemy)) << enemy;
    EXPECT_EQ(characters, (std::set<std::string>{"soldier", "Miller", "civilian", "cat"}));
}

TEST_F(LevelDataTest, SceneSettingsLoadTheirSceneMakeItActiveAndMoveObjectsIntoItOnceLoaded)
{
    auto* scene = engine::AssetDatabase::Current().Load<Vexmoor::SceneSettings>(
        "settings/levels/scenes/Story Yard.asset.json");
    engine::GameObject* early = engine::GameObject::Create("Early");
    const engine::Scene before = early->scene();
    // The scene is not loaded yet, so the move has no effect and the object stays where it is.
    scene->MoveGameObject(early);
    EXPECT_EQ(early->scene(), before);
    EXPECT_FALSE(scene->IsLoad());

    std::shared_ptr<engine::AsyncOperation> load =
        scene->LoadSceneAsync(true, engine::LoadSceneMode::Additive);
    // IsLoad is already true once the load has begun, while IsActive has to wait until it is done.
    EXPECT_TRUE(scene->IsLoad());
    EXPECT_FALSE(scene->IsActive());
    ASSERT_TRUE(StepUntil([&] { return load->isDone(); }, 20));
    EXPECT_TRUE(scene->IsActive());
    EXPECT_EQ(scene->Instance().name(), "Story Yard");
    scene->MoveGameObject(early);
    EXPECT_EQ(early->scene(), scene->Instance());
    // A second load reuses the one held.
    EXPECT_EQ(scene->LoadSceneAsync(true, engine::LoadSceneMode::Additive), load);
}

TEST_F(LevelDataTest, TheSceneAndWeaponCamerasTakeTheirSettings)
{
    auto* scene = engine::AssetDatabase::Current().Load<Vexmoor::SceneSettings>(
        "settings/levels/scenes/Story Yard.asset.json");
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // Starts from values unlike the settings', so the checks below can pass only if the set-up
    // writes them.
    camera->SetOrthographic(true);
    camera->SetDepth(5);
    scene->Camera().ConfigSceneCamera(*camera);
    EXPECT_FALSE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->depth(), 0.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 1000.0f);
    // -1 has all bits set, so the scene camera draws every layer.
    EXPECT_EQ(camera->cullingMask(), -1);
    EXPECT_EQ(camera->backgroundColor(), engine::Color(engine::Color32(49, 77, 121, 0)));
    // Applied to the same camera, so each value checked below has to replace the one the scene
    // set-up left.
    scene->Camera().ConfigWeaponCamera(*camera);
    EXPECT_FLOAT_EQ(camera->depth(), 1.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.05f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 100.0f);
    // 1024 is 1 << 10, the bit of layer 10 alone.
    EXPECT_EQ(camera->cullingMask(), 1024);
    EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::Depth);
}

} // namespace
