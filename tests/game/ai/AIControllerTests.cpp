// The AI controller's mechanics on a test character: the re-think interval, the gate on the game
// status, the target watch, pushes, gravity and falling, spawn placement, moves between scenes, the
// ground ray and the kill report.

#include "AITestSupport.h"

#include <cmath>

#include "engine/core/Object.h"
#include "game/core/MessageListener.h"
#include "game/data/AddWeaponKillMessage.h"

namespace {

using namespace aitest;
using Vexmoor::Game;
using Vexmoor::GameStatus;

// Frame length for the tests that count frames exactly. Calls to Step and Steps that leave the
// length out run at the harness's default, 0.02 s, so that 50 of them make one second.
constexpr float FRAME_60 = 1.0f / 60.0f;

// The floor is 40 units wide with its top at y = 0 and its centre at the origin, so it spans -20
// to 20 in x and z. A character made at y = 0 stands on it, and one made far outside that square
// has neither ground nor mesh.
class AIControllerTest : public AITest
{
protected:
    void SetUp() override
    {
        // The base comes first: it boots the game on the runtime, sets the status to Play and
        // creates the managers, and the floor is then added to that running world.
        AITest::SetUp();
        MakeFloor();
    }
};

TEST_F(AIControllerTest, ReThinksOnceTheIntervalIsStrictlyExceededDroppingTheExcess)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    ASSERT_FLOAT_EQ(character->blackboard()->aiRefershTime, 0.2f);
    int frames = 0;
    // The limit of 100 frames makes a controller that never ticks fail the count below instead of
    // hanging the test.
    while (character->ticks == 0 && frames < 100) {
        h.Step(FRAME_60);
        ++frames;
    }
    // 12 frames make exactly 0.2 s, which is not above the interval: the 13th ticks (0.2167 s).
    EXPECT_EQ(frames, 13);
    // The helper adds up the same float steps as the controller's timer, so the two must agree in
    // rounding as well as in principle.
    EXPECT_EQ(frames, FramesToExceed(0.2f, FRAME_60));
    // With the timer restarted from zero, the second tick needs another 13 frames and falls on
    // frame 26, the last one run here.
    h.Steps(13, FRAME_60);
    EXPECT_EQ(character->ticks, 2);
    // The blackboard holds the length of one frame, not the time since the previous tick.
    EXPECT_FLOAT_EQ(character->blackboard()->deltaTime, FRAME_60);
}

TEST_F(AIControllerTest, OutsidePlayTheFrameWorkStandsStillAndResumesWhereItWas)
{
    for (GameStatus status : {GameStatus::Pause, GameStatus::Menu}) {
        Game::SetStatus(GameStatus::Play);
        TestCharacter* character = MakeCharacter({0, 0, 0});
        // The test character turns root motion off when its blackboard is created, so this value
        // is the speed the body really moves at. At 2 units a second, 20 frames of 0.02 s cover up
        // to 0.8 units.
        character->blackboard()->speed = 2.0f;
        h.Steps(20);
        const int ticks = character->ticks;
        const Vector3 position = character->transform()->position();
        // Without proof that the character was walking, the standstill check below would also pass
        // for one that never moved.
        ASSERT_GT(position.z, 0.5f);

        Game::SetStatus(status);
        h.Steps(30);
        EXPECT_EQ(character->ticks, ticks);
        ExpectNear(character->transform()->position(), position);

        Game::SetStatus(GameStatus::Play);
        // 30 frames at 2 units a second give 1.2 units, enough to pass the 1.0 asked for if the
        // walk resumes at once.
        h.Steps(30);
        EXPECT_GT(character->ticks, ticks);
        EXPECT_GT(character->transform()->position().z, position.z + 1.0f);
        // Removed at once so that the next round's character, made at the same spot, does not meet
        // this one.
        engine::DestroyImmediate(character->gameObject());
    }
}

TEST_F(AIControllerTest, ADeadTargetIsReportedInEveryLateFrameUntilAnotherIsSet)
{
    TestCharacter* hunter = MakeCharacter({0, 0, 0}, "Hunter");
    TestCharacter* prey = MakeCharacter({5, 0, 0}, "Prey");
    TestCharacter* other = MakeCharacter({-5, 0, 0}, "Other");
    int reports = 0;
    // The counter is never reset, so each expectation below is a running total: 4 after the death,
    // 6 after the pause, 7 after the null target, then 8 and 9 for the second target.
    hunter->OnTargetDead.Add([&reports] { ++reports; });

    hunter->SetTarget(prey);
    h.Steps(3);
    EXPECT_EQ(reports, 0);

    prey->dead = true;
    h.Steps(4);
    EXPECT_EQ(reports, 4) << "once per late frame, even while nobody reacts";
    Game::SetStatus(GameStatus::Pause);
    h.Steps(2);
    EXPECT_EQ(reports, 6) << "the late frame runs whatever the status";
    Game::SetStatus(GameStatus::Play);

    // The null is ignored and the dead prey stays the target, which is why the next frame still
    // adds a report.
    hunter->SetTarget(nullptr);
    h.Step();
    EXPECT_EQ(reports, 7) << "a missing target changes nothing";
    EXPECT_EQ(hunter->blackboard()->target.get(), prey);

    hunter->SetTarget(other);
    h.Steps(3);
    EXPECT_EQ(reports, 7);

    // A disabled target and a destroyed one are reported too.
    other->SetEnabled(false);
    // The dead flag of this target is still false, so the report can come only from its being
    // disabled.
    h.Step();
    EXPECT_EQ(reports, 8);
    engine::DestroyImmediate(other->gameObject());
    h.Step();
    EXPECT_EQ(reports, 9);
}

TEST_F(AIControllerTest, AnExternalPushReplacesTheLastAndFadesBelowOnePercentInAboutASecond)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    h.Steps(20, FRAME_60);
    // The larger push goes first and along another axis, so any part of it that survived the
    // second call would show up as movement in x. A push of 80 reads back as a move force of 1, a
    // scale of 1/80.
    character->AddForce({800, 0, 0});
    character->AddForce({0, 0, 80});
    ExpectNear(character->MoveForce(), {0, 0, 1});

    const Vector3 start = character->transform()->position();
    // The push decays by clamp01(5 dt) a frame: (1 - 5/60)^n falls below 1 % at the 53rd frame.
    h.Steps(52, FRAME_60);
    EXPECT_GE(character->MoveForce().magnitude(), 0.01f);
    h.Step(FRAME_60);
    EXPECT_LT(character->MoveForce().magnitude(), 0.01f);
    const Vector3 moved = character->transform()->position() - start;
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f) << "only the second force counts";
    // The distance is the sum of a shrinking series: 1/60 of a unit in the first frame, each later
    // step 11/12 of the one before, which adds up to about 12/60 = 0.2 units. The bounds leave
    // room for whether the decay is applied before or after the move.
    EXPECT_GT(moved.z, 0.15f);
    EXPECT_LT(moved.z, 0.25f);
}

TEST_F(AIControllerTest, TheGravityScalerIsAtLeastATenth)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    // Zero, a negative value and a positive one below the minimum all end at 0.1; values above it
    // are stored unchanged.
    const struct
    {
        float value;
        float stored;
    } cases[] = {{0.0f, 0.1f}, {-3.0f, 0.1f}, {0.05f, 0.1f}, {0.5f, 0.5f}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        character->SetGravityScaler(c.value);
        EXPECT_FLOAT_EQ(character->GravityScaler(), c.stored) << c.value;
    }
}

TEST_F(AIControllerTest, ACharacterOffTheGroundFallsWithClampedSpeedAndLands)
{
    // Six units up is beyond the one-unit ground ray, so the fall starts without a known height
    // and is reported as infinite.
    TestCharacter* character = MakeCharacter({0, 6, 0});
    character->SetGravitySpeedClamp(4.0f);
    h.Step();
    EXPECT_EQ(character->falls, 1);
    EXPECT_EQ(character->lastFallHeight, std::numeric_limits<float>::infinity()) << "nothing within the ray";
    EXPECT_EQ(character->GetFallingState(), Vexmoor::FallingState::Falling);
    // Falling speed is negative, so the fastest fall is the minimum. Starting from zero keeps the
    // result at zero if the character never falls.
    float fastest = 0.0f;
    // At the clamp of 4 units a second the six units take about 1.5 s plus the time to speed up,
    // well within the 4 s that 200 frames allow.
    for (int i = 0; i < 200 && character->landings == 0; ++i) {
        h.Step();
        fastest = std::min(fastest, character->GravitySpeed());
    }
    EXPECT_EQ(character->landings, 1);
    EXPECT_FLOAT_EQ(fastest, -4.0f);
    EXPECT_EQ(character->GravitySpeed(), 0.0f);
    EXPECT_NEAR(character->transform()->position().y, 0.0f, 0.15f);
    EXPECT_EQ(character->GetFallingState(), Vexmoor::FallingState::Grounded);
}

TEST_F(AIControllerTest, TheGroundRayReachesOneUnitBelowTheCharacter)
{
    // The floor's top is at y = 0, so the height is also the distance the ray should report when
    // it hits. No frame is run before the query, which therefore has to work on colliders that
    // were only just created.
    const struct
    {
        float height;
        bool grounded;
    } cases[] = {{0.8f, true}, {0.2f, true}, {1.5f, false}};
    for (const auto& c : cases) {
        TestCharacter* character = MakeCharacter({0, c.height, 0});
        engine::RaycastHit hit;
        EXPECT_EQ(character->IsHitGrounded(hit), c.grounded) << c.height;
        if (c.grounded) {
            EXPECT_NEAR(hit.distance, c.height, 1e-3f);
        }
        engine::DestroyImmediate(character->gameObject());
    }
}

TEST_F(AIControllerTest, SpawnPlacementScalesFromTheCreationScaleSwitchesMotionBackOnAndForgetsTheFormerLife)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    // The scale is set before the copy is made because the copy takes its creation scale from what
    // it is born with. The spawn scale multiplies it: 2 x 1.5 = 3, as checked below.
    character->transform()->SetLocalScale({2, 2, 2});
    engine::GameObject* copy = engine::Instantiate(*character->gameObject());
    auto* scaled = copy->GetComponent<TestCharacter>();
    ExpectNear(scaled->GetInitScale(), {2, 2, 2});
    // A former life followed something and was falling: the new one neither walks after it nor goes on
    // falling, it starts grounded as a fresh copy does.
    scaled->transform()->SetPosition({0, 8, 0});
    h.Step();
    ASSERT_EQ(scaled->GetFallingState(), Vexmoor::FallingState::Falling);
    engine::Transform* old = engine::GameObject::Create("Old Target")->transform();
    old->SetPosition({10, 0, 10});
    scaled->MoveToObject(old, 0.5f);
    ASSERT_EQ(scaled->Navigation()->Target(), old);

    // The checks that follow run before another frame, so the placement itself must update the
    // blackboard and clear the old target and fall rather than leave that to the next update.
    scaled->SetSpawnPosition({3, 0, 4}, Quaternion::Euler(0, 90, 0), 1.5f);
    ExpectNear(scaled->transform()->position(), {3, 0, 4});
    ExpectNear(scaled->transform()->localScale(), {3, 3, 3});
    ExpectNear(scaled->blackboard()->position, {3, 0, 4});
    EXPECT_TRUE(scaled->blackboard()->rotation == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(scaled->Controller()->enabled());
    EXPECT_TRUE(scaled->Navigation()->enabled());
    EXPECT_EQ(scaled->Navigation()->Target(), nullptr);
    EXPECT_EQ(scaled->GetFallingState(), Vexmoor::FallingState::Grounded);
    // Waits one frame past the navigation's refresh interval, the point at which a remembered
    // target would have produced a new path.
    h.Steps(FramesToExceed(Vexmoor::AI::Navigation::NavigationController::DEFAULT_REFRESH_TIME, 0.02f) + 1,
            0.02f);
    EXPECT_FALSE(scaled->Navigation()->Agent()->hasPath()) << "no re-plan towards the old target";
}

TEST_F(AIControllerTest, MovingToASceneKeepsAParentedCharacterUnderItsParentButTellsEveryone)
{
    const engine::Scene level = engine::SceneManager::CreateScene("Level");
    engine::GameObject* squad = engine::GameObject::Create("Squad");
    TestCharacter* loose = MakeCharacter({0, 0, 0}, "Loose");
    TestCharacter* member = MakeCharacter({1, 0, 0}, "Member");
    // Being parented is the only difference that matters between the two characters: the squad
    // stays in its own scene, and the member stays with it.
    member->transform()->SetParent(squad->transform());
    std::vector<engine::Scene> told;
    member->OnChangeScene.Add([&told](engine::Scene scene) { told.push_back(scene); });

    loose->MoveToScene(level);
    member->MoveToScene(level);

    EXPECT_TRUE(loose->gameObject()->scene() == level);
    EXPECT_EQ(member->transform()->parent(), squad->transform());
    EXPECT_FALSE(member->gameObject()->scene() == level);
    // The hook and the event each fire once with the requested scene, although the member itself
    // did not change scene.
    ASSERT_EQ(member->scenesMovedTo.size(), 1u);
    EXPECT_TRUE(member->scenesMovedTo[0] == level);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0] == level);
}

TEST_F(AIControllerTest, TheRandomPointLiesOnTheMeshAheadAndRightOrAtTheOriginWithoutAMesh)
{
    TestCharacter* walker = MakeCharacter({0, 0, 0}, "Walker");
    h.Step(); // the floor's mesh is built at the frame start
    // The point is random, so several draws are checked. Both x and z must lie between 2 and 4,
    // with a tenth of a unit of slack on each side.
    for (int i = 0; i < 5; ++i) {
        const Vector3 point = walker->GetRandomPoint(2.0f, 4.0f)->position();
        EXPECT_GE(point.x, 1.9f);
        EXPECT_LT(point.x, 4.1f);
        EXPECT_GE(point.z, 1.9f);
        EXPECT_LT(point.z, 4.1f);
        EXPECT_NEAR(point.y, 0.0f, 0.2f);
    }

    // This place is far outside the 40-unit floor, so no mesh lies near it and the fallback to the
    // origin applies.
    TestCharacter* character = MakeCharacter({400, 0, 300});
    engine::Transform* first = character->GetRandomPoint(2.0f, 4.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "RANDOM_POINT");
    ExpectNear(first->position(), {0, 0, 0});
    // A caller that keeps the returned transform will see it move on the next call, so the
    // position has to be read before asking again.
    EXPECT_EQ(character->GetRandomPoint(1.0f, 2.0f), first) << "every call moves the same object";
}

TEST_F(AIControllerTest, RootMotionGivesTheSpeedAlongTheBody)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    // Undoes the test character's default, so that the speed comes from the animation instead of
    // from a value the test writes.
    character->blackboard()->isRootMotion = true;
    character->GetAnimator()->SetBool("move", true);
    // Gives the animator 0.6 s to get into the walk before its speed is measured.
    h.Steps(30);
    EXPECT_NEAR(character->Speed(), 1.2f, 1e-3f);
    EXPECT_NEAR(character->blackboard()->speed, 1.2f, 1e-3f);
    const float z = character->transform()->position().z;
    h.Steps(50);
    EXPECT_NEAR(character->transform()->position().z - z, 1.2f, 0.05f) << "one second of walking";

    character->GetAnimator()->SetBool("move", false);
    h.Steps(30);
    EXPECT_EQ(character->Speed(), 0.0f);
}

TEST_F(AIControllerTest, KillsAreReportedAsMessagesDeliveredInOrderAtTheEndOfTheFrame)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    // The two kinds are only compared by address, which is enough to tell the kills apart and to
    // check their order.
    TestEnemySettings zombie;
    TestEnemySettings fat;
    std::vector<const Vexmoor::EnemySettings*> heard;
    auto* receiver = engine::GameObject::Create("Statistics")->AddComponent<Vexmoor::MessageListener>();
    receiver->AttachListener(Vexmoor::GameEvent::AddWeaponKill, [&heard](Vexmoor::IMessageData* data) {
        if (auto* kill = dynamic_cast<Vexmoor::AddWeaponKillMessage*>(data))
            heard.push_back(kill->Settings());
    });

    h.Step(); // the endpoint's registration with the pump is applied at the end of a frame

    character->AddEnemyKillInPlayerStats(character, &zombie);
    character->AddEnemyKillInPlayerStats(character, &fat);
    // Reporting a kill only queues it; the listener has heard nothing until the next frame is run.
    EXPECT_TRUE(heard.empty());
    h.Step();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], &zombie);
    EXPECT_EQ(heard[1], &fat);
}

TEST_F(AIControllerTest, TheHeadLooksAtATargetAheadAndTheChestTurnsTowardsItsOwn)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    engine::Transform* chest = engine::GameObject::Create("Chest")->transform();
    chest->SetParent(character->transform(), false);
    // The chest at 1.3 and the head 0.4 above it put the head at 1.7, the height of both targets.
    // The direction to look in is therefore level, and the expected vector needs no y part.
    chest->SetLocalPosition({0, 1.3f, 0});
    engine::Transform* head = engine::GameObject::Create("Head")->transform();
    head->SetParent(chest, false);
    head->SetLocalPosition({0, 0.4f, 0});
    // The bones were added after the animator was created, so it has to bind again to take them
    // in.
    character->GetAnimator()->Rebind();
    engine::Transform* ahead = engine::GameObject::Create("Ahead")->transform();
    ahead->SetPosition({2, 1.7f, 5});
    engine::Transform* behind = engine::GameObject::Create("Behind")->transform();
    behind->SetPosition({0, 1.7f, -5});

    TestBlackboard& blackboard = *character->blackboard();
    // This target is directly behind, 180 degrees from the body's forward direction and far beyond
    // the 50 degree limit.
    blackboard.headTarget = behind;
    h.Steps(50);
    EXPECT_TRUE(head->localRotation() == Quaternion::identity())
        << "beyond 50 degrees the head keeps its pose";

    // The new target is about 22 degrees to the side (2 across, 5 ahead), within the limit. The
    // 200 frames give the gradual turn 4 s to settle.
    blackboard.headTarget = ahead;
    blackboard.chestTarget = ahead;
    h.Steps(200);
    const Vector3 towards = Vector3(2, 0, 5).normalized();
    EXPECT_GT(Vector3::Dot(chest->forward(), towards), 0.999f) << "the chest turned towards its target";
    EXPECT_GT(Vector3::Dot(head->forward(), towards), 0.999f) << "and the head looks at its own";
}

TEST_F(AIControllerTest, AnOffMeshLinkTurnsTheGroundedCharacterTowardsItsEndUntilItLeavesTheGround)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    h.Steps(15); // an AI tick has seen the ground
    ASSERT_TRUE(character->blackboard()->isGround);
    engine::NavMeshLinkData link;
    // The character starts out facing +z, so a link ending on the +x side calls for a quarter turn
    // to the right.
    link.endPosition = {10, 0, 0};
    character->OnAgentBeginLink(link);
    h.Steps(5);
    EXPECT_GT(Vector3::Dot(character->transform()->forward(), Vector3::right()), 0.9f);

    // The first frame off the ground ends the routine: a turn given afterwards stays.
    for (int i = 0; i < 30 && character->blackboard()->isGround; ++i)
        h.Step();
    ASSERT_FALSE(character->blackboard()->isGround);
    // A routine still running would turn the body back towards the link during the next 30 frames,
    // so an unchanged rotation shows that it has stopped.
    character->transform()->SetRotation(Quaternion::identity());
    h.Steps(30);
    EXPECT_TRUE(character->transform()->rotation() == Quaternion::identity());
}

TEST_F(AIControllerTest, TheAgentsLinkReportsReachTheCharacterAndLeavingTheLinkEndsTheTurnOnTheGround)
{
    // A character walking slowly over a floor keeps to the ground.
    MakeFloor();
    TestCharacter* character = MakeCharacter({0, 0, 0});
    // Movement matters here because the link ends below are measured from where the character has
    // walked to, not from where it was made.
    character->blackboard()->speed = 0.5f;
    h.Steps(15);
    engine::NavMeshAgent& agent = *character->Navigation()->Agent();
    engine::NavMeshLinkData link;
    link.endPosition = character->transform()->position() + Vector3(10, 0, 0);
    // Raised on the agent rather than called on the character, so this also checks that the
    // controller is subscribed to its agent's events.
    agent.OnBeginLink.Invoke(link);
    h.Steps(20);
    EXPECT_GT(Vector3::Dot(character->transform()->forward(), Vector3::right()), 0.9f);

    // A link crossed on the ground (a jump over a crate) ends the turn when the agent leaves it.
    agent.OnEndLink.Invoke();
    EXPECT_EQ(character->linkEnds, 1);
    character->transform()->SetRotation(Quaternion::identity());
    h.Steps(30);
    EXPECT_TRUE(character->blackboard()->isGround);
    EXPECT_GT(Vector3::Dot(character->transform()->forward(), Vector3::forward()), 0.999f);

    // A link taken next ends the turn towards the one before.
    link.endPosition = character->transform()->position() + Vector3(-10, 0, 0);
    // The two links start in the same frame, the first to the left and the second behind. If the
    // first turn were not stopped, both would pull on the rotation and the body would not settle
    // facing back.
    agent.OnBeginLink.Invoke(link);
    link.endPosition = character->transform()->position() + Vector3(0, 0, -10);
    agent.OnBeginLink.Invoke(link);
    h.Steps(40);
    EXPECT_GT(Vector3::Dot(character->transform()->forward(), Vector3::back()), 0.9f);
}

TEST(GameStatusTest, AChangeIsAnnouncedOnceAndIsPlayingFollowsIt)
{
    // The status is shared by the whole process and this test has no fixture, so it starts by
    // putting the status back to its initial value itself.
    Game::Init();
    std::vector<GameStatus> announced;
    engine::EventToken token =
        Game::OnChangeStatus.Add([&announced](GameStatus s) { announced.push_back(s); });
    EXPECT_FALSE(Game::IsPlaying());
    Game::SetStatus(GameStatus::Play);
    // Setting the status it already has must not be announced, which is why the list ends with two
    // entries and not three.
    Game::SetStatus(GameStatus::Play);
    EXPECT_TRUE(Game::IsPlaying());
    Game::SetStatus(GameStatus::Pause);
    EXPECT_FALSE(Game::IsPlaying());
    // The listener is still attached here, so the final count also shows that going back to Menu
    // through Init is silent.
    Game::Init();
    EXPECT_EQ(Game::Status(), GameStatus::Menu);
    // The event outlives this test while the list is local to it; a listener left behind would
    // write into a destroyed vector on the next status change.
    Game::OnChangeStatus.Remove(token);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0], GameStatus::Play);
    EXPECT_EQ(announced[1], GameStatus::Pause);
}

} // namespace
