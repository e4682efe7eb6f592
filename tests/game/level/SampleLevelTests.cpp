// The sample levels of the content pack played through by a scripted driver, as the game plays them:
// the story level of two scenes from its start to its score, the survival level's waves, the siege's
// wave of a hundred about its soldiers; the test levels of the pack, which have no scene, fail at their
// start.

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
