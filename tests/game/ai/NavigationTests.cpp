// Navigation over the crowd yard of the content pack: characters sent to points arrive and stay,
// characters following targets re-plan twice a second, a mesh change re-routes them.

#include "AITestSupport.h"

#include "engine/navigation/NavMeshObstacle.h"
#include "game/ai/EnemyNavigationController.h"

namespace {

using namespace aitest;
using Vexmoor::AI::Navigation::EnemyNavigationController;
using Vexmoor::AI::Navigation::NavigationController;

constexpr float WALK_SPEED = 3.0f;

class NavigationTest : public AITest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the scene is loaded into the environment it
        // prepares.
        AITest::SetUp();
        LoadScene(YARD);
    }

    // A character that walks at WALK_SPEED and stops when its navigation reports arrival.
    TestCharacter* Walker(const Vector3& position, const char* navigation = "NavigationController")
    {
        TestCharacter* character = MakeCharacter(position, "Walker", navigation);
        // One frame passes before the walker is used, so that its components have started.
        h.Step();
        TestBlackboard* blackboard = character->blackboard();
        blackboard->speed = WALK_SPEED;
        // Arrival only reports; it does not stop the character by itself here. The handler sets
        // the speed to zero, so the walker stays where it arrived.
        character->OnCompletedMove.Add([this, character] {
            ++completed;
            character->blackboard()->speed = 0.0f;
        });
        return character;
    }

    // Steps until the navigation is disabled (arrival); the frames it took, or -1.
    int StepUntilArrived(TestCharacter& character, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            // The navigation switches itself off on arrival, which makes its enabled flag the
            // signal to wait for. The index starts at zero, so the frame count is one more.
            if (!character.Navigation()->enabled()) return i + 1;
        }
        return -1;
    }

    // Shared by all walkers of a test, so a test that makes several has to reset it between them.
    int completed = 0;
};

TEST_F(NavigationTest, ACharacterSentToAPointTurnsOntoThePathArrivesAndStays)
{
    TestCharacter* walker = Walker({-15, 0, -20});
    // The walker faces along x while the goal lies straight along z, so it has to turn by 90
    // degrees to follow the path.
    walker->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    const Vector3 goal(-15, 0, 15);
    walker->MoveToPoint(goal, 0.3f);
    EXPECT_TRUE(walker->Navigation()->enabled());

    // 35 m at 3 m/s: under 12 s (600 frames of 0.02 s) with the turn.
    const int frames = StepUntilArrived(*walker, 800);
    ASSERT_GT(frames, 0);
    // A walk of about 34.7 m at 0.06 m per frame takes some 578 frames. Far fewer would mean that
    // the walker was moved by something other than walking.
    EXPECT_GT(frames, 500);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(HorizontalDistance(walker->transform()->position(), goal), 0.4f);
    EXPECT_GT(Vector3::Dot(walker->transform()->forward(), Vector3::forward()), 0.99f)
        << "turned to the path";

    // No target is remembered: no re-plan brings it back into motion.
    const Vector3 stopped = walker->transform()->position();
    // Two seconds are several refresh periods, long enough for an unwanted re-plan to show.
    h.Steps(100);
    EXPECT_FALSE(walker->Navigation()->enabled());
    EXPECT_EQ(completed, 1);
    EXPECT_LT(HorizontalDistance(walker->transform()->position(), stopped), 0.1f);
}

TEST_F(NavigationTest, ACharacterFollowingATargetReplansToWhereItMovedEveryHalfSecond)
{
    TestCharacter* walker = Walker({-15, 0, -20});
    // At 1 m/s the 40 m to the target take far longer than this test runs, so an arrival cannot
    // end the re-planning.
    walker->blackboard()->speed = 1.0f;
    engine::Transform* target = engine::GameObject::Create("Target")->transform();
    target->SetPosition({-15, 0, 20});
    int replans = 0;
    walker->Navigation()->OnRefreshPath().Add([&replans] { ++replans; });
    walker->MoveToObject(target, 0.5f);
    // The first plan is made inside MoveToObject, before another frame passes.
    ExpectNear(walker->Navigation()->Agent()->destination(), {-15, 0, 20}, 0.2f);

    h.Steps(10);
    target->SetPosition({15, 0, 20});
    int moved = 0;
    // The loop counts the frames until the agent's destination is near the target's new place. Its
    // limit of 40 ends the test with a wrong count if no re-plan comes.
    while (moved < 40 &&
           HorizontalDistance(walker->Navigation()->Agent()->destination(), {15, 0, 20}) > 0.2f) {
        h.Step();
        ++moved;
    }
    // The first re-plan comes once more than 0.5 s have passed since the navigation was enabled.
    const int interval = FramesToExceed(NavigationController::DEFAULT_REFRESH_TIME, 0.02f);
    // The ten frames before the target moved belong to the same period: moving the target does not
    // restart the timer or trigger a plan.
    EXPECT_EQ(10 + moved, interval);
    EXPECT_EQ(replans, 1);
    // A second period of the same length brings exactly one more re-plan.
    h.Steps(interval);
    EXPECT_EQ(replans, 2);
    EXPECT_TRUE(walker->Navigation()->enabled());
}

TEST_F(NavigationTest, AnObstacleCarvedAcrossThePathIsWalkedAroundAfterTheNextReplan)
{
    TestCharacter* walker = Walker({-15, 0, -20});
    engine::Transform* target = engine::GameObject::Create("Target")->transform();
    target->SetPosition({-15, 0, 15});
    walker->MoveToObject(target, 0.5f);
    // Two corners are the start and the end of the path, hence a straight line.
    ASSERT_EQ(walker->Navigation()->Agent()->corners().size(), 2u) << "straight at first";

    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition({-15, 1, 0});
    engine::NavMeshObstacle* obstacle = wall->AddComponent<engine::NavMeshObstacle>();
    obstacle->SetShape(engine::NavMeshObstacleShape::Box);
    // Centred at (-15, 1, 0), the box covers x from -18 to -12 and z from -0.5 to 0.5, right
    // across the straight path.
    obstacle->SetSize({6, 2, 1});
    obstacle->SetCarving(true);

    bool bent = false;
    bool crossedWall = false;
    // The limit of 900 frames allows 54 m of walking for a straight distance of 35 m, which leaves
    // room for the way round.
    for (int i = 0; i < 900 && walker->Navigation()->enabled(); ++i) {
        h.Step();
        bent = bent || walker->Navigation()->Agent()->corners().size() > 2;
        const Vector3 p = walker->transform()->position();
        // Both flags keep their value once set, so a single frame inside the wall's footprint is
        // enough to fail the test.
        crossedWall = crossedWall || (std::fabs(p.z) < 0.5f && std::fabs(p.x + 15.0f) < 3.0f);
    }
    EXPECT_TRUE(bent);
    EXPECT_FALSE(crossedWall) << "the walker went round the carved wall";
    EXPECT_EQ(completed, 1);
    // The stop distance is 0.5 m; the bound adds a little for the agent's destination lying
    // slightly off the target.
    EXPECT_LT(HorizontalDistance(walker->transform()->position(), {-15, 0, 15}), 0.7f);
}

TEST_F(NavigationTest, ADestinationOffTheMeshIsReplacedByTheNearestMeshPoint)
{
    TestCharacter* walker = Walker({-15, 0, 20});
    walker->MoveToPoint({-15, 0, 45}, 0.3f);
    engine::NavMeshAgent* agent = walker->Navigation()->Agent();
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->destination().x, -15.0f, 0.2f);
    // The requested z of 45 is brought back to between 28 and 30 while x stays at -15, the nearest
    // place on the mesh.
    EXPECT_GT(agent->destination().z, 28.0f);
    EXPECT_LT(agent->destination().z, 30.0f);
}

TEST_F(NavigationTest, ACharacterOffTheMeshGetsNoPathAndKeepsItsHeading)
{
    TestCharacter* walker = Walker({100, 0, 100});
    walker->blackboard()->speed = 0.0f;
    walker->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    walker->MoveToPoint({-15, 0, 15}, 0.3f);
    h.Steps(5);
    EXPECT_FALSE(walker->Navigation()->Agent()->hasPath());
    // Having no path does not count as arrival: the navigation stays on and no completion is
    // reported.
    EXPECT_TRUE(walker->Navigation()->enabled());
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(walker->transform()->eulerAngles().y, 30.0f, 0.01f);
}

// The comparison is strict. An offset of 0.25 gives 0.0625, below 0.3 squared = 0.09, and arrives;
// an offset of exactly 0.3 does not.
TEST_F(NavigationTest, ArrivalNeedsTheSquaredDistanceBelowTheStopDistanceSquared)
{
    struct Case
    {
        float offset;
        bool arrives;
    } cases[] = {{0.3f, false}, {0.35f, false}, {0.25f, true}, {0.0f, true}};
    for (const Case& c : cases) {
        TestCharacter* walker = Walker({-15, 0, 0});
        // With zero speed the walker keeps its distance to the goal, so the outcome depends on the
        // offset alone.
        walker->blackboard()->speed = 0.0f;
        completed = 0;
        walker->Navigation()->SetDestination(Vector3(-15, 0, c.offset));
        h.Steps(3);
        EXPECT_EQ(completed, c.arrives ? 1 : 0) << "offset " << c.offset;
        EXPECT_EQ(walker->Navigation()->enabled(), !c.arrives) << "offset " << c.offset;
        engine::DestroyImmediate(walker->gameObject());
    }
}

TEST_F(NavigationTest, DistantEnemiesAimAtAMeshVertexInTheRingAroundTheirDestination)
{
    TestCharacter* walker = Walker({-15, 0, -20}, "EnemyNavigationController");
    auto* navigation = dynamic_cast<EnemyNavigationController*>(walker->Navigation());
    ASSERT_NE(navigation, nullptr);
    const Vector3 goal(-15, 0, 15);
    // The call is repeated so that a vertex chosen differently from one call to the next is still
    // checked against the ring of 5 to 10 m, with 0.1 m of slack.
    for (int i = 0; i < 10; ++i) {
        navigation->SetDestination(goal);
        const float d = Vector3::Distance(navigation->Agent()->destination(), goal);
        EXPECT_GT(d, 4.9f);
        EXPECT_LT(d, 10.1f);
    }

    // Within the inner distance: the destination itself.
    walker->transform()->SetPosition({-15, 0, 11});
    h.Step();
    navigation->SetDestination(goal);
    ExpectNear(navigation->Agent()->destination(), goal, 0.2f);

    // No vertex in a ring this thin: the destination itself rather than no plan at all.
    walker->transform()->SetPosition({-15, 0, -20});
    h.Step();
    // The walker is 35 m away again, so the ring applies, but it is only a centimetre wide.
    navigation->SetDistances(0.01f, 0.02f);
    navigation->SetDestination(goal);
    ASSERT_TRUE(navigation->Agent()->hasPath());
    ExpectNear(navigation->Agent()->destination(), goal, 0.2f);
}

} // namespace
