// The sample level of the characters played from its start to its score: the cat led home, the yard
// held by the soldier and the companion against a wave, the survivor found and taken to the shelter.

#include "NpcTestSupport.h"

#include <algorithm>

#include "game/level/ActionCharacterTrigger.h"

namespace {

using namespace npctest;

class EscortLevelTest : public NpcLevelTest
{
protected:
    bool Completed(const std::string& objective)
    {
        return std::find(hud->completed.begin(), hud->completed.end(), objective) != hud->completed.end();
    }
    // Walks the player to a place and runs until the predicate holds.
    template <class F> bool WalkTo(const Vector3& place, F&& done, int limit = 600)
    {
        player->MoveTo(place);
        return StepUntil(std::forward<F>(done), limit);
    }
};

TEST_F(EscortLevelTest, TheEscortLevelPlaysFromTheCatThroughTheDefenceToTheShelter)
{
    LevelSettings& escort = LoadLevel("settings/levels/Escort.asset.json");
    StartAndLoad(escort);
    ASSERT_FALSE(hud->Ended()) << manager->LevelError();
    auto* cat = Object<Vexmoor::Cat>("Cat");
    auto* sergeant = Object<Vexmoor::Soldier>("Sergeant");
    auto* miller = Object<Vexmoor::Miller>("Miller");
    auto* survivor = Object<Vexmoor::People>("Survivor");
    ASSERT_TRUE(cat != nullptr && sergeant != nullptr && miller != nullptr && survivor != nullptr);

    // The cat runs to its first point at once, to the next ones as the player follows, and waits at
    // the last to be taken.
    ASSERT_TRUE(StepUntil([&] { return manager->GetCounter() == 1; }));
    ASSERT_TRUE(WalkTo({-6, 0, -13.5f}, [&] { return manager->GetCounter() == 2; }));
    ASSERT_TRUE(WalkTo({-12, 0, -7.5f}, [&] { return cat->State() == Vexmoor::CatState::Walk; }));
    ASSERT_TRUE(StepUntil([&] { return cat->State() == Vexmoor::CatState::Idle; }));
    ASSERT_TRUE(WalkTo({-12, 0, 0.6f}, [&] { return Completed("find-cat"); }));
    EXPECT_FALSE(cat->gameObject()->activeSelf()) << "taken";

    // The wave comes; the soldier and the companion stay where they stand and fight it.
    ASSERT_TRUE(StepUntil([&] { return !sergeant->IsMoveEnabled() && !miller->IsMoveEnabled(); }));
    player->MoveTo({0, 0, -15});
    ASSERT_TRUE(StepUntil([&] { return Completed("hold"); }, 6000)) << "the defenders held";
    EXPECT_EQ(escort.scoreboard->stats().kills, 4);
    EXPECT_FALSE(sergeant->IsDead());
    EXPECT_FALSE(miller->IsDead());
    EXPECT_TRUE(sergeant->IsMoveEnabled()) << "free to wander again";

    // The survivor follows the player once he reaches it, into the shelter.
    ASSERT_TRUE(WalkTo({12, 0, -12.5f}, [&] { return Completed("survivor"); }));
    auto* shelter = Object<Vexmoor::ActionCharacterTrigger>("Safe Zone");
    ASSERT_NE(shelter, nullptr);
    ASSERT_TRUE(StepUntil([&] { return shelter->IsEnable(); })) << "the delivery step armed the shelter";
    ASSERT_TRUE(WalkTo(
        {15, 0, -16}, [&] { return hud->Ended(); }, 900))
        << "delivered";
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_FALSE(survivor->IsDead());
}

} // namespace
