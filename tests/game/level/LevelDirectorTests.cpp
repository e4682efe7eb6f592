// The level director: the level routine's start-up and scene loading, the one-step-a-frame loop and
// its end, completion signals, the registry of named objects, the objective counter and history, the
// weapon list, the game status, restarts and stops, the level's content errors and its time limit.

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/data/LevelData.h"
#include "game/enemies/SpawnPointManager.h"
#include "game/level/Game.h"
#include "game/level/LevelContentException.h"
#include "game/level/TimeManager.h"
#include "game/ui/menus/Talk.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/ParachuteSpawner.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;
using Vexmoor::Game;
using Vexmoor::GameStatus;
using Vexmoor::Weapons::WeaponType;

// Drives the level director through levels built in code, whose rooms are the JSON templates given
// here. A test makes a level, starts it, steps frames until something happens, and reads what the
// HUD, the menu stack and the player recorded. StartAndLoad goes on until play begins, while a
// bare StartLevel lets a test look at the start-up itself. Completion signals, the game status and
// the saved game are shared beyond a single level, so several tests check what a new level or
// scene clears. The content errors run as one parameterised test over a table of broken levels.
constexpr const char* EXIT_ROOM = R"({"name": "Room Objects", "children": [
    {"name": "Player Start", "transform": {"localPosition": [0, 0, -10]}, "components": [{"type": "PlayerSpawnPoint"}]},
    {"name": "Spawn A", "transform": {"localPosition": [5, 0, 10]}, "components": [{"type": "SpawnPoint"}]},
    {"name": "Exit Zone", "components": [{"type": "ActionObject"}]}]})";

// The player start differs from the first room's, so the position shows which room the player was
// placed in.
constexpr const char* SECOND_ROOM = R"({"name": "Second Objects", "children": [
    {"name": "Player Start", "transform": {"localPosition": [3, 0, 7]}, "components": [{"type": "PlayerSpawnPoint"}]}]})";

// Without a counter the maximum given here does not reach the HUD as it stands: the scene change
// test sees -1 for such an objective.
LevelAction Objective(const std::string& id, bool counter = false, int max = 0)
{
    LevelAction action = LevelTest::Step(ActionType::NewObjective);
    action.objectiveID = id;
    action.objectiveCounter = counter;
    action.maxObjectiveCounter = max;
    return action;
}

// Sets the counter to the value and does not add to it, so 1, 2, 3 in a row end at 3 and not at 6.
LevelAction Counter(int value)
{
    LevelAction action = LevelTest::Step(ActionType::SetCounter);
    action.counterValue = value;
    return action;
}

using LevelDirectorTest = LevelTest;

TEST_F(LevelDirectorTest, AnEmptyScriptEndsCompletedTwoFramesAfterTheFirstSceneHasLoaded)
{
    LevelSettings& level = MakeLevel({});
    StartAndLoad(level);
    ASSERT_TRUE(Game::IsPlaying());
    EXPECT_FALSE(hud->Ended());
    // With no steps to run the level still takes two frames to end: it is running after this one
    // and ended after the next.
    h.Step();
    EXPECT_FALSE(hud->Ended());
    h.Step();
    // Asserted before the score is read, since the score has meaning only once the level has
    // ended.
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Action system is Complete.");
    EXPECT_FALSE(manager->IsLevelRunning());
}

TEST_F(LevelDirectorTest, TheStartUpPlacesThePlayerWithFullHealthBehindTheLoadingScreen)
{
    LevelSettings& level = MakeLevel({Step(ActionType::WaitForPractice)});
    // Leftovers such as a previous level could leave: no controls and a filled stack. The start-up
    // has to reset both.
    player->controls = 0;
    player->stack = {5};
    // No frame is stepped before the next checks, so the pause, the loading screen and the
    // player's reset all happen inside this call.
    manager->StartLevel(&level);
    // Behind the loading screen the world stands still.
    EXPECT_EQ(Game::Status(), GameStatus::Pause);
    EXPECT_EQ(menus->pushes, 1);
    EXPECT_TRUE(player->stack.empty());
    EXPECT_EQ(player->controls, Vexmoor::ALL_PLAYER_CONTROLS);
    ASSERT_TRUE(StepUntil([&] { return Game::IsPlaying(); }));

    // One entry only: the player is started once, after the scene has loaded, and not again when
    // the loading screen goes.
    ASSERT_EQ(player->starts.size(), 1u);
    EXPECT_EQ(player->starts[0].health, playerSettings->health);
    EXPECT_EQ(player->starts[0].shield, 0);
    EXPECT_FALSE(player->starts[0].isChangeScene);
    aitest::ExpectNear(player->starts[0].position, {0, 0, -10});
    EXPECT_EQ(manager->GetCurrentScene(), level.scenes[0].sceneSettings.get());
    ASSERT_NE(manager->Spawner(), nullptr);
    EXPECT_EQ(manager->Spawner()->gameObject()->name(), "Enemy Spawner");
    // The spawner is created in the level's scene, so it belongs to that scene and not to the one
    // the managers live in.
    EXPECT_EQ(manager->Spawner()->gameObject()->scene(), manager->GetCurrentScene()->Instance());
    ASSERT_NE(Vexmoor::ParachuteSpawner::Instance(), nullptr);
    EXPECT_EQ(Vexmoor::ParachuteSpawner::Instance()->gameObject()->name(), "Parachute Spawner");
    // The player's start point is not counted among the spawn points.
    ASSERT_EQ(manager->SpawnPoints().size(), 1u);
    EXPECT_EQ(manager->SpawnPoints()[0]->gameObject()->name(), "Spawn A");
    EXPECT_EQ(Vexmoor::SpawnPointManager::Instance()->Mode(), Vexmoor::SpawnPointManager::ModeType::Default);
}

TEST_F(LevelDirectorTest, StartAmmunitionIsGrantedForOwnedWeaponsWhenTheLevelAllowsIt)
{
    auto* m4 = engine::AssetDatabase::Current().Load<Vexmoor::Weapons::WeaponSettings>(
        "settings/weapons/7-M4.asset.json");
    const auto bulletsAfterStart = [&](bool allowed, bool owned) {
        // The save is wiped for each run, so neither the unlocked weapon nor its bullets carry
        // over from the run before.
        data->Delete();
        if (owned) m4->Unlock();
        // Read after the unlock, because unlocking a weapon can bring bullets of its own that are
        // not the level's grant.
        const int before = m4->GetBullets(Vexmoor::Weapons::BulletType::Default);
        LevelSettings& level = MakeLevel({Step(ActionType::WaitForPractice)});
        level.enableBulletsByLevel = allowed;
        manager->StartLevel(&level);
        return m4->GetBullets(Vexmoor::Weapons::BulletType::Default) - before;
    };
    // The 30 bullets need both conditions. Each of the other two runs drops one of them and gets
    // 0.
    EXPECT_EQ(bulletsAfterStart(true, true), 30);
    EXPECT_EQ(bulletsAfterStart(false, true), 0);
    EXPECT_EQ(bulletsAfterStart(true, false), 0);
}

TEST_F(LevelDirectorTest, StepsRunInOrderOneFrameApart)
{
    LevelSettings& level = MakeLevel({Objective("count"), Counter(1), Counter(2), Counter(3)});
    StartAndLoad(level);
    std::vector<std::int64_t> frames;
    std::size_t seen = hud->counters.size();
    ASSERT_TRUE(StepUntil([&] {
        // The number of the frame is noted when a new counter call shows up, which gives the frame
        // each SetCounter step ran in.
        if (hud->counters.size() > seen) {
            seen = hud->counters.size();
            frames.push_back(engine::Time::frameCount());
        }
        return hud->Ended();
    }));
    ASSERT_EQ(hud->counters.size(), 3u);
    EXPECT_EQ(hud->counters[0], (std::pair<std::string, int>{"count", 1}));
    EXPECT_EQ(hud->counters[2], (std::pair<std::string, int>{"count", 3}));
    ASSERT_EQ(frames.size(), 3u);
    // A difference of 1 means the steps neither share a frame nor leave one idle between them.
    EXPECT_EQ(frames[1] - frames[0], 1);
    EXPECT_EQ(frames[2] - frames[1], 1);
}

TEST_F(LevelDirectorTest, ASignalSentTwiceIsConsumedOnceAndSignalsAreClearedByASceneLoad)
{
    // Sent before the level starts, and the scene load must drop it. Otherwise the first Pick step
    // would finish at once.
    GameManager::CompletedAction(ActionType::Pick);
    LevelSettings& level =
        MakeLevel({Named(ActionType::Pick, "Nothing"), Named(ActionType::Pick, "Nothing")});
    StartAndLoad(level);
    // The script starts one frame after the load: the signal sent before it is gone.
    h.Step();
    EXPECT_FALSE(GameManager::HasCompletedAction(ActionType::Pick));
    GameManager::CompletedAction(ActionType::Pick);
    // A signal is a flag and not a count: the second send finds it already set, so together they
    // finish one step.
    GameManager::CompletedAction(ActionType::Pick);
    // The counter goes up by one for each finished Pick step, so 1 means that the first is done
    // and the second is waiting.
    ASSERT_TRUE(StepUntil([&] { return manager->GetCounter() == 1; }));
    // Ten frames give the second step time to finish wrongly, if the doubled signal had left
    // something behind.
    h.Steps(10);
    EXPECT_EQ(manager->GetCounter(), 1);
    EXPECT_FALSE(hud->Ended());
    GameManager::CompletedAction(ActionType::Pick);
    ASSERT_TRUE(StepUntil([&] { return hud->Ended(); }));
    EXPECT_EQ(manager->GetCounter(), 2);
}

TEST_F(LevelDirectorTest, NamesAreFoundInAnyCaseAndAnUnknownTransformNameIsAContentError)
{
    LevelSettings& level = MakeLevel({Step(ActionType::WaitForPractice)}, {EXIT_ROOM});
    StartAndLoad(level);
    Vexmoor::IActionObject* exit = manager->FindActionObject("eXIT zONE");
    ASSERT_NE(exit, nullptr);
    // Switched off here so that the GetTransform call below has something to switch on: its second
    // argument activates the object it finds.
    manager->ObjectSetActive("EXIT ZONE", false);
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    EXPECT_EQ(manager->GetTransform("exit zone", true), exit->transform());
    EXPECT_TRUE(exit->gameObject()->activeSelf());
    // The list form leaves out the unknown name instead of throwing, and it finds a spawn point as
    // well as an action object: two of the three names remain.
    EXPECT_EQ(manager->GetTransforms({"Nowhere", "Exit Zone", "Spawn A"}, true).size(), 2u);
    // Setting an unknown object active or inactive is ignored, while asking for its transform
    // throws.
    manager->ObjectSetActive("Nowhere", false);
    try {
        manager->GetTransform("Nowhere", true);
        FAIL();
    } catch (const Vexmoor::LevelContentException& error) {
        EXPECT_STREQ(error.what(), "ActionObject: Nowhere not exists.");
    }
}

TEST_F(LevelDirectorTest, TheHudHearsTheCounterOnlyWhenItsValueChanges)
{
    LevelSettings& level = MakeLevel({Step(ActionType::WaitForPractice)});
    StartAndLoad(level);
    const std::size_t before = hud->counters.size();
    // The counter is already 0, so setting 0 and adding 0 change nothing and the HUD is not
    // called.
    manager->SetCounter(0);
    manager->IncrementCounter(0);
    EXPECT_EQ(hud->counters.size(), before);
    manager->IncrementCounter(2);
    // The increment has just brought the counter from 0 to 2, so this repeats the value, and only
    // the increment adds a call.
    manager->SetCounter(2);
    EXPECT_EQ(hud->counters.size(), before + 1);
    EXPECT_EQ(manager->GetCounter(), 2);
}

TEST_F(LevelDirectorTest, ALevelWithoutWeaponsGetsTheDefaultListAndOneWithWeaponsExactlyThose)
{
    LevelSettings& defaults = MakeLevel({Step(ActionType::WaitForPractice)});
    StartAndLoad(defaults);
    // The default list reaches the player as weapon types, while a level's own list arrives as
    // weapon settings, so the two are recorded apart.
    ASSERT_EQ(player->enabledTypes.size(), 18u);
    EXPECT_EQ(player->enabledTypes.front(), WeaponType::Beretta);
    EXPECT_EQ(player->enabledTypes.back(), WeaponType::Knife);
    EXPECT_TRUE(player->enabledWeapons.empty());

    auto& assets = engine::AssetDatabase::Current();
    LevelSettings& listed = MakeLevel({Step(ActionType::WaitForPractice)});
    listed.weapons = {assets.Load<Vexmoor::Weapons::WeaponSettings>("settings/weapons/7-M4.asset.json"),
                      assets.Load<Vexmoor::Weapons::WeaponSettings>("settings/weapons/8-AK47.asset.json")};
    // The second level starts on the same player, so the types enabled by the first have to be
    // gone.
    StartAndLoad(listed);
    EXPECT_TRUE(player->enabledTypes.empty());
    EXPECT_EQ(player->enabledWeapons, (std::vector<std::string>{"7-M4", "8-AK47"}));
}

TEST_F(LevelDirectorTest, TheStatusRaisesItsEventOnlyOnAChange)
{
    int changes = 0;
    // The handler counts into a local variable while the event is static, so it is removed again
    // before the test ends.
    const engine::EventToken token = Game::OnChangeStatus.Add([&](GameStatus) { ++changes; });
    Game::SetStatus(GameStatus::Pause);
    Game::SetStatus(GameStatus::Play);
    // The third call repeats Play, so of the three calls only Pause and the first Play count.
    Game::SetStatus(GameStatus::Play);
    Game::OnChangeStatus.Remove(token);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(Game::IsPlaying());
}

TEST_F(LevelDirectorTest, StartingALevelWhileOneRunsStopsItAndStartsFromTheFirstSceneWithFullHealth)
{
    LevelAction wait = Step(ActionType::WaitTime);
    // Long enough that the first level is still in this step when the second one starts.
    wait.waitTime = 1000.0f;
    LevelSettings& first = MakeLevel({wait, Step(ActionType::WaitLoadScene)}, {ROOM, SECOND_ROOM});
    StartAndLoad(first);
    // A scene change would carry the 40 over. A new level must start with the full health of the
    // player's settings.
    player->health = 40.0f;
    LevelSettings& second = MakeLevel({Step(ActionType::WaitForPractice)});
    manager->StartLevel(&second);
    ASSERT_TRUE(StepUntil([&] { return Game::IsPlaying(); }));
    EXPECT_EQ(manager->CurrentLevel(), &second);
    EXPECT_EQ(manager->CurrentSceneIndex(), 0);
    EXPECT_EQ(player->starts.back().health, playerSettings->health);
    EXPECT_TRUE(manager->IsLevelRunning());
}

TEST_F(LevelDirectorTest, ANewLevelStartsOutOfTutorialAndShowsItsCounterForNoObjectiveOfTheLast)
{
    LevelSettings& tutorial = MakeLevel(
        {Step(ActionType::BeginTutorial), Objective("aim", true, 3), Step(ActionType::WaitForPractice)});
    StartAndLoad(tutorial);
    // Steps run in order, so a posted objective means that BeginTutorial before it has run.
    ASSERT_TRUE(StepUntil([&] { return !hud->posted.empty(); }));
    ASSERT_TRUE(Game::IsTutorial());
    LevelSettings& next = MakeLevel({Counter(2), Step(ActionType::WaitForPractice)});
    manager->StartLevel(&next);
    // Checked before any frame passes: the tutorial flag is cleared by the start itself.
    EXPECT_FALSE(Game::IsTutorial());
    ASSERT_TRUE(StepUntil([&] { return manager->GetCounter() == 2; }));
    // The empty id shows that the counter no longer belongs to "aim", the objective of the level
    // before.
    EXPECT_EQ(hud->counters.back(), (std::pair<std::string, int>{"", 2}));
}

TEST_F(LevelDirectorTest, StoppingALevelMidWaitLeavesNothingRunning)
{
    auto& assets = engine::AssetDatabase::Current();
    LevelAction kills = Step(ActionType::WaitKillEnemies);
    // One kill is sent below, so the step is still waiting for four more when the level is
    // stopped.
    kills.killCount = 5;
    LevelSettings& level = MakeLevel({kills, Step(ActionType::WaitSpawner)});
    level.scoreboard = assets.Load<Vexmoor::Scoreboard>("settings/levels/Survival Score.asset.json");
    StartAndLoad(level);
    h.Steps(50);
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::KillEnemy);
    h.Step();
    // The waiting step holds the one subscription. It has to be gone after the stop, or later
    // kills would still reach it.
    ASSERT_EQ(manager->OnKillEnemy.Count(), 1u);

    manager->KillGameManager();
    EXPECT_FALSE(manager->IsLevelRunning());
    EXPECT_EQ(manager->OnKillEnemy.Count(), 0u);
    EXPECT_EQ(manager->Spawner()->OnCompleted.Count(), 0u);
    // Nothing records the time played: the time slot kinds earn nothing, however long the level ran.
    EXPECT_EQ(level.scoreboard->stats().time, 0.0f);
    EXPECT_EQ(level.scoreboard->Points(Vexmoor::Scoreboard::Slot::Type::TacticalTime), 0.0f);
    // Five kills and the spawner's signal would finish both steps if the level were still running.
    // Nothing may react to them now.
    for (int i = 0; i < 5; ++i)
        Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::KillEnemy);
    GameManager::CompletedAction(ActionType::WaitSpawner);
    h.Steps(10);
    EXPECT_FALSE(hud->Ended());
    EXPECT_FALSE(manager->IsLevelRunning());
}

TEST_F(LevelDirectorTest, ASceneChangeKeepsHealthRoundedDownAndReplaysTheObjectives)
{
    LevelSettings& level =
        MakeLevel({Objective("a", true, 3), Counter(2), Objective("b"), Step(ActionType::CompleteObjective),
                   Step(ActionType::WaitLoadScene), Step(ActionType::WaitForPractice)},
                  {ROOM, SECOND_ROOM});
    // Index 3 is the CompleteObjective step. It names "A" where the objective was posted as "a",
    // so ids are matched in any case.
    level.actions[3].objectiveID = "A";
    // The fade takes time between the HUD's exit and the load, and in that gap the test sets the
    // player's health and shield.
    hud->fade = 0.5f;
    StartAndLoad(level);
    ASSERT_TRUE(StepUntil([&] { return hud->exits == 1; }));
    // Both values have a fraction above one half, so rounding down gives 57 and 9 where rounding
    // to nearest would give 58 and 10.
    player->health = 57.8f;
    player->shield = 9.9f;
    // Taken after the exit, so what is added later comes from the replay in the second scene.
    const std::size_t postedBefore = hud->posted.size();
    const std::size_t completedBefore = hud->completed.size();
    ASSERT_TRUE(StepUntil([&] { return hud->enters == 1; }));
    EXPECT_EQ(manager->CurrentSceneIndex(), 1);
    ASSERT_EQ(player->starts.size(), 2u);
    EXPECT_EQ(player->starts[1].health, 57);
    EXPECT_EQ(player->starts[1].shield, 9);
    EXPECT_TRUE(player->starts[1].isChangeScene);
    aitest::ExpectNear(player->starts[1].position, {3, 0, 7});
    // The objectives again, not animated, the completed one marked; the counter back at 0.
    ASSERT_EQ(hud->posted.size(), postedBefore + 2);
    EXPECT_EQ(hud->posted[postedBefore].id, "a");
    EXPECT_EQ(hud->posted[postedBefore].max, 3);
    EXPECT_FALSE(hud->posted[postedBefore].animated);
    // Objective "b" was made without a counter, which the HUD receives as a maximum of -1.
    EXPECT_EQ(hud->posted[postedBefore + 1].max, -1);
    ASSERT_EQ(hud->completed.size(), completedBefore + 1);
    EXPECT_EQ(hud->completed.back(), "a");
    EXPECT_EQ(manager->GetCounter(), 0);
    // The last posted objective owns the counter again, and the 2 set in the first scene is not
    // carried over.
    EXPECT_EQ(hud->counters.back(), (std::pair<std::string, int>{"b", 0}));
    // The second scene replaced the first.
    EXPECT_EQ(menus->pushes, 2);
    EXPECT_FALSE(level.scenes[0].sceneSettings->Instance().isLoaded());
}

TEST_F(LevelDirectorTest, ARefusedLoadingScreenIsPushedAgainUntilTheMenuStackTakesIt)
{
    // The menu stack turns down three pushes and takes the fourth. The refused ones are counted
    // apart, so pushes stays at 1.
    menus->refuse = 3;
    LevelSettings& level = MakeLevel({});
    StartAndLoad(level);
    EXPECT_EQ(menus->refused, 3);
    EXPECT_EQ(menus->pushes, 1);
    EXPECT_TRUE(Game::IsPlaying());
}

TEST_F(LevelDirectorTest, WithoutAMenuStackNoSceneCanLoadAndTheLevelFailsAtOnce)
{
    // Removed before the start, so the load has nowhere to put its loading screen and fails
    // instead of trying again without end.
    engine::DestroyImmediate(menus);
    LevelSettings& level = MakeLevel({});
    manager->StartLevel(&level);
    h.Step();
    EXPECT_FALSE(manager->IsLevelRunning());
    EXPECT_NE(manager->LevelError().find("no menu stack"), std::string::npos);
}

// ---- content errors -----------------------------------------------------------------------------

struct ContentErrorCase
{
    // Also becomes part of the test's name in GoogleTest, so it must be unique and hold no spaces
    // or punctuation.
    const char* name;
    std::function<LevelSettings&(LevelTest&)> make;
    // Each part must appear somewhere in the reason, in any order, so the rest of the wording can
    // change.
    std::vector<const char*> reason;
    // Whether the error is found before any scene is loaded, and after the HUD opened.
    bool beforeLoad;
    // False unless a case sets it. It goes with beforeLoad false, since the HUD opens only after
    // the scene has loaded.
    bool afterHud = false;
};

// GoogleTest finds this function by the argument's type and uses it to print the case by name.
void PrintTo(const ContentErrorCase& test, std::ostream* out)
{
    *out << test.name;
}

class LevelContentErrorTest : public LevelTest, public ::testing::WithParamInterface<ContentErrorCase>
{
};

// The two exits differ only in case. Names are looked up in any case, so they clash.
constexpr const char* DUPLICATE_ROOM = R"({"name": "Room Objects", "children": [
    {"name": "Player Start", "components": [{"type": "PlayerSpawnPoint"}]},
    {"name": "Exit", "components": [{"type": "ActionObject"}]},
    {"name": "EXIT", "components": [{"type": "ActionObject"}]}]})";
// Has a spawn point for enemies but none for the player, so the fault shows only once the loaded
// scene is searched for one.
constexpr const char* NO_START_ROOM = R"({"name": "Room Objects", "children": [
    {"name": "Spawn A", "components": [{"type": "SpawnPoint"}]}]})";

// An error found before the player's game start has opened the HUD (the check at the level's start,
// the first scene's load) stops the level and leaves the menus in front; one found later ends it through
// the HUD. Either way the reason names the level, the step or scene and the field, and nothing waits.
TEST_P(LevelContentErrorTest, EndsTheLevelFailedWithAReasonNamingLevelStepAndField)
{
    const ContentErrorCase& test = GetParam();
    LevelSettings& level = test.make(*this);
    manager->StartLevel(&level);
    // The limit of 200 frames turns a level that hangs on its error into a failed test.
    ASSERT_TRUE(StepUntil([&] { return !manager->IsLevelRunning(); }, 200));
    const std::string& reason = manager->LevelError();
    for (const char* part : test.reason)
        EXPECT_NE(reason.find(part), std::string::npos) << reason << " / " << part;
    EXPECT_TRUE(LoggedError(reason));
    // An error found by the check at the start never gets to the loading screen. A later one comes
    // after a single push.
    EXPECT_EQ(menus->pushes, test.beforeLoad ? 0 : 1);
    if (test.afterHud) {
        ASSERT_TRUE(hud->Ended());
        EXPECT_EQ(hud->score().result, GameScoreResult::Faild);
        EXPECT_EQ(hud->score().reason, reason);
    } else {
        EXPECT_EQ(hud->calledOpenScore, 0);
        EXPECT_EQ(Game::Status(), GameStatus::Menu);
        // No HUD takes the loading screen's place: the failure closes it.
        EXPECT_FALSE(menus->loadingOpen);
    }
    // Some frames more, to show that the score is not opened late or a second time.
    h.Steps(5);
    EXPECT_EQ(hud->calledOpenScore, test.afterHud ? 1 : 0);
}

LevelSettings& WithSteps(LevelTest& t, std::vector<LevelAction> actions,
                         std::vector<std::string> rooms = {LevelTest::ROOM})
{
    // Keeps the level running if its error goes unnoticed. Without this step the script would
    // reach its end and the level would stop by itself.
    actions.push_back(LevelTest::Step(ActionType::WaitForPractice));
    return t.MakeLevel(std::move(actions), std::move(rooms));
}

// A level scored by the sample scoreboard, which counts the standard zombie.
LevelSettings& Scored(LevelSettings& level)
{
    level.scoreboard = engine::AssetDatabase::Current().Load<Vexmoor::Scoreboard>(
        "settings/levels/Survival Score.asset.json");
    return level;
}

// A kind made in code that the sample scoreboard counts, with the given template.
Vexmoor::EnemySettings* KindOf(LevelTest& t, engine::Template* prefab)
{
    // The fixture owns the kind and the level only refers to it, so the returned pointer is good
    // as long as the fixture lives.
    t.kinds.push_back(std::make_unique<TestZombieSettings>());
    // An id the scoreboard knows, so the case fails on the template and not on a missing score
    // entry.
    t.kinds.back()->id = "zombie-standard";
    t.kinds.back()->prefab = prefab;
    return t.kinds.back().get();
}

const ContentErrorCase CONTENT_ERRORS[] = {
    {"DuplicateNames",
     [](LevelTest& t) -> LevelSettings& { return WithSteps(t, {}, {DUPLICATE_ROOM}); },
     {"Level 'Test Level' scene 0, field 'template'", "'Exit' and 'EXIT'"},
     true},
    {"NoPlayerSpawnPoint",
     [](LevelTest& t) -> LevelSettings& { return WithSteps(t, {}, {NO_START_ROOM}); },
     {"scene 0, field 'template'", "no PlayerSpawnPoint"},
     false},
    {"UnknownTransformName",
     [](LevelTest& t) -> LevelSettings& {
         return WithSteps(t, {LevelTest::Named(ActionType::CameraLookAt, "Nowhere")});
     },
     {"step 0 (CameraLookAt), field 'objectName'", "ActionObject: Nowhere not exists."},
     true},
    {"ScenePastTheLast",
     [](LevelTest& t) -> LevelSettings& {
         // The level has only one scene, so the step asks for index 1, which does not exist.
         return WithSteps(t, {LevelTest::Step(ActionType::WaitLoadScene)});
     },
     {"step 0 (WaitLoadScene), field 'scenes'", "a scene past the last"},
     true},
    {"TalkWithoutTalk",
     [](LevelTest& t) -> LevelSettings& { return WithSteps(t, {LevelTest::Step(ActionType::Talk)}); },
     {"step 0 (Talk), field 'talk'"},
     true},
    {"ChangeWeaponWithoutWeapon",
     [](LevelTest& t) -> LevelSettings& { return WithSteps(t, {LevelTest::Step(ActionType::ChangeWeapon)}); },
     {"step 0 (ChangeWeapon), field 'weapon'"},
     true},
    {"FloatingLineWithoutLines",
     [](LevelTest& t) -> LevelSettings& {
         // The room has an object of this name, so the missing lines are the one thing wrong.
         return WithSteps(t, {LevelTest::Named(ActionType::ShowFloatinDialogue, "Spawn A")});
     },
     {"step 0 (ShowFloatinDialogue), field 'floatinDialogues'"},
     true},
    {"MissingSceneSettings",
     [](LevelTest& t) -> LevelSettings& {
         LevelSettings& level = WithSteps(t, {});
         level.scenes[0].sceneSettings = nullptr;
         return level;
     },
     {"scene 0, field 'sceneSettings'"},
     true},
    {"EnemyNotInTheScoreboard",
     [](LevelTest& t) -> LevelSettings& {
         // The level gets no scoreboard, unlike the wave cases below, which go through Scored to
         // pass this check.
         LevelAction wave = LevelTest::Step(ActionType::ConfigSpawner);
         wave.spawnConfig.spawnEnemies.resize(1);
         wave.spawnConfig.spawnEnemies[0].enemy =
             engine::AssetDatabase::Current().Load<Vexmoor::EnemySettings>(LevelTest::ZOMBIE);
         return WithSteps(t, {wave});
     },
     {"step 0 (ConfigSpawner), field 'spawnConfig.spawnEnemies[0].enemy'", "no scoreboard"},
     true},
    {"UnknownStepKind",
     [](LevelTest& t) -> LevelSettings& {
         return WithSteps(t, {LevelTest::Step(static_cast<ActionType>(99))});
     },
     {"step 0 (99), field 'type'", "Action not defined:99"},
     true},
    {"WaveKindWithoutTemplate",
     [](LevelTest& t) -> LevelSettings& {
         LevelAction wave = LevelTest::Step(ActionType::ConfigSpawner);
         wave.spawnConfig.spawnEnemies.resize(1);
         wave.spawnConfig.spawnEnemies[0].enemy = KindOf(t, nullptr);
         // The harmless step in front moves the wave to index 1, so the reason must name the
         // wave's own step.
         return Scored(WithSteps(t, {Counter(0), wave}));
     },
     {"step 1 (ConfigSpawner), field 'spawnConfig.spawnEnemies[0].enemy'", "'zombie-standard'",
      "has no template"},
     true},
    {"WaveKindsSharingATemplate",
     [](LevelTest& t) -> LevelSettings& {
         auto& assets = engine::AssetDatabase::Current();
         LevelAction wave = LevelTest::Step(ActionType::ConfigSpawner);
         wave.spawnConfig.spawnEnemies.resize(2);
         Vexmoor::EnemySettings* zombie = assets.Load<Vexmoor::EnemySettings>(LevelTest::ZOMBIE);
         wave.spawnConfig.spawnEnemies[0].enemy = zombie;
         // Takes the template of the loaded zombie, so two different kinds in one wave point to
         // the same template.
         wave.spawnConfig.spawnEnemies[1].enemy = KindOf(t, zombie->prefab.get());
         return Scored(WithSteps(t, {wave}));
     },
     {"field 'spawnConfig.spawnEnemies[1].enemy'",
      "'zombie-standard' (settings/enemies/Zombie.asset.json) and 'zombie-standard' share the template"},
     true},
    {"NamedBossWithoutEnemyKind",
     [](LevelTest& t) -> LevelSettings& {
         // EXIT_ROOM holds an object of this name, so the lookup succeeds and only the enemy kind
         // is missing.
         return WithSteps(t, {LevelTest::Named(ActionType::SpawnBoss, "exit zone")}, {EXIT_ROOM});
     },
     {"step 0 (SpawnBoss), field 'boss.settings'", "no enemy kind"},
     true},
    {"AudioWithoutAudioManager",
     [](LevelTest& t) -> LevelSettings& {
         // The start check lets this step pass. The missing manager shows only when the step runs,
         // by which time the HUD is open and ends the level.
         LevelAction audio = LevelTest::Step(ActionType::EmitAudio);
         audio.audioEvent = "event:/Sounds/Ambient/Siren";
         return WithSteps(t, {audio});
     },
     {"step 0 (EmitAudio), field 'audioEvent'", "no AudioManager"},
     false,
     true},
    {"FloatingDialogueWithoutSpawner",
     [](LevelTest& t) -> LevelSettings& {
         return WithSteps(t, {LevelTest::Step(ActionType::FloatinDialogueStart)});
     },
     {"step 0 (FloatinDialogueStart), field 'type'", "no FloatinDialogueSpawner"},
     false,
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, LevelContentErrorTest, ::testing::ValuesIn(CONTENT_ERRORS),
                         [](const ::testing::TestParamInfo<ContentErrorCase>& info) {
                             return info.param.name;
                         });

// ---- time limit ---------------------------------------------------------------------------------

constexpr const char* TIMED_ROOM = R"({"name": "Room Objects", "children": [
    {"name": "Player Start", "components": [{"type": "PlayerSpawnPoint"}]},
    {"name": "Time Manager", "components": [{"type": "TimeManager"}]}]})";

TEST_F(LevelDirectorTest, TheTimeManagerEndsATimedLevelCompletedInScaledTime)
{
    // The wait outlasts the test by far, so only the time limit can end this level.
    LevelAction wait = Step(ActionType::WaitTime);
    wait.waitTime = 1000.0f;
    LevelSettings& level = MakeLevel({wait}, {TIMED_ROOM});
    level.maxTime = {true, 1.0f};
    level.scoreboard = engine::AssetDatabase::Current().Load<Vexmoor::Scoreboard>(
        "settings/levels/Survival Score.asset.json");
    StartAndLoad(level);
    // A time scale of 0 stops the clock.
    engine::Time::SetTimeScale(0.0f);
    // These 100 frames do not end the level at a scale of 0, and the same number is enough at a
    // scale of 1 below.
    h.Steps(100);
    EXPECT_FALSE(hud->Ended());
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(StepUntil([&] { return hud->Ended(); }, 100));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "TimeManager::FinishTime.");
    EXPECT_EQ(level.scoreboard->stats().time, 0.0f);
}

TEST_F(LevelDirectorTest, ALevelWhoseTimeLimitIsOffDoesNotEndByTime)
{
    LevelAction wait = Step(ActionType::WaitTime);
    wait.waitTime = 1000.0f;
    LevelSettings& level = MakeLevel({wait}, {TIMED_ROOM});
    // The limit keeps its one second and only the switch is off, so the switch alone decides.
    level.maxTime = {false, 1.0f};
    StartAndLoad(level);
    // Twice the frames within which the timed level above has to end.
    h.Steps(200);
    EXPECT_FALSE(hud->Ended());
    EXPECT_TRUE(manager->IsLevelRunning());
}

} // namespace
