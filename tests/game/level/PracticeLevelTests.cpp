// The sample practice levels of the content pack played to their goals by a scripted driver that
// walks the player to the checkpoints and shoots through the physics world at what is up, as a player
// would: the shooting range, the grenade pipes, the checkpoint course and the zombie boards.

#include <map>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Hermes.h"
#include "game/level/FinishSequencerTrigger.h"
#include "game/level/FixedTarget.h"
#include "game/level/InnerFixedTarget.h"
#include "game/level/InnerMovableTarget.h"
#include "game/level/MovableTarget.h"
#include "game/level/Pipe.h"
#include "game/level/SequencerTrigger.h"
#include "game/level/ZombieBoard.h"
#include "game/weapons/SingleFragmentationGrenade.h"
#include "game/world/MovableBoard.h"
#include "tests/game/level/PracticeTestSupport.h"

namespace {

using namespace leveltest;
using practicetest::Blow;
using Vexmoor::LayersAndTags;

// Adds a gun and a simple player to the level fixture. Each test loads a level, passes Play a
// driver that acts once per frame, and checks the score the level ends with.
class PracticeLevelTest : public LevelTest
{
public:
    void SetUp() override
    {
        LevelTest::SetUp();
        // The gun lives on the player's object and is passed as the aggressor of every shot the
        // driver fires.
        gun = player->gameObject()->AddComponent<TestMagazine>();
    }

    // A shot from the player's eyes at the point, through whatever is in the way.
    void ShootAt(const engine::Vector3& point)
    {
        // Eye height is 1.6 m above the player's position, so where the player stands decides what
        // a shot can reach.
        const engine::Vector3 eyes = player->transform()->position() + engine::Vector3(0, 1.6f, 0);
        const engine::Vector3 direction = (point - eyes).normalized();
        engine::RaycastHit hit;
        // A ray that meets nothing within 100 m is no shot and is not counted.
        if (!engine::Physics::Raycast(eyes, direction, hit, 100.0f, LayersAndTags::Mask::RAYCAST)) return;
        // Counted before the collider is examined, so a shot stopped by a wall counts too. That
        // makes the total a measure of wasted shots as well.
        ++shots;
        if (auto* attackable = hit.collider->GetComponent<Vexmoor::IAttackable>())
            attackable->ApplyDamage(Blow(hit.point, direction, gun, 30.0f));
    }

    // Every target that is up, shot in the middle of its face (a zombie board in the head).
    void ShootWhatIsUp()
    {
        // The aim is the inner part, which is the centre of the target, so that a hit earns the
        // special point.
        for (Vexmoor::FixedTarget* target : engine::FindObjectsOfType<Vexmoor::FixedTarget>())
            if (target->IsTargetActive())
                ShootAt(target->GetComponentInChildren<Vexmoor::InnerFixedTarget>()->transform()->position());
        for (Vexmoor::MovableTarget* target : engine::FindObjectsOfType<Vexmoor::MovableTarget>())
            if (target->IsTargetActive())
                ShootAt(
                    target->GetComponentInChildren<Vexmoor::InnerMovableTarget>()->transform()->position());
        // A board can still be active when its health is used up; the health check stops the
        // driver from shooting at a figure already knocked off. Zone positions are local to the
        // figure and are converted to world space for the ray.
        for (Vexmoor::MovableBoard* board : engine::FindObjectsOfType<Vexmoor::MovableBoard>())
            if (board->IsTargetActive() && board->healthBoard > 0)
                for (const Vexmoor::MovableBoard::Points& zone : board->pointDistances)
                    if (zone.isHead)
                        ShootAt(board->GetComponentInChildren<Vexmoor::ZombieBoard>()
                                    ->transform()
                                    ->TransformPoint(zone.position));
    }

    // Walks to the checkpoint that is lit, or to the finish once it is.
    void WalkToTheCheckpoint()
    {
        // Height is set to 0 to keep the player on the ground. If several checkpoints are found,
        // the player ends at the last one.
        for (Vexmoor::SequencerTrigger* checkpoint : engine::FindObjectsOfType<Vexmoor::SequencerTrigger>())
            player->MoveTo({checkpoint->transform()->position().x, 0, checkpoint->transform()->position().z});
        // Runs after the checkpoints, so a finish that is present has the final say on where the
        // player stands.
        for (Vexmoor::FinishSequencerTrigger* finish :
             engine::FindObjectsOfType<Vexmoor::FinishSequencerTrigger>())
            player->MoveTo({finish->transform()->position().x, 0, finish->transform()->position().z});
    }

    // Plays the level with the driver until it ends; answers its scoreboard.
    const Vexmoor::Scoreboard::Stats& Play(LevelSettings& level, const std::function<void()>& driver,
                                           int limit)
    {
        StartAndLoad(level);
        // A level that ended while loading would never call the driver; this reports its reason at
        // once.
        EXPECT_FALSE(hud->Ended()) << (hud->Ended() ? hud->score().reason : "");
        StepUntil(
            [&] {
                // The driver is left out once the level has ended, so nothing is shot or thrown
                // after the end.
                if (!hud->Ended()) driver();
                return hud->Ended();
            },
            limit);
        // An EXPECT because a function that returns a value cannot use ASSERT. For that reason the
        // tests assert the end once more before they read the score.
        EXPECT_TRUE(hud->Ended()) << "the level ends by its goal";
        return level.scoreboard->stats();
    }

    // Set in SetUp and attached to the player's object, which owns it.
    TestMagazine* gun = nullptr;
    int shots = 0;
};

// Four targets at 10 points give 40. Four shots for four targets also show that a target goes down
// on its first hit and is not up again for another.
TEST_F(PracticeLevelTest, TheShootingRangeEndsOnceEveryTargetIsHit)
{
    LevelSettings& level = LoadLevel("settings/levels/Practice Range.asset.json");
    const auto& stats = Play(
        level, [&] { ShootWhatIsUp(); }, 3000);
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Target Sequensed is Complete.");
    EXPECT_EQ(stats.practiceSpecialPoints, 4) << "every target hit in its centre";
    EXPECT_EQ(stats.practicePoints, 40);
    EXPECT_EQ(shots, 4);
}

TEST_F(PracticeLevelTest, TheGrenadePipesEndOnceEveryPipeIsBlownApart)
{
    LevelSettings& level = LoadLevel("settings/levels/Practice Pipes.asset.json");
    // The HUD's preparation count-down ends as the level starts playing.
    bool counted = false;
    // One entry for each pipe: its grenade and the number of driver calls since it was thrown. The
    // first lookup creates the entry with a null grenade and 0 frames, which the code below takes
    // as not thrown yet.
    std::map<Vexmoor::Pipe*, std::pair<Vexmoor::Weapons::SingleFragmentationGrenade*, int>> thrown;
    const auto& stats = Play(
        level,
        [&] {
            // Sent from the driver's first call, because by then the level is loaded and its range
            // can hear the event; the flag keeps it from being sent again.
            if (!counted) Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::CountdownFinish);
            counted = true;
            for (Vexmoor::Pipe* pipe : engine::FindObjectsOfType<Vexmoor::Pipe>()) {
                auto& [grenade, frames] = thrown[pipe];
                // Throws once at each pipe, when its group opens. The grenade pointer stays set
                // afterwards, so an open pipe does not get a second one.
                if (pipe->IsOpen() && grenade == nullptr) {
                    engine::GameObject* body = engine::GameObject::Create("Grenade");
                    body->transform()->SetPosition(pipe->transform()->position() + engine::Vector3(0, 1, 0));
                    body->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
                    body->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
                    grenade = body->AddComponent<Vexmoor::Weapons::SingleFragmentationGrenade>();
                }
                // The count starts in the call that throws the grenade, and the comparison is true
                // in the tenth call alone, so each grenade explodes once.
                if (grenade != nullptr && ++frames == 10) grenade->Explode(); // its fuse
            }
        },
        1000);
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Pipe Manager is complete destroy all.");
    EXPECT_EQ(stats.practiceSpecialPoints, 20);
    // Entries are made for closed pipes too, so this is the number of pipes found in the level.
    EXPECT_EQ(thrown.size(), 3u);
}

// Here the level ends through its script: the finish reports the Tactical practice, and the step
// waiting for it completes the level under its own name, "course".
TEST_F(PracticeLevelTest, TheCheckpointCourseEndsWhenItsFinishReportsThePracticeGoal)
{
    LevelSettings& level = LoadLevel("settings/levels/Practice Course.asset.json");
    const auto& stats = Play(
        level,
        [&] {
            // Walks first, because the shots start from wherever the player stands after the move.
            WalkToTheCheckpoint();
            ShootWhatIsUp();
        },
        3000);
    ASSERT_TRUE(hud->Ended());
    EXPECT_TRUE(manager->HasPractice(Vexmoor::PracticeType::Tactical));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, GameManager::COMPLETED_REASON) << "the script's WaitForPractice ended";
    ASSERT_EQ(hud->completed.size(), 1u);
    EXPECT_EQ(hud->completed[0], "course");
    EXPECT_EQ(stats.practiceSpecialPoints, 4);
    ASSERT_FALSE(hud->waveTexts.empty());
    EXPECT_EQ(hud->waveTexts.back(), "Go to FINISH checkpoint!");
}

// A head shot is worth 50 here: three of them make the 150 points and one special point each.
TEST_F(PracticeLevelTest, TheZombieBoardsEndOnceEveryFigureIsKnockedOff)
{
    LevelSettings& level = LoadLevel("settings/levels/Practice Board.asset.json");
    const auto& stats = Play(
        level, [&] { ShootWhatIsUp(); }, 3000);
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Target Sequensed is Complete.");
    EXPECT_EQ(stats.practiceSpecialPoints, 3) << "three head shots";
    EXPECT_EQ(stats.practicePoints, 150);
    // A figure on its board is kinematic; once knocked off it is left to physics and falls.
    for (Vexmoor::ZombieBoard* figure : engine::FindObjectsOfType<Vexmoor::ZombieBoard>())
        EXPECT_FALSE(figure->GetComponent<engine::Rigidbody>()->isKinematic()) << "knocked off its board";
}

} // namespace
