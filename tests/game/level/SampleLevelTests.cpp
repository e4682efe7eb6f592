// The sample levels of the content pack played through by a scripted driver, as the game plays them:
// the story level of two scenes from its start to its score, the survival level's waves, the training
// yard's drill, defence and boss, and the siege's wave of a hundred about its soldiers; the test levels of
// the pack, which have no scene, fail at their start.

#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "game/core/HitDamage.h"
#include "game/core/IHittable.h"
#include "game/core/IZombieDamage.h"
#include "game/enemies/ZombieDamage.h"
#include "game/level/BaseActionTrigger.h"
#include "game/level/DestructibleDoor.h"
#include "game/level/Game.h"
#include "game/world/ParachuteSpawner.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;

class SampleLevelTest : public LevelTest
{
public:
    void SetUp() override
    {
        LevelTest::SetUp();
        UseZombieManagers();
    }

    // A blow to the spine that no zombie survives, dealt by the player.
    class LethalHit final : public Vexmoor::IZombieDamage
    {
    public:
        static constexpr float DAMAGE = 100000.0f;
        explicit LethalHit(Vexmoor::Script* aggressor) : m_aggressor(aggressor) {}
        Vexmoor::DamageType GetDamageType() const override { return Vexmoor::DamageType::Raycast; }
        float GetDamage(const Vexmoor::IMortal&) const override { return DAMAGE; }
        engine::Vector3 GetPositon() const override { return {}; }
        engine::Vector3 GetDirection() const override { return {0, 0, 1}; }
        Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override { return {}; }
        Vexmoor::Script* GetAggressor() const override { return m_aggressor; }
        bool IsRagdoll(Vexmoor::RagdollBones) const override { return false; }
        bool IsBrutality() const override { return false; }
        bool IsCritical() const override { return false; }

    private:
        Vexmoor::Script* m_aggressor;
    };

    // Runs frames, killing every enemy that is in play as the player's shots do (a zombie through its
    // hit, which reports the kill; any other kind by Kill), until the predicate holds.
    template <class F> bool FightUntil(F&& done, int limit = 3000)
    {
        const LethalHit hit(player);
        return StepUntil(
            [&] {
                for (Vexmoor::IEnemy* enemy : Enemies()) {
                    if (auto* zombie = dynamic_cast<Vexmoor::IHittable<Vexmoor::ZombieDamage>*>(enemy))
                        zombie->OnHit(Vexmoor::ZombieDamage(Vexmoor::RagdollBones::Spine, &hit));
                    else
                        enemy->Kill();
                }
                return done();
            },
            limit);
    }
    bool Completed(const std::string& objective)
    {
        return std::find(hud->completed.begin(), hud->completed.end(), objective) != hud->completed.end();
    }
    // Walks the player to a place and runs until the predicate holds.
    template <class F> bool WalkTo(const engine::Vector3& place, F&& done, int limit = 200)
    {
        player->MoveTo(place);
        return StepUntil(std::forward<F>(done), limit);
    }
    // Runs until the named zone has been armed by its step (a zone reacts only to an entry after that).
    bool Armed(const std::string& name)
    {
        return StepUntil([&] {
            auto* zone = dynamic_cast<Vexmoor::BaseActionTrigger*>(manager->FindActionObject(name));
            return zone != nullptr && zone->IsEnable();
        });
    }
    int Kills(const LevelSettings& level) const { return level.scoreboard->stats().kills; }
    std::vector<std::string> StepsLogged()
    {
        std::vector<std::string> kinds;
        const std::string marker = "<color=green>Action</color>:";
        for (const std::string& message : h.log().messages(engine::LogType::Log))
            if (message.rfind(marker, 0) == 0) kinds.push_back(message.substr(marker.size()));
        return kinds;
    }
};

TEST_F(SampleLevelTest, TheStoryLevelPlaysFromItsStartThroughBothScenesToItsScore)
{
    LevelSettings& story = LoadLevel("settings/levels/Story.asset.json");
    StartAndLoad(story);
    ASSERT_FALSE(hud->Ended()) << manager->LevelError();

    // The street: a wave of three, the supplies, a look at the gate, the gate, the end of the street.
    ASSERT_TRUE(FightUntil([&] { return Completed("clear-street"); }));
    EXPECT_EQ(Kills(story), 3);
    ASSERT_TRUE(Armed("Supply Crate"));
    ASSERT_TRUE(WalkTo({10, 0, -10}, [&] { return Completed("supplies"); }));
    ASSERT_TRUE(StepUntil([&] { return !player->lookAts.empty(); }));
    auto* gate = dynamic_cast<Vexmoor::DestructibleDoor*>(manager->FindActionObject("Gate"));
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(StepUntil([&] { return gate->IsActive(); }));
    gate->ApplyDamage(Vexmoor::HitDamage(150, 0, gate->collider(), nullptr, false));
    ASSERT_TRUE(StepUntil([&] { return Completed("gate"); }));
    ASSERT_TRUE(Armed("Exit Zone"));
    ASSERT_TRUE(
        WalkTo({0, 0, 15}, [&] { return manager->CurrentSceneIndex() == 1 && Vexmoor::Game::IsPlaying(); }));

    // The yard: the defence, the parts (two of three complete), the yard door.
    ASSERT_TRUE(FightUntil([&] { return Completed("defend"); }));
    EXPECT_EQ(Kills(story), 5);
    ASSERT_TRUE(Armed("Part A"));
    for (const engine::Vector3& part :
         {engine::Vector3(5, 0, -5), engine::Vector3(-5, 0, -8), engine::Vector3(0, 0, -10)}) {
        if (Completed("parts")) break;
        WalkTo(
            part, [&] { return Completed("parts"); }, 10);
    }
    ASSERT_TRUE(Completed("parts"));
    ASSERT_TRUE(StepUntil([&] { return hud->posted.back().id == "leave"; }));
    ASSERT_TRUE(WalkTo({0, 0, 18}, [&] { return hud->Ended(); }));

    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Action system is Complete.");
    EXPECT_EQ(menus->loaded, (std::vector<std::string>{"Story Street", "Story Yard"}));
    const std::vector<std::string> objectives = {"clear-street", "supplies", "gate", "exit",
                                                 "defend",       "parts",    "leave"};
    for (const std::string& objective : objectives)
        EXPECT_TRUE(Completed(objective)) << objective;
    EXPECT_EQ(StepsLogged().size(), story.actions.size());
    // The score: five kills at the neutral multipliers of a game without remote values.
    const std::vector<Vexmoor::Scoreboard::Score> rows = story.GetScores();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].points, "5");
    EXPECT_EQ(story.scoreboard->GetMoneyAndExperience(story), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(story.scoreboard->stats().time, 0.0f);
}

TEST_F(SampleLevelTest, TheSurvivalLevelsWavesRunToCompletion)
{
    LevelSettings& survival = LoadLevel("settings/levels/Survival.asset.json");
    StartAndLoad(survival);
    ASSERT_FALSE(hud->Ended()) << manager->LevelError();
    ASSERT_TRUE(FightUntil([&] { return hud->Ended(); }));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Action system is Complete.");
    // Two default waves of four and six kills.
    EXPECT_EQ(Kills(survival), 10);
    EXPECT_TRUE(Completed("survive"));
    EXPECT_EQ(player->enabledWeapons, (std::vector<std::string>{"1-Beretta", "5-Shotgun"}));
}

TEST_F(SampleLevelTest, TheTrainingYardPlaysItsDrillItsDefenceAndItsBossToItsScore)
{
    using Vexmoor::TutorialAction;
    using Vexmoor::Weapons::WeaponType;
    auto* floating = managers->AddComponent<TestFloatingSpawner>();
    auto* lines = managers->AddComponent<TestFloatingDialogues>();
    LevelSettings& training = LoadLevel("settings/levels/Training Yard.asset.json");
    StartAndLoad(training);
    ASSERT_FALSE(hud->Ended()) << manager->LevelError();

    // The drill: each lesson opens one more input channel and waits for the player's input to report
    // it (as the touch handlers do during a tutorial); the briefing pauses the game until the HUD
    // reports the talk over.
    ASSERT_TRUE(StepUntil([&] { return hud->helperShown == 1 && hud->helperHidden == 1; }));
    EXPECT_TRUE(Vexmoor::Game::IsTutorial());
    EXPECT_EQ(player->controls, static_cast<std::int32_t>(Vexmoor::PlayerControls::Rotate));
    h.Steps(10);
    EXPECT_EQ(player->controls, static_cast<std::int32_t>(Vexmoor::PlayerControls::Rotate)) << "waits";
    manager->CompletedTutorialAction(TutorialAction::MoveCamera);
    manager->CompletedTutorialAction(TutorialAction::MoveCharacter);
    ASSERT_TRUE(StepUntil([&] { return hud->talks.size() == 1u; }));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(player->controls, 0) << "no input during the briefing";
    GameManager::CompletedAction(ActionType::Talk);
    ASSERT_TRUE(StepUntil([&] { return !player->changes.empty(); }));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(player->changes, std::vector<WeaponType>{WeaponType::M4});
    manager->CompletedTutorialAction(TutorialAction::Shot);
    manager->CompletedTutorialAction(TutorialAction::Reload);
    ASSERT_TRUE(StepUntil([&] { return Completed("drill"); }));
    EXPECT_FALSE(Vexmoor::Game::IsTutorial());
    EXPECT_EQ(player->blackList,
              std::vector<Vexmoor::Weapons::AttachmentId>{Vexmoor::Weapons::AttachmentId::M4GrenadeLauncher});
    EXPECT_EQ(player->weaponCamera, std::optional<bool>(true));
    // The level's four weapons and the drill's twenty, less the cat weapon taken back.
    EXPECT_EQ(player->enabledWeapons.size(), 23u);
    EXPECT_EQ(std::count(player->enabledWeapons.begin(), player->enabledWeapons.end(), "24-RPG"), 1);
    EXPECT_EQ(std::count(player->enabledWeapons.begin(), player->enabledWeapons.end(), "30-CatWeapon"), 0);

    // The fence: the recruits cheer, the player is moved to the yard, the gate comes and the targets
    // go; the low-cost wave from the watched spawn points is held off the fence.
    ASSERT_TRUE(StepUntil([&] { return floating->plays.size() == 1u; }));
    EXPECT_EQ(floating->plays[0].size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return !player->teleports.empty(); }));
    EXPECT_EQ(player->teleports[0], manager->FindActionObject("yard start")->transform());
    EXPECT_FALSE(manager->FindActionObject("Range Targets")->gameObject()->activeSelf());
    EXPECT_TRUE(manager->FindActionObject("Yard Gate")->gameObject()->activeSelf());
    std::vector<std::string> kinds;
    const LethalHit hit(player);
    ASSERT_TRUE(StepUntil(
        [&] {
            for (Vexmoor::IEnemy* enemy : Enemies()) {
                if (std::find(kinds.begin(), kinds.end(), enemy->gameObject()->name()) == kinds.end())
                    kinds.push_back(enemy->gameObject()->name());
                dynamic_cast<Vexmoor::IHittable<Vexmoor::ZombieDamage>&>(*enemy).OnHit(
                    Vexmoor::ZombieDamage(Vexmoor::RagdollBones::Spine, &hit));
            }
            return Completed("fence");
        },
        3000));
    EXPECT_EQ(kinds, std::vector<std::string>{"ZombieLowcost(Clone)"});
    EXPECT_EQ(Kills(training), 3);
    EXPECT_EQ(manager->GetCounter(), 0) << "none got through";
    EXPECT_EQ(floating->stops, 1);
    EXPECT_EQ(Vexmoor::ParachuteSpawner::Instance()->RunningCount(), 0) << "the supply drops stopped";

    // The boss: it rises from its place in slow motion; its death ends the level.
    auto* boss = dynamic_cast<Vexmoor::IEnemy*>(manager->FindActionObject("Drill Boss"));
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(StepUntil([&] { return boss->gameObject()->activeSelf(); }));
    EXPECT_EQ(lines->lines.size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return engine::Time::timeScale() == 0.5f; }));
    dynamic_cast<Vexmoor::IHittable<Vexmoor::ZombieDamage>&>(*boss).OnHit(
        Vexmoor::ZombieDamage(Vexmoor::RagdollBones::Spine, &hit));
    ASSERT_TRUE(StepUntil([&] { return hud->Ended(); }));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Action system is Complete.");
    EXPECT_TRUE(Completed("drill-boss"));
    EXPECT_EQ(Kills(training), 4);
    EXPECT_EQ(player->controls & 12290, 0) << "the shots blocked";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(StepsLogged().size(), training.actions.size());
    for (engine::LogType type : {engine::LogType::Error, engine::LogType::Exception})
        for (const std::string& message : h.log().messages(type))
            ADD_FAILURE() << "logged: " << message;
}

TEST_F(SampleLevelTest, TheSiegeLevelsSoldiersHoldTheYardThroughItsWaveOfAHundred)
{
    LevelSettings& siege = LoadLevel("settings/levels/Siege.asset.json");
    StartAndLoad(siege);
    ASSERT_FALSE(hud->Ended()) << manager->LevelError();
    for (const char* name : {"Soldier North", "Soldier South East", "Soldier South West"})
        EXPECT_NE(manager->FindActionObject(name), nullptr) << name;
    ASSERT_TRUE(FightUntil([&] { return hud->Ended(); }));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed) << manager->LevelError();
    EXPECT_EQ(Kills(siege), 100);
    EXPECT_TRUE(Completed("hold"));
    EXPECT_EQ(StepsLogged().size(), siege.actions.size());
    EXPECT_EQ(player->enabledWeapons, (std::vector<std::string>{"1-Beretta", "5-Shotgun"}));
    for (engine::LogType type : {engine::LogType::Error, engine::LogType::Exception})
        EXPECT_TRUE(h.log().messages(type).empty()) << h.log().messages(type).front();
}

// The levels that only lend their settings (weapons, scoreboard, waves) to the tests of other folders,
// which load their scenes themselves: started as a level, each fails before anything loads, naming its
// file and the field.
class TestLevelStartTest : public LevelTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(TestLevelStartTest, FailsAtItsStartNamingItsFileAndItsMissingScenes)
{
    LevelSettings& level = LoadLevel(GetParam());
    manager->StartLevel(&level);
    EXPECT_FALSE(manager->IsLevelRunning());
    EXPECT_EQ(manager->LevelError(), fmt::format("Level '{}' ({}), field 'scenes': the level has no scene",
                                                 level.name(), GetParam()));
    EXPECT_EQ(menus->pushes, 0);
    EXPECT_EQ(Vexmoor::Game::Status(), Vexmoor::GameStatus::Menu);
    h.Steps(5);
    EXPECT_EQ(hud->calledOpenScore, 0);
}

INSTANTIATE_TEST_SUITE_P(Pack, TestLevelStartTest,
                         ::testing::Values("settings/levels/Zombie Street.asset.json",
                                           "settings/levels/Weapon Range.asset.json",
                                           "settings/levels/Player Yard.asset.json"));

} // namespace
