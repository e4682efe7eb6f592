// The step kinds of a level script: spawner commands, waits, objectives, steps handed to named objects,
// the talk, the player's input, weapons and camera, the HUD, tutorial and practice waits, the
// multi-pickup, the boss, dialogue and audio.

#include <gtest/gtest.h>

#include "engine/audio/AudioRuntime.h"
#include "engine/services/ServicesSystem.h"
#include "game/data/LevelData.h"
#include "game/enemies/SpawnPointManager.h"
#include "game/level/Game.h"
#include "game/ui/menus/Talk.h"
#include "game/weapons/WeaponSettings.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;
using Vexmoor::Game;
using Vexmoor::PlayerControls;
using Vexmoor::UI::Hud::HUDRenderElement;
using Vexmoor::Weapons::WeaponType;

// Runs short level scripts frame by frame and checks what their steps do to the spawner, the
// player, the HUD, named objects and the clock. A test builds a list of LevelAction values, and
// Run loads it into a room of named objects and plays the first frame. Counter steps placed
// between the steps under test mark progress, and RunUntilCounter plays frames until a mark shows.
// The effects are then read from what hud, player and the listeners have recorded. Waiting steps
// are ended by the test itself, through a signal, an event or a changed state, after it has
// checked that the script really holds.
constexpr std::int32_t Bits(PlayerControls control)
{
    return static_cast<std::int32_t>(control);
}

// Alpha, Beta and Gamma record the steps handed to them. Marker is a plain ActionObject at (4, 0,
// 4), the place that the respawn test expects the player to end up at, so moving it means changing
// that test too.
constexpr const char* NAMED_ROOM = R"({"name": "Room Objects", "children": [
    {"name": "Player Start", "transform": {"localPosition": [0, 0, -10]}, "components": [{"type": "PlayerSpawnPoint"}]},
    {"name": "Spawn A", "transform": {"localPosition": [5, 0, 10]}, "components": [{"type": "SpawnPoint"}]},
    {"name": "Alpha", "components": [{"type": "RecordingListener"}]},
    {"name": "Beta", "components": [{"type": "RecordingListener"}]},
    {"name": "Gamma", "components": [{"type": "RecordingListener"}]},
    {"name": "Marker", "transform": {"localPosition": [4, 0, 4]}, "components": [{"type": "ActionObject"}]}]})";

// A practice wait ends when CompletedPractice is called, which a test has to do itself. As the
// last step it therefore holds the script in place while the test looks at the level.
LevelAction Wait()
{
    return LevelTest::Step(ActionType::WaitForPractice);
}

// Marks a point in the script: the value appears once the steps before it have ended. Some signals
// raise the same counter by one, so tests with such steps leave a gap between their marks, for
// example 10, 11 after the signal, then 20.
LevelAction Counter(int value)
{
    LevelAction action = LevelTest::Step(ActionType::SetCounter);
    action.counterValue = value;
    return action;
}

// For the steps that work on a list of objects. Steps with a single target are built with Named
// instead.
LevelAction Names(ActionType type, std::vector<std::string> names)
{
    LevelAction action = LevelTest::Step(type);
    action.objectNames = std::move(names);
    return action;
}

// Shared ground for the step tests: the room, the scoreboard and the helpers that play a script up
// to a mark. The parameterised fixtures below derive from it, so a change to Run reaches them as
// well.
class LevelStepTest : public LevelTest
{
public:
    // Loads a level of the steps (then a wait that never ends) in the room of named objects and runs
    // until its script has begun.
    LevelSettings& Run(std::vector<LevelAction> actions, bool endWithWait = true)
    {
        // Has to come before actions is moved into MakeLevel.
        if (endWithWait) actions.push_back(Wait());
        LevelSettings& level = MakeLevel(std::move(actions), {NAMED_ROOM});
        level.scoreboard = engine::AssetDatabase::Current().Load<Vexmoor::Scoreboard>(SCORE);
        StartAndLoad(level);
        // This one frame lets tests check the effect of a first step right after Run returns, as
        // the timed wait does with the clock and the floating line with its text.
        h.Step();
        return level;
    }
    // Gives null for an unknown name and for an object that is not a RecordingListener, such as
    // Marker. The callers use the result unchecked, so they must pass Alpha, Beta or Gamma.
    RecordingListener* Listener(const std::string& name)
    {
        return dynamic_cast<RecordingListener*>(manager->FindActionObject(name));
    }
    // The index of the step the level waits on: the counter steps after it tell.
    void RunUntilCounter(int value, int limit = 600)
    {
        // The comparison is for equality, so a mark overwritten before the condition is next
        // tested would be missed. A small limit such as 3 turns the call into a check that a wait
        // ends promptly. A failing ASSERT leaves just this helper, and the calling test runs on.
        ASSERT_TRUE(StepUntil([&] { return manager->GetCounter() == value; }, limit))
            << manager->GetCounter();
    }
    // The boss test compares the settings it passed in with a second call of this method, so it
    // relies on the database returning the same object for the same path.
    Vexmoor::EnemySettings* Zombie()
    {
        return engine::AssetDatabase::Current().Load<Vexmoor::EnemySettings>(ZOMBIE);
    }

    static constexpr const char* SCORE = "settings/levels/Survival Score.asset.json";
};

// ---- spawner ------------------------------------------------------------------------------------

TEST_F(LevelStepTest, SpawnerStepsSetTheWaveSwitchSpawningOnAfterTheDelayAndOff)
{
    LevelAction wave = Step(ActionType::ConfigSpawner);
    // One row is enough to count as a wave. With no rows the step logs an error and sets nothing,
    // as the next test shows.
    wave.spawnConfig.spawnEnemies.resize(1);
    wave.spawnConfig.spawnEnemies[0].enemy = Zombie();
    LevelAction start = Step(ActionType::StartSpawn);
    // The delay does not hold up the script: Counter(1) is reached while the spawner is still
    // inactive, and 30 frames later it is active. The one second wait that follows keeps StopSpawn
    // from running before the delay is over.
    start.actionDelay = 0.5f;
    LevelAction wait = Step(ActionType::WaitTime);
    wait.waitTime = 1.0f;
    Run({wave, start, Counter(1), wait, Step(ActionType::StopSpawn), Counter(2)});
    Vexmoor::EnemySpawner* spawner = manager->Spawner();
    RunUntilCounter(1);
    ASSERT_NE(spawner->GetWaveSettings(), nullptr);
    EXPECT_FALSE(spawner->IsActive());
    h.Steps(30);
    EXPECT_TRUE(spawner->IsActive());
    RunUntilCounter(2);
    EXPECT_FALSE(spawner->IsActive());
    // The wave and its living enemies stay.
    EXPECT_NE(spawner->GetWaveSettings(), nullptr);
    EXPECT_GT(spawner->GetActiveCount(), 0);
}

TEST_F(LevelStepTest, AWaveWithoutRowsIsLoggedAsMissingAndTheScriptGoesOn)
{
    // The step is left as built, so its spawnConfig has no rows. Counter 3 proves that the script
    // does not hang on it.
    Run({Step(ActionType::ConfigSpawner), Counter(3)});
    RunUntilCounter(3);
    EXPECT_TRUE(LoggedError("Spawn Config is null: Test Level"));
    EXPECT_EQ(manager->Spawner()->GetWaveSettings(), nullptr);
}

TEST_F(LevelStepTest, WaitSpawnerEndsWhenTheSpawnerReportsItsWave)
{
    Run({Step(ActionType::WaitSpawner), Counter(1)});
    // Twenty frames without a report show that the step really waits. Without them a step that
    // ended at once would pass the test too.
    h.Steps(20);
    EXPECT_EQ(manager->GetCounter(), 0);
    manager->Spawner()->OnCompleted.Invoke();
    RunUntilCounter(1, 3);
}

// ---- waits --------------------------------------------------------------------------------------

struct TimedWait
{
    ActionType type;
    // Whether it ends while the time scale is 0.
    bool endsAtTimeScaleZero;
};

class LevelTimedWaitTest : public LevelStepTest, public ::testing::WithParamInterface<TimedWait>
{
};

TEST_P(LevelTimedWaitTest, WaitsItsSecondsAndShowsTheClockWhenAsked)
{
    LevelAction wait = Step(GetParam().type);
    wait.waitTime = 1.0f;
    wait.isWaitTimeDisplay = true;
    Run({wait, Counter(1)});
    // The clock is told the full length once, in the frame in which the wait begins.
    EXPECT_EQ(hud->maxTimes, (std::vector<float>{1.0f}));
    // With the time scale at 0 only real time passes. WaitTime runs out within these 80 frames,
    // while Survive stands still and needs its second after the scale is back at 1.
    engine::Time::SetTimeScale(0.0f);
    h.Steps(80);
    // Comparing the two truth values covers both kinds in one line: the mark must be there for
    // WaitTime and must not be there for Survive.
    EXPECT_EQ(manager->GetCounter() == 1, GetParam().endsAtTimeScaleZero);
    engine::Time::SetTimeScale(1.0f);
    RunUntilCounter(1, 60);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LevelTimedWaitTest,
                         ::testing::Values(TimedWait{ActionType::WaitTime, true},
                                           TimedWait{ActionType::Survive, false}),
                         [](const ::testing::TestParamInfo<TimedWait>& info) {
                             return std::string(engine::EnumName(info.param.type));
                         });

TEST_F(LevelStepTest, WaitKillEnemiesEndsAfterItsCountOfKillEventsAndAtOnceForNone)
{
    // killCount stays at its default here, which has to act as no kills needed, so Counter(1)
    // follows within five frames.
    LevelAction none = Step(ActionType::WaitKillEnemies);
    LevelAction two = Step(ActionType::WaitKillEnemies);
    two.killCount = 2;
    Run({none, Counter(1), two, Counter(2)});
    RunUntilCounter(1, 5);
    // Gives the script time to get from Counter(1) into the second wait, so that the first kill
    // counts towards its two.
    h.Steps(5);
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::KillEnemy);
    h.Steps(5);
    EXPECT_EQ(manager->GetCounter(), 1);
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::KillEnemy);
    RunUntilCounter(2, 3);
}

// ---- objectives ---------------------------------------------------------------------------------

TEST_F(LevelStepTest, ObjectivesArePostedWithOrWithoutACounterAndCompletedByIdIgnoringCase)
{
    LevelAction plain = Step(ActionType::NewObjective);
    plain.objectiveID = "door";
    // The copy keeps the id "door", so two objectives share one id. The single CompleteObjective
    // step then has to mark both entries of the history as complete.
    LevelAction counted = plain;
    counted.objectiveCounter = true;
    counted.maxObjectiveCounter = 4;
    LevelAction complete = Step(ActionType::CompleteObjective);
    complete.objectiveID = "DOOR";
    Run({Counter(5), plain, counted, complete, Counter(6)});
    RunUntilCounter(6);
    ASSERT_EQ(hud->posted.size(), 2u);
    // A maximum of -1 tells the HUD that the objective has no counter; the counted one passes its
    // 4.
    EXPECT_EQ(hud->posted[0].max, -1);
    EXPECT_TRUE(hud->posted[0].animated);
    EXPECT_EQ(hud->posted[1].max, 4);
    // The HUD is told once, with the id as the completing step spells it and not as it was posted.
    EXPECT_EQ(hud->completed, (std::vector<std::string>{"DOOR"}));
    ASSERT_EQ(manager->ObjectiveHistory().size(), 2u);
    EXPECT_TRUE(manager->ObjectiveHistory()[0].isComplete);
    EXPECT_TRUE(manager->ObjectiveHistory()[1].isComplete);
    // Posting leaves the counter as it was.
    EXPECT_EQ(hud->counters.front(), (std::pair<std::string, int>{"", 5}));
}

// ---- named objects ------------------------------------------------------------------------------

class LevelSignalStepTest : public LevelStepTest, public ::testing::WithParamInterface<ActionType>
{
};

TEST_P(LevelSignalStepTest, HandsTheStepToTheNamedObjectAndWaitsForItsSignal)
{
    const ActionType type = GetParam();
    // The signal for CharacterDelivery ends the step without raising the counter, so 10 stays 10.
    // For the other five kinds it goes from 10 to 11.
    const bool counts = type != ActionType::CharacterDelivery;
    Run({Counter(10), Named(type, "alpha"), Counter(20)});
    RecordingListener* alpha = Listener("Alpha");
    RunUntilCounter(10);
    // Switched off between the mark and the step, to prove that handing over the step also
    // switches its object on. The step names it "alpha", so the lookup must ignore case as well.
    alpha->gameObject()->SetActive(false);
    h.Steps(3);
    EXPECT_TRUE(alpha->gameObject()->activeSelf());
    EXPECT_EQ(alpha->received, (std::vector<ActionType>{type}));
    h.Steps(10);
    EXPECT_EQ(manager->GetCounter(), 10);
    // A signal of another kind does not end it.
    GameManager::CompletedAction(type == ActionType::Pick ? ActionType::Open : ActionType::Pick);
    h.Steps(3);
    EXPECT_EQ(manager->GetCounter(), 10);
    GameManager::CompletedAction(type);
    // Exactly one frame, because Counter(20) comes next and would overwrite the 11 that is checked
    // here.
    h.Step();
    EXPECT_EQ(manager->GetCounter(), counts ? 11 : 10);
    RunUntilCounter(20, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LevelSignalStepTest,
                         ::testing::Values(ActionType::Pick, ActionType::Open, ActionType::DestroyDoor,
                                           ActionType::FollowCat, ActionType::TakeCat,
                                           ActionType::CharacterDelivery),
                         [](const ::testing::TestParamInfo<ActionType>& info) {
                             return std::string(engine::EnumName(info.param));
                         });

TEST_F(LevelStepTest, TwoOpenStepsInARowNeedTwoSignalsAndAnUnknownNameStillWaits)
{
    // No object answers to "Nowhere", so nobody receives the step, yet the script still stops at
    // it until an Open signal comes.
    Run({Named(ActionType::Open, "Nowhere"), Named(ActionType::Open, "Nowhere"), Counter(9)});
    GameManager::CompletedAction(ActionType::Open);
    RunUntilCounter(1);
    h.Steps(10);
    // One signal ends one step: the counter went from 0 to 1 and the second step is holding. If
    // the signal were still in force, the script would have run on to 9.
    EXPECT_EQ(manager->GetCounter(), 1);
    GameManager::CompletedAction(ActionType::Open);
    RunUntilCounter(9);
}

TEST_F(LevelStepTest, StepsForSeveralObjectsHandThemTheStepInOrderWithoutWaiting)
{
    LevelAction attack = Named(ActionType::AttackObjective, "Alpha");
    // The unknown name stands in the middle on purpose: Gamma, listed after it, must still get the
    // step. No signal is sent in this test, so reaching Counter(1) proves that these kinds do not
    // wait.
    Run({attack, Names(ActionType::DisableSoldierMove, {"Beta", "Nowhere", "Gamma"}),
         Names(ActionType::EnableSoldierMove, {"Gamma"}), Names(ActionType::EnemyHunt, {"Beta"}),
         Counter(1)});
    RunUntilCounter(1);
    EXPECT_EQ(Listener("Alpha")->received, (std::vector<ActionType>{ActionType::AttackObjective}));
    EXPECT_EQ(Listener("Beta")->received,
              (std::vector<ActionType>{ActionType::DisableSoldierMove, ActionType::EnemyHunt}));
    EXPECT_EQ(Listener("Gamma")->received,
              (std::vector<ActionType>{ActionType::DisableSoldierMove, ActionType::EnableSoldierMove}));
}

TEST_F(LevelStepTest, ObjectsAreSwitchedOffAndOnAndUnknownNamesIgnored)
{
    // The second step names Beta alone, so Alpha has to stay off. That shows that EnableObjects
    // touches the listed objects and does not undo the earlier step as a whole.
    Run({Names(ActionType::DisableObjects, {"alpha", "Nowhere", "Beta"}), Counter(1),
         Names(ActionType::EnableObjects, {"Beta"}), Counter(2)});
    RunUntilCounter(1);
    EXPECT_FALSE(Listener("Alpha")->gameObject()->activeSelf());
    EXPECT_FALSE(Listener("Beta")->gameObject()->activeSelf());
    RunUntilCounter(2);
    EXPECT_FALSE(Listener("Alpha")->gameObject()->activeSelf());
    EXPECT_TRUE(Listener("Beta")->gameObject()->activeSelf());
    // Switching never hands a step over.
    EXPECT_TRUE(Listener("Beta")->received.empty());
}

TEST_F(LevelStepTest, MultiPickEndsAfterItsCountOfSignalsAndRemovesTheObjectsUnlessKept)
{
    for (const bool keep : {false, true}) {
        LevelAction pick = Names(ActionType::MultiPick, {"Alpha", "Beta", "Gamma"});
        // Two signals are asked for with three objects listed. The step ends by the number of
        // signals, and the removal then applies to all three, including one that was not picked.
        pick.pickCount = 2;
        pick.keepObjects = keep;
        Run({Counter(5), pick, Counter(30)});
        RunUntilCounter(5);
        // Lets the pick step begin before its listeners are checked. Gamma is the one looked at
        // because it is last in the list.
        h.Steps(2);
        EXPECT_EQ(Listener("Gamma")->received, (std::vector<ActionType>{ActionType::MultiPick}));
        GameManager::CompletedAction(ActionType::MultiPick);
        // Each signal raises the counter by one, from 5 to 6 and then to 7, before the script goes
        // on to 30.
        RunUntilCounter(6);
        GameManager::CompletedAction(ActionType::MultiPick);
        RunUntilCounter(7);
        RunUntilCounter(30);
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            EXPECT_EQ(Listener(name)->gameObject()->activeSelf(), keep) << name;
    }
}

TEST_F(LevelStepTest, RespawnTeleportsThePlayerToTheObjectWithoutSwitchingIt)
{
    Run({Named(ActionType::RespawnPlayer, "MARKER"), Named(ActionType::RespawnPlayer, "Nowhere"),
         Counter(1)});
    RunUntilCounter(1);
    // Two respawn steps ran but there was one teleport: the unknown name leaves the player where
    // it is.
    ASSERT_EQ(player->teleports.size(), 1u);
    aitest::ExpectNear(player->transform()->position(), {4, 0, 4});
    EXPECT_TRUE(manager->FindActionObject("Marker")->gameObject()->activeSelf());
}

// ---- the player, the HUD and the game -----------------------------------------------------------

TEST_F(LevelStepTest, PlayerStepsGateInputAndWeapons)
{
    auto& assets = engine::AssetDatabase::Current();
    auto* m4 = assets.Load<Vexmoor::Weapons::WeaponSettings>("settings/weapons/7-M4.asset.json");
    auto* ak = assets.Load<Vexmoor::Weapons::WeaponSettings>("settings/weapons/8-AK47.asset.json");
    // The M4 is unlocked and the AK47 is left as it is, so that checkWeaponsIsUnlock has one
    // weapon to let through and one to hold back.
    m4->Unlock();
    LevelAction change = Step(ActionType::ChangeWeapon);
    change.weapon = m4;
    LevelAction enable = Step(ActionType::EnableWeapons);
    enable.weapons = {m4, ak};
    enable.checkWeaponsIsUnlock = true;
    LevelAction disable = Step(ActionType::DisableWeapons);
    disable.weapons = {m4};
    LevelAction controls = Step(ActionType::SetControls);
    // The flags are joined as integers and cast back to the enum type that the step stores.
    controls.controls =
        static_cast<PlayerControls>(Bits(PlayerControls::Move) | Bits(PlayerControls::Rotate));
    LevelAction blackList = Step(ActionType::SetAttachmentBlackList);
    blackList.attachments = {Vexmoor::Weapons::AttachmentId::M4Scope};
    LevelAction camera = Step(ActionType::SetWeaponCamera);
    camera.isWeaponCameraEnable = true;

    Run({change, Step(ActionType::BlockWeaponShot), Counter(1), controls, Counter(2), enable, Counter(3),
         disable, blackList, camera, Counter(4)});
    RunUntilCounter(1);
    EXPECT_EQ(player->changes, (std::vector<WeaponType>{WeaponType::M4}));
    // By counter 1 both ChangeWeapon and BlockWeaponShot have run, so their effects are checked
    // together. The masks share no bit: 1048 is 1024 + 16 + 8 and 12290 is 8192 + 4096 + 2. Six
    // bits are gone in total and the rest must be untouched.
    EXPECT_EQ(player->controls, Vexmoor::ALL_PLAYER_CONTROLS & ~1048 & ~12290);
    ASSERT_FALSE(hud->forced.empty());
    EXPECT_EQ(hud->forced.back(),
              (std::pair<HUDRenderElement, bool>{HUDRenderElement::ChangeWeaponButtons, false}));
    RunUntilCounter(2);
    // SetControls replaces the whole set. Nothing remains of the earlier mask, and the controls it
    // had left on are off unless they are named here.
    EXPECT_EQ(player->controls, Bits(PlayerControls::Move) | Bits(PlayerControls::Rotate));
    RunUntilCounter(3);
    // The check of the lock skips the AK47, which is not owned.
    EXPECT_EQ(player->enabledWeapons, (std::vector<std::string>{"7-M4"}));
    RunUntilCounter(4);
    EXPECT_TRUE(player->enabledWeapons.empty());
    EXPECT_EQ(player->blackList, blackList.attachments);
    EXPECT_EQ(player->weaponCamera, std::optional<bool>(true));
}

TEST_F(LevelStepTest, UnlimitedAmmunitionAndTheMagazineAreThePlayersOwn)
{
    LevelAction unlimited = Step(ActionType::SetUnlimitedAmmo);
    unlimited.unlimitedAmmo = true;
    LevelAction bullets = Step(ActionType::SetWeaponBullets);
    bullets.magazine = 12.0f;
    bullets.unlimitedAmmo = false;
    // The same bullets step is used twice: first with no magazine weapon in hand, then with one,
    // so the difference comes from the weapon alone.
    LevelSettings& level = Run({unlimited, Counter(1), bullets, Counter(2), bullets, Counter(3)});
    RunUntilCounter(1);
    EXPECT_TRUE(player->IsUnlimitedAmmo());
    // The flag is changed on the player and not on the level settings, so it does not carry over
    // into the loaded level data.
    EXPECT_FALSE(level.unlimitedAmmo);
    // Without a held weapon with a magazine only the flag changes.
    RunUntilCounter(2);
    EXPECT_FALSE(player->IsUnlimitedAmmo());
    auto* weapon = player->gameObject()->AddComponent<TestMagazine>();
    // The weapon has to be in hand before the next frame is played, since the second bullets step
    // follows the mark just reached. The cast makes the lookup of ChangeWeapon start in
    // PlayerHandler.
    static_cast<Vexmoor::Player::PlayerHandler*>(player)->ChangeWeapon(*weapon, false, false);
    RunUntilCounter(3);
    EXPECT_EQ(weapon->magazines, (std::vector<float>{12.0f}));
}

TEST_F(LevelStepTest, TimeScaleHudAndClockStepsApplyAtOnce)
{
    LevelAction scale = Step(ActionType::SetTimeScale);
    scale.timeScale = 0.5f;
    LevelAction renderers = Step(ActionType::SetHUDRenderer);
    renderers.hudRenderer = {{HUDRenderElement::Radar, false}, {HUDRenderElement::Kills, true}};
    LevelAction clock = Step(ActionType::SetClock);
    clock.waitTime = 42.0f;
    Run({scale, Counter(1), Step(ActionType::PauseGame), Counter(2), Step(ActionType::UnPauseGame), renderers,
         clock, Counter(3)});
    RunUntilCounter(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    RunUntilCounter(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    RunUntilCounter(3);
    // UnPauseGame sets the scale to 1 and does not go back to the 0.5 that held before the pause.
    // It also shows that the script keeps running while the game is paused.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    const std::vector<std::pair<HUDRenderElement, bool>> expected = {{HUDRenderElement::Radar, false},
                                                                     {HUDRenderElement::Kills, true}};
    EXPECT_EQ(hud->forced, expected);
    // SetClock borrows waitTime for the value to show. It does not wait for 42 seconds, or
    // Counter(3) would not come within the frame limit.
    EXPECT_EQ(hud->maxTimes, (std::vector<float>{42.0f}));
}

TEST_F(LevelStepTest, TutorialMarkersSetTheFlagAndLogTheirEvents)
{
    Run({Step(ActionType::BeginTutorial), Counter(1), Step(ActionType::EndTutorial), Counter(2)});
    RunUntilCounter(1);
    EXPECT_TRUE(Game::IsTutorial());
    RunUntilCounter(2);
    EXPECT_FALSE(Game::IsTutorial());
    std::vector<std::string> names;
    // The log may hold other events too, so the names are collected and searched instead of being
    // compared as a whole.
    for (const engine::AnalyticsEvent& event : h.runtime().Get<engine::ServicesSystem>().analytics().events())
        names.push_back(event.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "tutorial_begin"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "tutorial_complete"), names.end());
}

TEST_F(LevelStepTest, TutorialAndPracticeWaitsEndOnWhatWasReportedSinceTheScriptStarted)
{
    LevelAction shot = Step(ActionType::WaitForTutorialAction);
    shot.tutorialAction = Vexmoor::TutorialAction::Shot;
    LevelAction practice = Step(ActionType::WaitForPractice);
    manager->CompletedTutorialAction(Vexmoor::TutorialAction::Shot);
    Run({shot, Counter(1), shot, Counter(2), practice, Counter(3)});
    // Reported before the script started: cleared, so the wait waits.
    h.Steps(10);
    EXPECT_EQ(manager->GetCounter(), 0);
    manager->CompletedTutorialAction(Vexmoor::TutorialAction::Shot);
    RunUntilCounter(1);
    // Not consumed: the second wait for it ends at once.
    RunUntilCounter(2, 3);
    // The tutorial action that let both earlier waits pass does not count for the practice wait,
    // which needs a report of its own.
    h.Steps(10);
    EXPECT_EQ(manager->GetCounter(), 2);
    manager->CompletedPractice(Vexmoor::PracticeType::Tactical);
    RunUntilCounter(3);
}

// ---- talks --------------------------------------------------------------------------------------

TEST_F(LevelStepTest, AHomeTalkIsSkippedWithoutTouchingTheInput)
{
    Vexmoor::Talk talk;
    talk.type = Vexmoor::TalkType::Home;
    LevelAction step = Step(ActionType::Talk);
    // The step keeps a pointer to this local object, so the script must be past the talk before
    // the test leaves the scope.
    step.talk = &talk;
    // Starts from an empty stack, so that the last check shows that no input was saved for the
    // skipped talk.
    player->stack = {};
    Run({step, Counter(1)});
    RunUntilCounter(1);
    EXPECT_TRUE(hud->talks.empty());
    EXPECT_TRUE(player->stack.empty());
}

TEST_F(LevelStepTest, ATalkSavesTheInputWaitsForItsEndAndRestoresTimeScaleOne)
{
    for (const bool pause : {false, true}) {
        Vexmoor::Talk talk;
        talk.type = Vexmoor::TalkType::Hud;
        LevelAction step = Step(ActionType::Talk);
        step.talk = &talk;
        step.talkPauseGamePlay = pause;
        LevelAction scale = Step(ActionType::SetTimeScale);
        // A scale other than 1 is set first. Otherwise the check after the talk could not tell a
        // reset to 1 from a return to the earlier value.
        scale.timeScale = 0.5f;
        Run({scale, step, Counter(1)});
        ASSERT_TRUE(StepUntil([&] { return !hud->talks.empty(); }));
        EXPECT_EQ(hud->talks.back(), &talk);
        EXPECT_EQ(player->stack.size(), 1u);
        // Without the pause the talk leaves the 0.5 and all controls alone. With it both drop to
        // 0, but in either case the input has been saved once.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), pause ? 0.0f : 0.5f);
        EXPECT_EQ(player->controls, pause ? 0 : Vexmoor::ALL_PLAYER_CONTROLS);
        h.Steps(10);
        EXPECT_EQ(manager->GetCounter(), 0);
        GameManager::CompletedAction(ActionType::Talk);
        RunUntilCounter(1, 5);
        EXPECT_TRUE(player->stack.empty());
        EXPECT_EQ(player->controls, Vexmoor::ALL_PLAYER_CONTROLS);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        // Without this the second pass would find the old talk in the list and go on before its
        // own talk has been shown.
        hud->talks.clear();
    }
}

// ---- the boss -----------------------------------------------------------------------------------

// The room with a placed boss: the test character as a named object, switched off until its step.
std::string BossRoom()
{
    return R"({"name": "Room Objects", "children": [
        {"name": "Player Start", "transform": {"localPosition": [0, 0, -10]}, "components": [{"type": "PlayerSpawnPoint"}]},
        {"name": "Spawn A", "transform": {"localPosition": [5, 0, 10]}, "components": [{"type": "SpawnPoint"}]},
        {"name": "Boss", "layer": "ENEMY", "active": false, "components": [
            {"type": "CharacterController", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2}},
            {"type": "EngineCharacterController"}, {"type": "NavigationController"},
            {"type": "GameCharacterAvoidanceController"},
            {"type": "Animator", "fields": {"controller": "animators/SampleWalker.asset.json"}},
            {"type": "TestBoss"}]}]})";
}

TEST_F(LevelStepTest, ABossIsPreloadedSpawnedFromItsPlaceAndWaitedForUntilDead)
{
    LevelAction spawn = Named(ActionType::SpawnBoss, "boss");
    spawn.boss.settings = Zombie();
    spawn.boss.health = 3.0f;
    spawn.boss.scale = 1.0f;
    // Built by hand instead of through Run, for two reasons: the boss needs its own room, and Run
    // would already play a frame, while the preloaded state has to be checked before the script
    // starts.
    LevelSettings& level =
        MakeLevel({spawn, Named(ActionType::WaitKillBoss, "Boss"), Counter(1), Wait()}, {BossRoom()});
    level.scoreboard = engine::AssetDatabase::Current().Load<Vexmoor::Scoreboard>(SCORE);
    StartAndLoad(level);
    auto* boss = dynamic_cast<aitest::TestCharacter*>(manager->FindActionObject("Boss"));
    ASSERT_NE(boss, nullptr);
    // Preloaded: its creation ran, and it is switched off again.
    EXPECT_EQ(boss->blackboardsCreated, 1);
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !boss->spawns.empty(); }));
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(boss->spawns[0].health, 3.0f);
    EXPECT_EQ(boss->spawns[0].enemySettings, Zombie());
    h.Steps(10);
    EXPECT_EQ(manager->GetCounter(), 0);
    // No signal is sent here. The wait watches the boss itself and ends within three frames of its
    // death.
    boss->dead = true;
    RunUntilCounter(1, 3);
}

TEST_F(LevelStepTest, ABossThatDiesAfterThePlayerStopsTheLevel)
{
    LevelSettings& level = MakeLevel({Named(ActionType::WaitKillBoss, "Boss"), Counter(1)}, {BossRoom()});
    StartAndLoad(level);
    auto* boss = dynamic_cast<aitest::TestCharacter*>(manager->FindActionObject("Boss"));
    h.Steps(5);
    // Both deaths are set between the same two frames, so when the wait sees the dead boss the
    // player is already dead. The script then stops short of Counter(1), and the HUD shows no end
    // of the level.
    player->health = 0.0f;
    boss->dead = true;
    h.Steps(5);
    EXPECT_FALSE(manager->IsLevelRunning());
    EXPECT_EQ(manager->GetCounter(), 0);
    EXPECT_FALSE(hud->Ended());
}

TEST_F(LevelStepTest, ABossStepForAnObjectTheSceneDoesNotHoldDoesNothing)
{
    // Without an enemy kind and without a scoreboard: nothing of the step is read.
    LevelSettings& level =
        MakeLevel({Named(ActionType::SpawnBoss, "Nobody"), Counter(1), Wait()}, {NAMED_ROOM});
    StartAndLoad(level);
    // The mark is still reached, so neither the preloading nor the step itself stumbles over a
    // name that is not in the scene.
    RunUntilCounter(1);
    EXPECT_EQ(manager->LevelError(), "");
    EXPECT_FALSE(hud->Ended());
}

// ---- dialogue, camera, audio --------------------------------------------------------------------

TEST_F(LevelStepTest, FloatingDialogueStartsOverTheKnownTargetsAndStops)
{
    // Added before Run, because the dialogue steps may already run in the frame that Run plays.
    auto* spawner = managers->AddComponent<TestFloatingSpawner>();
    Run({Names(ActionType::FloatinDialogueStart, {"Nowhere", "Beta", "Alpha"}),
         Step(ActionType::FloatinDialogueStop), Counter(1)});
    RunUntilCounter(1);
    ASSERT_EQ(spawner->plays.size(), 1u);
    // The targets keep the order of the step, Beta before Alpha, and the unknown name is dropped
    // without leaving a null entry.
    const std::vector<engine::Transform*> expected = {Listener("Beta")->transform(),
                                                      Listener("Alpha")->transform()};
    EXPECT_EQ(spawner->plays[0], expected);
    EXPECT_EQ(spawner->stops, 1);
}

TEST_F(LevelStepTest, AFloatingLineIsShownOverItsTargetForItsRealSeconds)
{
    auto* dialogues = managers->AddComponent<TestFloatingDialogues>();
    auto* line =
        engine::AssetDatabase::Current().Load<Vexmoor::LanguageKey>("language/Objective Exit.asset.json");
    LevelAction show = Named(ActionType::ShowFloatinDialogue, "Marker");
    show.floatinDialogues = {line};
    show.floatinDialogeDuration = 1.0f;
    Run({show, Counter(1)});
    ASSERT_EQ(dialogues->lines.size(), 1u);
    EXPECT_EQ(dialogues->lines[0].first, manager->FindActionObject("Marker")->transform());
    EXPECT_EQ(dialogues->lines[0].second, line);
    // The scale stays at 0 to the end of the test. After 40 frames the line is still up, and
    // within 20 more the step ends, so its one second is counted in real time.
    engine::Time::SetTimeScale(0.0f);
    h.Steps(40);
    EXPECT_EQ(manager->GetCounter(), 0);
    RunUntilCounter(1, 20);
}

TEST_F(LevelStepTest, TheHelperLineAndTheCameraTurnAreWaitedForUntilTheyReportDone)
{
    // With both set, the HUD and the player do not report the end by themselves. The test does so
    // later by calling helperDone and lookAtDone, which lets it look at the script while it waits.
    hud->holdHelper = true;
    player->holdLookAt = true;
    LevelAction look = Named(ActionType::CameraLookAt, "Marker");
    Run({Step(ActionType::ShowHudDialogue), Counter(1), look, Counter(2)});
    ASSERT_EQ(hud->helperShown, 1);
    h.Steps(10);
    EXPECT_EQ(hud->helperHidden, 0);
    hud->helperDone();
    RunUntilCounter(1, 3);
    // The helper line is taken down by the script once the end is reported, and not before, as the
    // check ahead of it shows.
    EXPECT_EQ(hud->helperHidden, 1);
    ASSERT_TRUE(StepUntil([&] { return !player->lookAts.empty(); }, 5));
    EXPECT_EQ(player->lookAts[0], manager->FindActionObject("Marker")->transform());
    h.Steps(10);
    EXPECT_EQ(manager->GetCounter(), 1);
    player->lookAtDone();
    RunUntilCounter(2, 3);
}

TEST_F(LevelStepTest, EmitAudioPlaysTheEventWithoutAPosition)
{
    managers->AddComponent<Vexmoor::AudioManager>();
    LevelAction audio = Step(ActionType::EmitAudio);
    audio.audioEvent = "event:/Sounds/Ambient/Siren";
    Run({audio, Counter(1)});
    RunUntilCounter(1);
    const engine::AudioSystem& system = engine::Audio::system();
    std::size_t starts = 0;
    for (const engine::AudioRecordEntry& entry : system.record()) {
        // The record also holds stops and possibly other events. Leaving those out makes starts
        // count how often the siren was set off, which has to be once.
        if (entry.kind == engine::AudioRecordKind::Stopped || entry.path() != "event:/Sounds/Ambient/Siren")
            continue;
        ++starts;
        EXPECT_FALSE(entry.hasPosition);
    }
    EXPECT_EQ(starts, 1u);
}

} // namespace
