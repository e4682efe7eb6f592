// The cat in a level played through the level director: it runs ahead point by point as the player
// follows, completing each FollowCat step, waits at its last point to be taken, is hurt once at most,
// never by an explosion, fails the level when it dies, and waits when it has nowhere to run.

#include "NpcTestSupport.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace {

using namespace npctest;
using Vexmoor::Cat;
using Vexmoor::CatState;

// Plays a level made of the given steps in a room with one cat, so the director, the cat and the
// screen's final score are tested together.
class CatTest : public NpcLevelTest
{
protected:
    // The player at (0, 0, -15), the cat at (0, 0, -12) with a path of three points along +z (the first
    // heading east) or none.
    static constexpr const char* ROOM = R"({"name": "Room Objects", "children": [
        {"name": "Player Start", "transform": {"localPosition": [0, 0, -15]}, "components": [{"type": "PlayerSpawnPoint"}]},
        {"id": 401, "name": "Cat Point 1", "transform": {"localPosition": [0, 0, -8], "localRotation": [0, 0.70710678, 0, 0.70710678]}},
        {"id": 402, "name": "Cat Point 2", "transform": {"localPosition": [0, 0, 0]}},
        {"id": 403, "name": "Cat Point 3", "transform": {"localPosition": [0, 0, 8]}},
        {"template": "templates/npc/Cat.template.json", "name": "Cat", "transform": {"localPosition": [0, 0, -12]},
         "overrides": [{"target": 1, "fields": {"m_path": PATH}}]}]})";

    // The default path has three points; a test passes a shorter list or "[]" to change where the
    // cat's run ends.
    Cat& Start(std::vector<LevelAction> actions,
               const std::string& path = R"([{"ref": 401}, {"ref": 402}, {"ref": 403}])")
    {
        std::string room = ROOM;
        // PATH occurs once in the room, as a bare word and not as JSON, so it has to be replaced
        // before the level is built.
        room.replace(room.find("PATH"), 4, path);
        StartAndLoad(MakeLevel(std::move(actions), {room}));
        Cat* cat = Object<Cat>("Cat");
        EXPECT_NE(cat, nullptr) << manager->LevelError();
        return *cat;
    }

    // The step names the cat as its target and asks for the player's arrow to point at it.
    static LevelAction Arrowed(ActionType type)
    {
        LevelAction action = Named(type, "Cat");
        action.enabledArrow = true;
        return action;
    }

    // Runs until the cat waits at a point.
    bool Waiting(const Cat& cat)
    {
        // This is true at once when the cat is already idle. A test that has just sent the cat on
        // must therefore first see it walk, or it would be checking the previous point.
        return StepUntil([&] { return cat.State() == CatState::Idle; }, 600);
    }
};

TEST_F(CatTest, TheCatRunsAheadAsThePlayerFollowsCompletingEachFollowStepAndWaitsAtItsLastPointToBeTaken)
{
    // The counter follows the completed steps: 1 after the first point, 2 after the second and 3
    // once the cat is taken.
    Cat& cat =
        Start({Arrowed(ActionType::FollowCat), Arrowed(ActionType::FollowCat), Arrowed(ActionType::TakeCat)});
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*player->GetComponent<engine::CharacterController>(),
                                                    *cat.Controller()->Collider()))
        << "the player walks through the cat";
    // Off at its first tick to its first point, where it faces the point's heading (east).
    ASSERT_TRUE(Waiting(cat));
    EXPECT_LT(aitest::HorizontalDistance(cat.transform()->position(), {0, 0, -8}), 0.6f);
    ASSERT_TRUE(StepUntil([&] { return manager->GetCounter() == 1; }, 5)) << "the first FollowCat completed";
    // The extra steps give the cat time to turn to the point's heading, which is 90 degrees about
    // y, and show that it stays idle with the player still at z = -15, about 7 m away.
    h.Steps(100);
    EXPECT_NEAR(cat.transform()->rotation().eulerAngles().y, 90.0f, 2.0f);
    EXPECT_EQ(cat.State(), CatState::Idle) << "it waits while the player is far";

    // The player comes to 1.6 m from the point at z = -8, near enough to send the cat on.
    player->MoveTo({0, 0, -9.6f});
    ASSERT_TRUE(StepUntil([&] { return cat.State() == CatState::Walk; }, 15));
    ASSERT_TRUE(Waiting(cat));
    EXPECT_LT(aitest::HorizontalDistance(cat.transform()->position(), {0, 0, 0}), 0.6f);
    // Reaching the second point completes the second FollowCat, so the director moves on to
    // TakeCat and the cat changes mode while it waits.
    ASSERT_TRUE(StepUntil([&] { return cat.IsTakeMode(); }, 5)) << "the TakeCat step addressed it";
    EXPECT_EQ(manager->GetCounter(), 2);

    // In take mode the last point completes nothing: the cat waits there for the player.
    player->MoveTo({0, 0, -1.4f});
    ASSERT_TRUE(StepUntil([&] { return cat.State() == CatState::Walk; }, 15));
    ASSERT_TRUE(Waiting(cat));
    EXPECT_LT(aitest::HorizontalDistance(cat.transform()->position(), {0, 0, 8}), 0.6f);
    // The player is still at z = -1.4, more than 9 m from the last point, so nothing may complete
    // during these steps.
    h.Steps(60);
    EXPECT_TRUE(cat.gameObject()->activeSelf());
    EXPECT_EQ(manager->GetCounter(), 2);
    EXPECT_FALSE(hud->Ended());

    // The same approach that sent the cat on before now takes it, because there is no further
    // point to run to.
    player->MoveTo({0, 0, 6.6f});
    ASSERT_TRUE(StepUntil([&] { return hud->Ended(); }, 30)) << "taken: the last step completed";
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_FALSE(cat.gameObject()->activeSelf());
    EXPECT_FALSE(cat.blackboard()->bodyCollider->gameObject()->activeSelf())
        << "a vanished cat cannot be shot";
    EXPECT_EQ(manager->GetCounter(), 3);
    // At least two entries make front and back separate ones: the arrow first points at the cat
    // and is cleared at the end.
    ASSERT_GE(player->arrows.size(), 2u);
    EXPECT_EQ(player->arrows.front(), cat.transform());
    EXPECT_EQ(player->arrows.back(), nullptr);
}

TEST_F(CatTest, AFollowPathEndsWithTheCatVanishingAtItsLastPoint)
{
    // Two follow steps for two points and no TakeCat: the second arrival completes the level by
    // itself, without the player coming near again.
    Cat& cat = Start({Named(ActionType::FollowCat, "Cat"), Named(ActionType::FollowCat, "Cat")},
                     R"([{"ref": 401}, {"ref": 402}])");
    ASSERT_TRUE(Waiting(cat));
    ASSERT_TRUE(StepUntil([&] { return manager->GetCounter() == 1; }, 5));
    player->MoveTo({0, 0, -9.6f});
    ASSERT_TRUE(StepUntil([&] { return hud->Ended(); }, 600));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_FALSE(cat.gameObject()->activeSelf());
}

TEST_F(CatTest, TheCatTakesOneHitAtMostAndAnExplosionNeverHurtsIt)
{
    Cat& cat = Start({Named(ActionType::FollowCat, "Cat")});
    Vexmoor::IHitCollider<Vexmoor::IDamage>& body = *cat.blackboard()->bodyCollider;
    // The damage is ten times the cat's health, so any share of it that counted would show. The
    // collider stays active too, so an explosion does not use up the one hit the cat can take.
    body.ApplyDamage(Blow(1000.0f, nullptr, Vexmoor::DamageType::Explosion));
    EXPECT_FLOAT_EQ(cat.blackboard()->health, 100.0f);
    EXPECT_TRUE(body.gameObject()->activeSelf());

    body.ApplyDamage(Blow(10.0f));
    EXPECT_FLOAT_EQ(cat.blackboard()->health, 90.0f) << "its health is its maximum's";
    EXPECT_FALSE(cat.IsDead());
    // The single hit is enforced by switching the body collider off, not by the health, which
    // still stands at 90.
    EXPECT_FALSE(body.gameObject()->activeSelf()) << "nothing can hit it again";
    EXPECT_FALSE(hud->Ended());
    ASSERT_TRUE(Waiting(cat)) << "it runs on";
}

TEST_F(CatTest, ADeadCatEndsTheLevelFailed)
{
    // With two follow steps a single arrival cannot complete the level, so its end here comes from
    // the death.
    Cat& cat = Start({Named(ActionType::FollowCat, "Cat"), Named(ActionType::FollowCat, "Cat")});
    int deaths = 0;
    cat.OnDead.Add([&deaths](Vexmoor::IMortal&) { ++deaths; });
    h.Steps(5);
    // 150 is more than the full health of 100, so this one hit kills.
    cat.blackboard()->bodyCollider->ApplyDamage(Blow(150.0f));
    EXPECT_TRUE(cat.IsDead());
    EXPECT_EQ(cat.State(), CatState::Death);
    // No step runs between the blow and this check: the death ends the level within the
    // ApplyDamage call.
    ASSERT_TRUE(hud->Ended()) << "a step waiting on a dead cat would wait for ever";
    EXPECT_EQ(hud->score().result, GameScoreResult::Faild);
    EXPECT_EQ(hud->score().reason, "Character is Dead Cat");
    EXPECT_EQ(deaths, 1);
}

TEST_F(CatTest, ACatWithoutAPathWaitsWhereItIs)
{
    // The player stands 1 m from the cat, closer than the distances that set it running in the
    // other tests, so only the empty path keeps it in place.
    Cat& cat = Start({Named(ActionType::FollowCat, "Cat")}, "[]");
    player->MoveTo({0, 0, -11});
    h.Steps(100);
    // The cat never leaves its first state, so Waiting, which looks for Idle, would run out its
    // limit here.
    EXPECT_EQ(cat.State(), CatState::Spawn);
    EXPECT_LT(aitest::HorizontalDistance(cat.transform()->position(), {0, 0, -12}), 0.1f);
    EXPECT_EQ(manager->GetCounter(), 0);
    EXPECT_FALSE(hud->Ended());
    // Having no points must be handled quietly, without an exception in the log.
    EXPECT_FALSE(LoggedError("Exception"));
}

} // namespace
