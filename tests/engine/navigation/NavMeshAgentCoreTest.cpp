/*
 * Tests an agent that plans and steers on a navigation mesh but does not move a body itself. A
 * test places it with Warp, plans with SetDestination, reads the desired velocity, moves its own
 * body by it and reports the result through SetNextPosition. That last call also pulls the
 * position back onto the mesh, replans after a mesh change and notices that the mesh is gone, so
 * state read before it can be out of date.
 */
#include "NavTestScenes.h"

#include "engine/navigation/NavMeshAgentCore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace navtest;
using engine::NavMeshAgentCore;
using engine::NavMeshObstacleDesc;
using engine::NavMeshObstacleShape;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Gives each test a fresh mesh and agent. SetUp hands over the mesh without choosing a place for
// the agent, so the tests begin with a Warp.
class NavMeshAgentCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_mesh = Build(FloorWithBox());
        m_agent.SetNavMesh(m_mesh);
    }

    // Moves the body along the desired velocity, as a character's motor would, for at most `steps` frames.
    int Walk(int steps, float dt = 0.05f)
    {
        int frames = 0;
        for (; frames < steps; ++frames) {
            const Vector3 velocity = m_agent.desiredVelocity();
            // The agent reports an exact zero when it has nothing to steer to or is close enough,
            // so no tolerance is needed. The returned count is below the limit if it stopped by
            // itself.
            if (velocity.sqrMagnitude() == 0.0f) break;
            m_body = m_body + velocity * dt;
            m_agent.SetNextPosition(m_body);
        }
        return frames;
    }

    // The agent does not keep the mesh alive; this pointer has to last as long as the agent is
    // meant to stay on it.
    std::shared_ptr<NavMesh> m_mesh;
    NavMeshAgentCore m_agent;
    // Across the box from the usual destination at x = 6, so a path has to bend round it.
    Vector3 m_body{-6, 0, 0};
};

TEST_F(NavMeshAgentCoreTest, SteersAlongThePathCornerByCornerToTheDestination)
{
    ASSERT_TRUE(m_agent.Warp(m_body));
    ASSERT_TRUE(m_agent.SetDestination({6, 0, 0}));
    EXPECT_TRUE(m_agent.hasPath());
    EXPECT_FALSE(m_agent.pathPending());
    EXPECT_EQ(m_agent.pathStatus(), NavMeshPathStatus::PathComplete);
    ExpectNear(m_agent.destination(), {6, 0, 0});

    NavMeshPath expected;
    ASSERT_TRUE(m_mesh->CalculatePath(m_body, {6, 0, 0}, NavMeshArea::AllAreas, expected));
    const std::vector<Vector3>& corners = expected.corners();
    // A start, at least one turn and an end; with fewer corners the steering order below would not
    // be tested.
    ASSERT_GE(corners.size(), 3u);
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += (corners[i] - corners[i - 1]).magnitude();
    // The distance is measured along the path's segments, not straight to the destination.
    EXPECT_NEAR(m_agent.remainingDistance(), length, 0.01f);
    ASSERT_EQ(m_agent.corners().size(), corners.size());

    // Walk, checking each frame that the heading is the next corner at the agent's speed, and that the
    // steering target runs through the path's corners in order.
    m_agent.SetSpeed(2.0f);
    // Corner 0 is the start, so steering begins at corner 1.
    std::size_t next = 1;
    float last = m_agent.remainingDistance();
    // Until within a step (0.1 m) of the end: the heading is not braked, so a further step would overshoot.
    for (int frame = 0; frame < 400 && m_agent.remainingDistance() > 0.1f; ++frame) {
        const Vector3 target = m_agent.steeringTarget();
        // A changed target must be the following corner, so one frame can advance the index by one
        // at most and a skipped corner fails the check.
        if (!(target == corners[next])) {
            ++next;
            ASSERT_LT(next, corners.size()) << "frame " << frame;
            ExpectNear(target, corners[next], 0.02f);
        }
        const Vector3 velocity = m_agent.desiredVelocity();
        EXPECT_NEAR(velocity.magnitude(), 2.0f, 1e-4f);
        const Vector3 towards = (target - m_agent.nextPosition()).normalized();
        // Halving the velocity at speed 2 gives a unit vector to compare with the direction.
        ExpectNear(velocity * 0.5f, towards, 1e-3f);

        m_body = m_body + velocity * 0.05f;
        m_agent.SetNextPosition(m_body);
        // Steering towards the next corner must not lengthen the way left; the slack covers
        // rounding.
        EXPECT_LE(m_agent.remainingDistance(), last + 1e-3f);
        last = m_agent.remainingDistance();
    }
    EXPECT_EQ(next, corners.size() - 1) << "every corner was steered to";
    ExpectNear(m_agent.nextPosition(), {6, 0, 0}, 0.1f);
    EXPECT_TRUE(m_agent.hasPath());
    ExpectNear(m_agent.steeringTarget(), {6, 0, 0}, 0.01f);
}

// The stop flag is left to whoever moves the body: the agent still reports a heading at full
// speed. Coming within the stopping distance is what brings the velocity to zero.
TEST_F(NavMeshAgentCoreTest, StopFlagDoesNotSilenceTheHeadingButStoppingDistanceDoes)
{
    m_agent.Warp(m_body);
    m_agent.SetIsStopped(true);
    ASSERT_TRUE(m_agent.SetDestination({6, 0, 0}));
    EXPECT_TRUE(m_agent.isStopped());
    EXPECT_NEAR(m_agent.desiredVelocity().magnitude(), m_agent.speed(), 1e-4f);
    EXPECT_FALSE(m_agent.steeringTarget() == m_agent.nextPosition());

    m_agent.SetStoppingDistance(1.0f);
    Walk(1000);
    EXPECT_LE(m_agent.remainingDistance(), 1.0f);
    // The last step starts more than 1 m away, so it can end short of that by no more than its own
    // length. At 0.05 s a frame, 0.8 leaves room for speeds up to 4.
    EXPECT_GT(m_agent.remainingDistance(), 0.8f) << "stopped as soon as it came within the stopping distance";
    EXPECT_EQ(m_agent.desiredVelocity(), Vector3());
}

TEST_F(NavMeshAgentCoreTest, DisablingClearsThePathAndEnablingAttachesAgain)
{
    m_agent.Warp(m_body);
    ASSERT_TRUE(m_agent.SetDestination({6, 0, 0}));
    m_agent.SetEnabled(false);
    EXPECT_FALSE(m_agent.enabled());
    EXPECT_FALSE(m_agent.hasPath());
    EXPECT_FALSE(m_agent.isOnNavMesh());
    EXPECT_EQ(m_agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(m_agent.desiredVelocity(), Vector3());
    EXPECT_TRUE(m_agent.corners().empty());
    EXPECT_FALSE(m_agent.SetDestination({6, 0, 0}));
    EXPECT_FALSE(m_agent.Warp({-5, 0, 5}));

    m_agent.SetNextPosition({-5, 0.3f, 5}); // recorded while disabled
    // Enabling attaches the agent at the position recorded meanwhile, dropped from 0.3 onto the
    // floor. The old path is not restored, so a destination must be set again.
    m_agent.SetEnabled(true);
    EXPECT_TRUE(m_agent.isOnNavMesh());
    EXPECT_FALSE(m_agent.hasPath());
    ExpectNear(m_agent.nextPosition(), {-5, 0, 5});
    EXPECT_TRUE(m_agent.SetDestination({6, 0, 0}));
}

TEST_F(NavMeshAgentCoreTest, OffTheMeshNothingIsPlanned)
{
    EXPECT_FALSE(m_agent.Warp({0, 1, 0})) << "inside the box";
    EXPECT_FALSE(m_agent.isOnNavMesh());
    // A failed Warp still records the position asked for, though the agent is not attached there.
    ExpectNear(m_agent.nextPosition(), {0, 1, 0});
    EXPECT_FALSE(m_agent.SetDestination({6, 0, 0}));
    EXPECT_FALSE(m_agent.hasPath());
    EXPECT_EQ(m_agent.steeringTarget(), m_agent.nextPosition());

    m_agent.SetNextPosition({-6, 0, 0});
    EXPECT_FALSE(m_agent.isOnNavMesh()) << "following the body does not attach it";
    EXPECT_TRUE(m_agent.Warp({-6, 0, 0}));
}

TEST_F(NavMeshAgentCoreTest, RefusedDestinationKeepsTheCurrentPath)
{
    m_agent.Warp(m_body);
    ASSERT_TRUE(m_agent.SetDestination({6, 0, 0}));
    // No mesh lies near this point, so the call fails and must leave the earlier path and
    // destination as they were.
    EXPECT_FALSE(m_agent.SetDestination({50, 0, 50}));
    EXPECT_TRUE(m_agent.hasPath());
    ExpectNear(m_agent.destination(), {6, 0, 0});

    // A destination that cannot be reached is accepted, with a partial path.
    auto walkableTop = Build(FloorWithBox(NavMeshArea::Walkable));
    m_agent.SetNavMesh(walkableTop);
    m_agent.Warp(m_body);
    // The top of the box is now walkable but has no way up, so the point is valid yet unreachable.
    // The destination stays as asked while the corners end at the nearest the path can get.
    ASSERT_TRUE(m_agent.SetDestination({0, 2, 0}));
    EXPECT_EQ(m_agent.pathStatus(), NavMeshPathStatus::PathPartial);
    ExpectNear(m_agent.destination(), {0, 2, 0});
    EXPECT_NEAR(m_agent.corners().back().y, 0.0f, 0.01f) << "ends on the floor, beside the box";
}

TEST_F(NavMeshAgentCoreTest, MeshChangeLeavesThePathPendingUntilTheNextPositionReplansIt)
{
    m_agent.Warp(m_body);
    ASSERT_TRUE(m_agent.SetDestination({6, 0, 0}));
    const float side = m_agent.steeringTarget().z; // the side of the box the path takes
    ASSERT_GT(std::fabs(side), 2.0f);

    // Wall off that side, from the box to the floor's edge.
    NavMeshObstacleDesc wall;
    wall.shape = NavMeshObstacleShape::Box;
    // With a depth of 8 around 6, the wall covers 2 to 10 on the chosen side and closes the gap
    // next to the box.
    wall.center = {0, 1, side > 0 ? 6.0f : -6.0f};
    wall.size = {1, 2, 8};
    m_mesh->AddObstacle(wall);
    ASSERT_TRUE(m_mesh->Update());
    // The old path stays in place while the new one is pending, so the agent is not left without a
    // heading.
    EXPECT_TRUE(m_agent.pathPending());
    EXPECT_TRUE(m_agent.hasPath());

    // Reporting the same position is enough to replan; the body need not move.
    m_agent.SetNextPosition(m_body);
    EXPECT_FALSE(m_agent.pathPending());
    EXPECT_EQ(m_agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // The product is negative only when the two z values lie on opposite sides.
    EXPECT_LT(m_agent.steeringTarget().z * side, 0.0f) << "now round the other side";
}

TEST_F(NavMeshAgentCoreTest, FollowingTheBodyKeepsTheAgentOnTheMesh)
{
    m_agent.Warp({-6, 0, 0});
    // The height of 0.5 is ignored as well: the agent takes its height from the mesh, not from the
    // body.
    m_agent.SetNextPosition({-2, 0.5f, 0}); // into the box
    EXPECT_TRUE(m_agent.isOnNavMesh());
    EXPECT_NEAR(m_agent.nextPosition().x, -2.5f, 0.01f) << "stopped at the box's edge";
    EXPECT_NEAR(m_agent.nextPosition().y, 0.0f, 0.01f) << "on the floor";

    ASSERT_TRUE(m_agent.SetDestination({6, 0, 0}));
    m_agent.SetNextPosition({-3, 0, -12}); // off the floor's edge, while following a path
    EXPECT_NEAR(m_agent.nextPosition().z, -9.25f, 0.01f);
    EXPECT_TRUE(m_agent.hasPath());
}

TEST_F(NavMeshAgentCoreTest, LosingTheMeshTakesTheAgentOffIt)
{
    m_agent.Warp(m_body);
    ASSERT_TRUE(m_agent.SetDestination({6, 0, 0}));
    // Destroys the mesh while a path is active. The agent finds out at the next reported position
    // and then drops both its place and its path.
    m_mesh.reset();
    m_agent.SetNextPosition({-5, 0, 0});
    EXPECT_FALSE(m_agent.isOnNavMesh());
    EXPECT_FALSE(m_agent.hasPath());
    EXPECT_FALSE(m_agent.SetDestination({6, 0, 0}));
}

} // namespace
