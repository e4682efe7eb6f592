// The soldier: placed on the player's side and spawned by a wave, its fight with the standard zombie,
// its hits and death, its shots and reloads, and the next life of a pooled copy.

#include "NpcTestSupport.h"

#include <set>

#include "game/enemies/EnemySpawner.h"
#include "game/npc/SoldierSettings.h"

namespace {

using namespace npctest;
using Vexmoor::Soldier;
using Vexmoor::SoldierState;
using Vexmoor::Zombie;
using Parameters = Vexmoor::SoldierBlackboard::AnimatorParameters;

// Checks soldiers in two settings: alone on the sample street, where the test places or spawns
// them itself, and in waves that the level director's spawner gives out and takes back. A placed
// soldier needs the game start broadcast to come into play, while a spawned one gets its health
// and settings from the spawn record and is ready after that call. Tests then step frames until a
// state is reached and compare magazine, health and the hits counted by the target. The last tests
// follow a soldier through its death to the end of its wave, or into its next life.
class SoldierTest : public FightTest
{
protected:
    // A soldier of the content's template at the place, in play after the player's game start.
    Soldier& Placed(const Vector3& position, const Quaternion& rotation = Quaternion::identity())
    {
        // The soldier has to exist before the broadcast in order to hear it, and the frame after
        // it lets the start take effect.
        Soldier* soldier = Place<Soldier>(SOLDIER_TEMPLATE, position, rotation);
        EXPECT_NE(soldier, nullptr);
        GameStart();
        h.Step(FRAME);
        return *soldier;
    }

    // A soldier as a wave spawns it: its record carries the soldier settings and the multipliers.
    Soldier& Spawned(const Vector3& position, float health, float difficultyHealth,
                     const char* description = nullptr)
    {
        Soldier* soldier = nullptr;
        // Without a description the stock template is used. With one, a variant is parsed from the
        // text, so a test can change single fields of the soldier.
        if (description == nullptr) {
            soldier = Place<Soldier>(SOLDIER_TEMPLATE, position);
        } else {
            // Kept in the fixture and not in this function, so the template lives on while the
            // test plays its soldier.
            m_variant = std::make_unique<engine::Template>(
                engine::Template::ParseDescription(description, "test soldier"));
            soldier =
                engine::Instantiate(*m_variant, position, Quaternion::identity())->GetComponent<Soldier>();
        }
        // The spawner's own record fills the fields that are not set below.
        Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
        info.enemySettings =
            engine::AssetDatabase::Current().Load<Vexmoor::SoldierSettings>(SOLDIER_SETTINGS);
        // Both factors multiply the base health of 100: 1.5 from the wave and 2.0 from the
        // difficulty give 300.
        info.health = health;
        info.difficulty = Vexmoor::Data::GameDifficultyStats(difficultyHealth, 1.0f, 1.0f, 1.0f);
        info.position = position;
        soldier->Spawn(info);
        return *soldier;
    }

    // The player target back among the targets, at the place.
    void PlayerAt(const Vector3& position)
    {
        // Moved before it is listed, so no one can pick it at its old place. The base fixture took
        // it off the list at set-up.
        target->transform()->SetPosition(position);
        Vexmoor::TargetManager::Add(target);
    }

private:
    // Holds the parsed variant of the current test, and stays null for soldiers of the stock
    // template.
    std::unique_ptr<engine::Template> m_variant;
};

TEST_F(SoldierTest, APlacedSoldierStrikesTheZombieThatComesForItFleesItsBiteAndShootsItDead)
{
    Soldier& soldier = Placed({0, 0, -10});
    EXPECT_EQ(soldier.State(), SoldierState::Idle);
    EXPECT_TRUE(targets->Contains(&soldier));
    EXPECT_FALSE(soldier.IsDead()) << "a placed soldier starts with its full health";

    // The zombie starts 0.9 m away, close enough to be struck at once. Triple health lets it
    // outlast the strikes until the soldier shoots, and half damage helps the soldier live through
    // the bites.
    Zombie* zombie = Charger({0, 0, -9.1f}, 3.0f, 0.5f);
    ASSERT_NE(zombie, nullptr);
    ASSERT_EQ(zombie->blackboard()->target.get(), &soldier) << "the zombies' choice";
    // The states pass by within the fight, so they are gathered on each step. Only their presence
    // is checked, not their order.
    std::set<SoldierState> seen;
    ASSERT_GE(StepUntil(
                  [&] {
                      seen.insert(soldier.State());
                      return zombie->IsDead();
                  },
                  1500),
              0);
    EXPECT_TRUE(seen.contains(SoldierState::Attack)) << "struck at close range";
    EXPECT_TRUE(seen.contains(SoldierState::Hit)) << "fled the bite";
    EXPECT_TRUE(seen.contains(SoldierState::Shot)) << "shot from afar";
    EXPECT_LT(soldier.blackboard()->health, 100.0f);
    EXPECT_FALSE(soldier.IsDead());
    h.Steps(5, FRAME);
    ASSERT_FALSE(killMessages.empty());
    EXPECT_EQ(killMessages.back().get(), &soldier) << "the kill is the soldier's";
    EXPECT_EQ(Drops(*zombie).drops, 0) << "a soldier's kill drops nothing";
}

TEST_F(SoldierTest, ASoldierSurvivesThreeBlowsOfTwentyFiveAndDiesAtTheFourthOnceAndForGood)
{
    Soldier& soldier = Placed({0, 0, -10});
    int deaths = 0;
    soldier.OnDead.Add([&deaths](Vexmoor::IMortal&) { ++deaths; });
    const Blow blow(25.0f);
    // Three blows take 75 of 100 health and the fourth takes the last 25, so death comes at
    // exactly zero.
    for (int i = 0; i < 3; ++i) {
        Body(soldier).ApplyDamage(blow);
        EXPECT_FALSE(soldier.IsDead()) << "blow " << i + 1;
        EXPECT_EQ(soldier.State(), SoldierState::Hit);
        // Ends the flight from the blow at once, so the next blow again meets an idle soldier and
        // the Hit state must be entered anew.
        soldier.GoToIdle(true);
    }
    Body(soldier).ApplyDamage(blow);
    EXPECT_TRUE(soldier.IsDead());
    EXPECT_EQ(soldier.State(), SoldierState::Dead);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(targets->Contains(&soldier));
    EXPECT_FALSE(Body(soldier).gameObject()->activeSelf()) << "nothing can hit it any more";
    // These calls go past the body volume, which is already off, so the soldier itself has to
    // refuse a second death.
    soldier.OnHit(blow);
    soldier.Kill();
    EXPECT_EQ(deaths, 1) << "a soldier dies once";
    EXPECT_FALSE(soldier.RedyToRemove());
    // The removal flag only rises with time. No spawner owns this soldier, so nothing acts on the
    // flag and its object stays active.
    h.Steps(110, FRAME);
    EXPECT_TRUE(soldier.RedyToRemove()) << "two seconds after its death";
    EXPECT_TRUE(soldier.gameObject()->activeSelf()) << "a placed soldier's body stays where it fell";
}

TEST_F(SoldierTest, AWaveSoldierHasTheWavesHealthAndShootsThePlayerUntilItsMagazineIsSpentThenReloads)
{
    Soldier& soldier = Spawned({0, 0, -10}, 1.5f, 2.0f);
    EXPECT_FLOAT_EQ(soldier.blackboard()->health, 300.0f);
    // The target mask holds one bit for each kind of target, and a wave soldier must have the
    // player's bit set.
    EXPECT_NE(soldier.TargetMask() & static_cast<std::int32_t>(Vexmoor::TargetType::Player), 0);
    EXPECT_EQ(soldier.State(), SoldierState::Idle);
    EXPECT_TRUE(targets->Contains(&soldier));

    PlayerAt({0, 0, -5});
    // The player has only just been listed, so the soldier needs up to an AI tick or so to find
    // him.
    ASSERT_GE(StepUntil([&] { return soldier.State() == SoldierState::Shot; }, 30), 0);
    EXPECT_EQ(soldier.blackboard()->target.get(), target);
    ASSERT_GE(StepUntil([&] { return soldier.State() == SoldierState::Reload; }, 600), 0);
    // The target only counts damage and does not die, so it can take the whole magazine: 30 hits
    // of 25 make 750.
    EXPECT_EQ(target->bites, 30) << "thirty rounds, all on the player";
    EXPECT_FLOAT_EQ(target->taken, 30 * 25.0f);
    EXPECT_LE(soldier.Magazine(), 0);
    ASSERT_GE(StepUntil([&] { return soldier.State() != SoldierState::Reload; }, 60), 0);
    EXPECT_EQ(soldier.Magazine(), 30) << "refilled as the reload begins";
    // More than 30 hits can only come from the refilled magazine.
    ASSERT_GE(StepUntil([&] { return target->bites > 30; }, 200), 0) << "and it fires again";
}

TEST_F(SoldierTest, AShotgunSoldierFiresThreePelletsAShotAndReloadsAfterThreeShots)
{
    // The variant changes nothing but the weapon, so the different magazine and pellets follow
    // from that one field.
    const char* shotgun = R"({"template": "templates/npc/Soldier.template.json",
        "overrides": [{"target": 1, "fields": {"m_weaponType": "Shotgun"}}]})";
    Soldier& soldier = Spawned({0, 0, -10}, 1.0f, 1.0f, shotgun);
    ASSERT_EQ(soldier.WeaponType(), Vexmoor::SoldierWeaponType::Shotgun);
    EXPECT_TRUE(soldier.GetAnimator()->GetBool(Parameters::IS_SHOTGUN));
    // At three metres all the pellets reach the player, which the exact count below relies on.
    PlayerAt({0, 0, -7});
    ASSERT_GE(StepUntil([&] { return soldier.State() == SoldierState::Reload; }, 600), 0);
    // Each pellet counts as a hit of its own: 3 shots of 3 pellets make 9.
    EXPECT_EQ(target->bites, 9) << "three shots of three pellets";
    EXPECT_TRUE(soldier.LoopReloadSound().isValid()) << "its reload sound plays";
}

} // namespace

namespace {

using namespace npctest;
using Vexmoor::Soldier;
using Vexmoor::SoldierState;
using Parameters = Vexmoor::SoldierBlackboard::AnimatorParameters;

// Waves of soldiers in a level played through the level director.
class SoldierWaveTest : public NpcLevelTest
{
protected:
    // A level whose script spawns a default wave of `count` soldiers, at most `max` at once, and waits
    // for it: its end completes the level.
    LevelSettings& WaveLevel(int count, int max)
    {
        Vexmoor::Wave wave;
        wave.count = count;
        // With a limit below the count, the spawner has to wait for a death before it gives out
        // the next soldier.
        wave.max = max;
        wave.spawnDelay = 0.1f;
        Vexmoor::SpawnEnemy row;
        row.enemy = engine::AssetDatabase::Current().Load<Vexmoor::SoldierSettings>(SOLDIER_SETTINGS);
        wave.spawnEnemies.push_back(row);
        // The spawner is configured before it starts. Waiting for it is the last step, so the end
        // of the wave is also the end of the script.
        LevelAction config = Step(ActionType::ConfigSpawner);
        config.spawnConfig = wave;
        LevelSettings& level =
            MakeLevel({config, Step(ActionType::StartSpawn), Step(ActionType::WaitSpawner)});
        // The tests load the same asset again to read the kills that the level wrote to it.
        level.scoreboard = engine::AssetDatabase::Current().Load<Vexmoor::Scoreboard>(SCOREBOARD);
        return level;
    }

    // The wave's soldier in play, once the spawner has given it out.
    Soldier* NextSoldier()
    {
        Soldier* found = nullptr;
        StepUntil([&] {
            // Dead soldiers are passed over, since a body stays among the enemies until the
            // spawner takes it back. If the step limit runs out first the result is null, which
            // the callers check.
            for (Vexmoor::IEnemy* enemy : Enemies())
                if (auto* soldier = dynamic_cast<Soldier*>(enemy); soldier != nullptr && !soldier->IsDead())
                    found = soldier;
            return found != nullptr;
        });
        return found;
    }

    static constexpr const char* SCOREBOARD = "settings/levels/Escort Score.asset.json";
};

TEST_F(SoldierWaveTest, AWaveThatHoldsASoldierCompletesWhenTheSoldierDies)
{
    // A wave of one, so this soldier's death alone decides when the level ends.
    StartAndLoad(WaveLevel(1, 1));
    Soldier* soldier = NextSoldier();
    ASSERT_NE(soldier, nullptr) << manager->LevelError();
    // The default wave and the normal difficulty leave the base health of 100 unchanged.
    EXPECT_FLOAT_EQ(soldier->blackboard()->health, 100.0f);
    h.Steps(20);
    EXPECT_FALSE(hud->Ended()) << "the wave goes on while its soldier lives";

    // The blow names no aggressor, so the death cannot be credited to the player.
    soldier->OnHit(Blow(1000.0f));
    // The wave ends only when the body is removed, about two seconds after the death, hence the
    // long limit.
    ASSERT_TRUE(StepUntil([&] { return hud->Ended(); }, 300)) << "the spawner let the dead soldier go";
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, GameManager::COMPLETED_REASON);
    EXPECT_EQ(manager->Spawner()->GetActiveCount(), 0);
    EXPECT_EQ(engine::AssetDatabase::Current().Load<Vexmoor::Scoreboard>(SCOREBOARD)->stats().kills, 0)
        << "a soldier's death is no kill of the player";
}

TEST_F(SoldierWaveTest, APooledSoldiersNextLifeStartsFresh)
{
    // Two soldiers with one at a time: the second is the first one's object used again, so this
    // pointer follows both lives.
    StartAndLoad(WaveLevel(2, 1));
    Soldier* soldier = NextSoldier();
    ASSERT_NE(soldier, nullptr) << manager->LevelError();

    // A first life: shots at the player within range, a blow and its flight, a death.
    player->MoveTo(soldier->transform()->position() + Vector3(0, 0, -5));
    // Fewer than 25 of 30 rounds means at least six shots, so the magazine really has something to
    // restore.
    ASSERT_TRUE(StepUntil([&] { return soldier->Magazine() < 25; }, 200)) << "it shot at the player";
    soldier->OnHit(Blow(10.0f));
    h.Steps(10);
    engine::Animator& animator = *soldier->GetAnimator();
    // Set by hand, because this life may end before any reload, and a speed left untouched would
    // prove nothing about the reset.
    animator.SetFloat(Parameters::RELOAD_SPEED, 0.5f);
    soldier->OnHit(Blow(1000.0f));
    ASSERT_TRUE(soldier->IsDead());
    EXPECT_TRUE(animator.GetBool(Parameters::DIED));
    // The player is moved before the second life begins, whose checks expect an idle soldier with
    // no target.
    player->MoveTo({0, 0, -10});

    // The spawner takes it back two seconds after its death and, the spawn delay past, gives it out again
    // in the same frame.
    ASSERT_TRUE(StepUntil([&] { return !soldier->IsDead(); }, 300)) << "spawned again";
    // The wait above returns on the first step that finds the soldier alive, so these checks see
    // the new life before it has had time to act.
    Vexmoor::SoldierBlackboard& board = *soldier->blackboard();
    EXPECT_EQ(soldier->State(), SoldierState::Idle);
    EXPECT_FLOAT_EQ(board.health, 100.0f);
    EXPECT_EQ(soldier->Magazine(), 30);
    EXPECT_FALSE(soldier->RedyToRemove());
    // Flags that the first life may have left on. DIED was seen set above, so it at least must
    // have been cleared.
    for (std::int32_t flag : {Parameters::WALK, Parameters::SHOT, Parameters::AGGRESSIVE, Parameters::ATTACK,
                              Parameters::RELOAD, Parameters::HIT, Parameters::DIED})
        EXPECT_FALSE(animator.GetBool(flag)) << flag;
    // The weapon flag is not part of the reset to false, because the stock soldier carries this
    // weapon in each life.
    EXPECT_TRUE(animator.GetBool(Parameters::IS_M4));
    for (std::int32_t speed :
         {Parameters::WALK_SPEED, Parameters::ATTACK_SPEED, Parameters::SHOT_SPEED, Parameters::RELOAD_SPEED})
        EXPECT_FLOAT_EQ(animator.GetFloat(speed), 1.0f) << speed;
    // A removal timer still running from the first death could mark the new life for removal.
    EXPECT_FALSE(soldier->removeTimer().IsActive());
    EXPECT_FALSE(soldier->shotTimer().IsActive());
    EXPECT_FALSE(soldier->LoopShootSound().isValid());
    EXPECT_EQ(board.target.get(), nullptr);
    EXPECT_EQ(board.chestTarget.get(), nullptr);
    EXPECT_FALSE(board.isOverrideRotation);
    // Death turns the body volume off, so without this restoring the new life could not be hit.
    EXPECT_TRUE(soldier->Controller()->enabled());
    EXPECT_TRUE(board.bodyCollider->gameObject()->activeSelf());
    EXPECT_TRUE(board.bodyCollider->enabled());
    EXPECT_TRUE(Vexmoor::TargetManager::Instance()->Contains(soldier));

    // This is the wave's second and last death, so the level can end now, which it could not after
    // the first.
    soldier->OnHit(Blow(1000.0f));
    ASSERT_TRUE(StepUntil([&] { return hud->Ended(); }, 300));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed) << "both lives ended: the wave is over";
}

} // namespace
