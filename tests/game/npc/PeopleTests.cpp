// Civilians in a level played through the level director: the one who waits for the player and then
// follows him, the one who walks its path to a delivery zone and on, friendly fire, the walk styles and
// the death that ends the level.

#include "NpcTestSupport.h"

#include <vector>

#include "game/level/ActionCharacterTrigger.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace npctest;
using Vexmoor::People;
using Vexmoor::PeopleState;

// Puts civilians into small rooms and lets the level director run scripts that address them, then
// checks their state, the director's step counter, the target list and the score screen. The
// waiting civilian is driven by moving the player nearer or farther and running AI ticks, while
// the walking one is only stepped along its path until the zone reports it. The scripts end in a
// long wait, so that finishing the tested step does not complete the level while the checks still
// run. The walk style test needs no level and places its civilians directly.
class PeopleTest : public NpcLevelTest
{
protected:
    // A waiting civilian at (0, 0, 5), the player starting at (0, 0, -10); the script addresses the
    // civilian with an Open step, then waits.
    static constexpr const char* WAITING = R"({"name": "Room Objects", "children": [
        {"name": "Player Start", "transform": {"localPosition": [0, 0, -10]}, "components": [{"type": "PlayerSpawnPoint"}]},
        {"template": "templates/npc/Civilian.template.json", "name": "Civilian", "transform": {"localPosition": [0, 0, 5]}}]})";

    People& StartWaiting()
    {
        LevelAction wait = Step(ActionType::WaitTime);
        wait.waitTime = 1000.0f;
        // The Open step is the first of the script, so the counter stays at 0 until the civilian
        // completes it and then rests at 1 on the long wait.
        StartAndLoad(MakeLevel({Named(ActionType::Open, "Civilian"), wait}, {WAITING}));
        People* civilian = Object<People>("Civilian");
        EXPECT_NE(civilian, nullptr) << manager->LevelError();
        return *civilian;
    }

    // Runs the next AI ticks.
    void Ticks(int count = 1) { h.Steps(11 * count); }

    float DistanceToPlayer(const People& civilian) const
    {
        // Measured between the two origins, so the player's radius has to be added to any limit
        // that counts from his edge.
        return (civilian.transform()->position() - player->transform()->position()).magnitude();
    }
};

TEST_F(PeopleTest, AWaitingCivilianFollowsThePlayerWhoComesWithinThreeMetresAndCompletesItsStepOnce)
{
    People& civilian = StartWaiting();
    EXPECT_EQ(civilian.State(), PeopleState::WaitPlayer);
    // The director hands the step over a few frames after the start, so the civilian is polled and
    // not read at once.
    ASSERT_TRUE(StepUntil([&] { return civilian.ActionTypeToComplete() == ActionType::Open; }, 5))
        << "the step addressed it";
    // Fetched while the marker shows and kept, so the same object can be checked again once the
    // step is complete.
    const engine::GameObject& marker =
        *civilian.GetComponentInChildren<engine::ParticleSystem>(true)->gameObject();
    EXPECT_TRUE(marker.activeSelf()) << "its marker shows while it waits";

    // 5 - 3.1 puts the player at z = 1.9, a tenth of a metre outside the three metres. Five ticks
    // give the civilian ample chance to react wrongly.
    player->MoveTo({0, 0, 5 - 3.1f});
    Ticks(5);
    EXPECT_EQ(civilian.State(), PeopleState::WaitPlayer);
    EXPECT_EQ(manager->GetCounter(), 0);

    // Now he stands at z = 2.1, 2.9 m away, and a single tick must be enough.
    player->MoveTo({0, 0, 5 - 2.9f});
    Ticks();
    EXPECT_EQ(civilian.State(), PeopleState::FollowPlayer);
    // The civilian changes state on its tick, and the director's counter is given two more frames
    // to follow.
    h.Steps(2);
    EXPECT_EQ(manager->GetCounter(), 1) << "the Open step completed";
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(Vexmoor::TargetManager::Instance()->Contains(&civilian)) << "zombies may go after it now";

    // It stops within the player's radius + 1.5 m, and sets off again once he is more than 2 m away.
    ASSERT_TRUE(StepUntil([&] { return civilian.State() == PeopleState::Idle; }, 300));
    // The 0.05 m is slack on the stopping distance.
    EXPECT_LT(DistanceToPlayer(civilian), player->GetRadius() + People::FOLLOW_DISTANCE + 0.05f);
    // The player jumps more than eight metres from his last place, well past the distance at which
    // the civilian sets off again.
    player->MoveTo({6, 0, -4});
    ASSERT_TRUE(StepUntil([&] { return civilian.State() == PeopleState::FollowPlayer; }, 30));
    ASSERT_TRUE(StepUntil([&] { return civilian.State() == PeopleState::Idle; }, 600));
    EXPECT_LT(DistanceToPlayer(civilian), player->GetRadius() + People::FOLLOW_DISTANCE + 0.05f);
    // Arriving a second time must not complete the step again, or the counter would move on past
    // the long wait.
    h.Steps(20);
    EXPECT_EQ(manager->GetCounter(), 1) << "once";
}

TEST_F(PeopleTest, ACivilianWalksItsPathToTheDeliveryZoneAtItsEndWhichReportsItAndThenWalksItAgain)
{
    // The path override refers to the three points by their ids. Point C lies at the centre of the
    // zone, whose box spans x from 6.5 to 9.5 and z from 8.5 to 11.5, so the end of the path leads
    // into it. The player stays at his start throughout and takes no part in the delivery.
    static constexpr const char* WALKER = R"({"name": "Room Objects", "children": [
        {"name": "Player Start", "transform": {"localPosition": [0, 0, -15]}, "components": [{"type": "PlayerSpawnPoint"}]},
        {"id": 301, "name": "Point A", "transform": {"localPosition": [-8, 0, 0]}},
        {"id": 302, "name": "Point B", "transform": {"localPosition": [-8, 0, 10]}},
        {"id": 303, "name": "Point C", "transform": {"localPosition": [8, 0, 10]}},
        {"name": "Safe Zone", "transform": {"localPosition": [8, 1, 10]}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 2, 3]}},
            {"type": "ActionCharacterTrigger", "fields": {"m_requiredPlayer": false}}]},
        {"template": "templates/npc/Civilian.template.json", "name": "Walker", "transform": {"localPosition": [0, 0, 0]},
         "overrides": [{"target": 1, "fields": {"m_path": [{"ref": 301}, {"ref": 302}, {"ref": 303}]}}]}]})";
    LevelAction delivery = Named(ActionType::CharacterDelivery, "Safe Zone");
    // One character under this name is enough to complete the delivery.
    delivery.characterDelivery = {{"Civil", 1}};
    LevelAction wait = Step(ActionType::WaitTime);
    wait.waitTime = 1000.0f;
    StartAndLoad(MakeLevel({delivery, wait}, {WALKER}));
    People* walker = Object<People>("Walker");
    ASSERT_NE(walker, nullptr) << manager->LevelError();
    auto* zone = Object<Vexmoor::ActionCharacterTrigger>("Safe Zone");
    ASSERT_NE(zone, nullptr);

    EXPECT_EQ(walker->State(), PeopleState::Travel) << "it set off at the player's game start";
    EXPECT_TRUE(Vexmoor::TargetManager::Instance()->Contains(walker));
    EXPECT_FALSE(Vexmoor::TargetManager::Instance()->Contains(player)) << "zombies go after the civilian";

    std::vector<std::string> heading;
    // The front of the path is the point the walker is heading for. It changes as points are
    // reached, so the path has to be read anew each time.
    auto next = [&] { return walker->Path().front()->gameObject()->name(); };
    heading.push_back(next());
    ASSERT_TRUE(StepUntil(
        [&] {
            // A point is noted only when it differs from the last one noted, which gives one entry
            // for each leg however many frames it takes.
            if (next() != heading.back()) heading.push_back(next());
            // The zone turns its own object off once the delivery is complete, which serves as the
            // signal here.
            return !zone->gameObject()->activeSelf();
        },
        3000))
        << "the zone reported the delivery";
    EXPECT_EQ(heading, (std::vector<std::string>{"Point A", "Point B", "Point C"})) << "its points in order";
    // A corner of the 3 by 3 m zone lies about 2.12 m from its centre, so 2.2 m holds wherever
    // over the zone the walker is reported.
    EXPECT_LT(aitest::HorizontalDistance(walker->transform()->position(), {8, 0, 10}), 2.2f)
        << "at the path's end";
    ASSERT_TRUE(StepUntil(
        [&] {
            // The same list goes on growing. Its fourth and fifth entries can only come from a
            // second round of the path.
            if (next() != heading.back()) heading.push_back(next());
            return heading.size() >= 5;
        },
        3000));
    EXPECT_EQ(heading, (std::vector<std::string>{"Point A", "Point B", "Point C", "Point A", "Point B"}))
        << "the path repeats from its first point after the last";
    EXPECT_EQ(walker->State(), PeopleState::Travel);
}

TEST_F(PeopleTest, ThePlayersWeaponsDoNotHurtAProtectedCivilianButAZombieDoesAndItsDeathFailsTheLevelOnce)
{
    People& civilian = StartWaiting();
    int deaths = 0;
    civilian.OnDead.Add([&deaths](Vexmoor::IMortal&) { ++deaths; });
    // The magazine component stands for a weapon of the player. Passed as the aggressor, it is
    // what tells the first blow from the later ones, which name none.
    auto* gun = managers->AddComponent<leveltest::TestMagazine>();
    Vexmoor::IHitCollider<Vexmoor::IDamage>& body = *civilian.blackboard()->bodyCollider;
    body.ApplyDamage(Blow(500.0f, gun));
    EXPECT_FLOAT_EQ(civilian.Health(), 100.0f) << "m_disablePlayerDamage";
    // With no aggressor the blow counts, and 100 falls to 70. The next one of 80 is therefore
    // lethal.
    body.ApplyDamage(Blow(30.0f));
    EXPECT_FLOAT_EQ(civilian.Health(), 70.0f);
    EXPECT_FALSE(hud->Ended());

    body.ApplyDamage(Blow(80.0f));
    EXPECT_TRUE(civilian.IsDead());
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, GameScoreResult::Faild);
    EXPECT_EQ(hud->score().reason, "Character is Dead Civilian");
    EXPECT_FALSE(Vexmoor::TargetManager::Instance()->Contains(&civilian));
    // A blow after the death must neither raise OnDead nor open the score screen a second time.
    body.ApplyDamage(Blow(80.0f));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hud->calledOpenScore, 1);
}

TEST_F(PeopleTest, CiviliansTakeTheTwoWalkStylesInTurnAsTheyAreCreated)
{
    // The counter is shared by all civilians and outlives a test, so without this reset the first
    // style would depend on how many were created before.
    People::s_walkCounter = 0;
    std::vector<int> styles;
    for (int i = 0; i < 3; ++i) {
        People* civilian = Place<People>(CIVILIAN_TEMPLATE, {static_cast<float>(2 * i), 0, 0});
        ASSERT_NE(civilian, nullptr);
        // The counter alternates the styles, so the third civilian takes the first one's again.
        styles.push_back(civilian->GetAnimator()->GetInteger("walk-id"));
    }
    EXPECT_EQ(styles, (std::vector<int>{0, 1, 0}));
}

} // namespace
