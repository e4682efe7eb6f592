/*
 * Tests how obstacles cut holes into a built navigation mesh. Box and Capsule fill in the obstacle
 * descriptions, SetUp builds a fresh walled floor for each fixture test because the tests alter
 * it, and ThroughTheGap and Walkable ask the mesh what an obstacle did. Adding, moving or removing
 * an obstacle leaves the mesh as it was until Update is called, so the tests update before they
 * expect a hole, a healed floor or a new version.
 */
#include "NavTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace navtest;
using engine::NavMeshException;
using engine::NavMeshHit;
using engine::NavMeshObstacleDesc;
using engine::NavMeshObstacleShape;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

constexpr int ALL = NavMeshArea::AllAreas;

NavMeshObstacleDesc Box(const Vector3& center, const Vector3& size, float yaw = 0.0f, bool carving = true)
{
    NavMeshObstacleDesc desc;
    desc.shape = NavMeshObstacleShape::Box;
    desc.center = center;
    desc.size = size;
    desc.yaw = yaw;
    desc.carving = carving;
    return desc;
}

NavMeshObstacleDesc Capsule(const Vector3& center, float radius, float height)
{
    // Carving stays at the description's own default, and the footprint test below relies on that
    // default being on.
    NavMeshObstacleDesc desc;
    desc.shape = NavMeshObstacleShape::Capsule;
    desc.center = center;
    desc.radius = radius;
    desc.height = height;
    return desc;
}

// A 20 m floor split at z = 0 by a wall with a 2 m gap in its middle (1 m of it walkable).
class NavMeshObstacleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NavMeshBuildInput input;
        AddFloor(input, {0, 0, 0}, 20.0f);
        // Centred at 5.5 m and 9 m long, each half of the wall runs from 1 m to 10 m from the
        // middle, which leaves x from -1 to 1 open. The 0.5 m agent radius takes half a metre from
        // either side.
        input.AddBox({-5.5f, 1, 0}, {9, 2, 0.4f}, NavMeshArea::NotWalkable);
        input.AddBox({5.5f, 1, 0}, {9, 2, 0.4f}, NavMeshArea::NotWalkable);
        m_mesh = Build(input);
    }

    // The gap is the one way across z = 0, so the status tells whether it is open. The returned
    // bool would not: a partial path counts as found too.
    NavMeshPathStatus ThroughTheGap()
    {
        NavMeshPath path;
        m_mesh->CalculatePath({0, 0, -5}, {0, 0, 5}, ALL, path);
        return path.status();
    }

    bool Walkable(const Vector3& point)
    {
        NavMeshHit hit;
        // The radius is far smaller than a voxel, so a hit means mesh at the point itself and not
        // at the rim of a hole nearby.
        return m_mesh->SamplePosition(point, hit, 0.05f, ALL);
    }

    std::shared_ptr<NavMesh> m_mesh;
};

TEST_F(NavMeshObstacleTest, ObstacleInTheGapBlocksThePathAfterTheUpdateUntilRemoved)
{
    ASSERT_EQ(ThroughTheGap(), NavMeshPathStatus::PathComplete);
    const std::uint32_t version = m_mesh->version();

    // The box is 1 m wide; widened by the 0.5 m radius on both sides it covers x from -1 to 1, the
    // whole gap.
    const auto id = m_mesh->AddObstacle(Box({0, 0.5f, 0}, {1, 1, 0.4f}));
    EXPECT_EQ(ThroughTheGap(), NavMeshPathStatus::PathComplete) << "not carved before the update";
    EXPECT_TRUE(m_mesh->Update());
    EXPECT_EQ(m_mesh->version(), version + 1);
    EXPECT_EQ(ThroughTheGap(), NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(m_mesh->Update()) << "nothing left to do";

    // One update both heals the old place and carves the new one.
    m_mesh->SetObstacle(id, Box({5, 0.5f, -5}, {1, 1, 1}));
    EXPECT_TRUE(m_mesh->Update());
    EXPECT_EQ(ThroughTheGap(), NavMeshPathStatus::PathComplete) << "moved away";
    EXPECT_FALSE(Walkable({5, 0, -5})) << "carved where it went";

    m_mesh->RemoveObstacle(id);
    EXPECT_FALSE(m_mesh->HasObstacle(id));
    EXPECT_TRUE(m_mesh->Update());
    EXPECT_TRUE(Walkable({5, 0, -5}));
    // Three updates had work to do and raised the version by one each; the one that returned false
    // did not count.
    EXPECT_EQ(m_mesh->version(), version + 3);
}

TEST_F(NavMeshObstacleTest, ObstacleWithoutCarvingLeavesTheMeshAlone)
{
    const auto id = m_mesh->AddObstacle(Box({0, 0.5f, 0}, {1, 1, 0.4f}, 0.0f, false));
    EXPECT_FALSE(m_mesh->Update());
    EXPECT_EQ(ThroughTheGap(), NavMeshPathStatus::PathComplete);

    // Switching carving on for the same obstacle in the same place is change enough for the next
    // update to carve.
    m_mesh->SetObstacle(id, Box({0, 0.5f, 0}, {1, 1, 0.4f}, 0.0f, true));
    EXPECT_TRUE(m_mesh->Update());
    EXPECT_EQ(ThroughTheGap(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshObstacleTest, CarvedFootprintIsWidenedByTheAgentRadius)
{
    // A capsule of radius 0.5 carves 1 m around its axis, less up to a voxel where its outline is simplified;
    // a 2 x 2 box carves to 1.5 m from its centre.
    m_mesh->AddObstacle(Capsule({-5, 1, -5}, 0.5f, 2.0f));
    m_mesh->AddObstacle(Box({5, 1, -5}, {2, 2, 2}));
    ASSERT_TRUE(m_mesh->Update());
    struct Case
    {
        Vector3 point;
        bool walkable;
    };
    // The points stay at least 0.2 m off the expected outlines (0.7 against 1 m, 1.3 against 1.5
    // m), so voxel rounding does not decide a case.
    const Case cases[] = {
        {{-5 + 0.7f, 0, -5}, false}, {{-5, 0, -5 - 0.7f}, false}, {{-5 + 1.5f, 0, -5}, true},
        {{5 + 1.3f, 0, -5}, false},  {{5, 0, -5 + 1.3f}, false},  {{5 + 2.0f, 0, -5}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walkable(c.point), c.walkable) << c.point.x << ", " << c.point.z;
}

TEST_F(NavMeshObstacleTest, BoxYawTurnsItsLongSide)
{
    // An 8 m long, thin box; +90 degrees turns its x axis onto -z, +45 onto (1, 0, -1).
    struct Case
    {
        float yaw;
        Vector3 offset;
        bool walkable;
    };
    // At 45 degrees the offset (2.1, -2.1) lies 2.97 m along the box, inside its 4 m half length.
    // The offset (2.1, 2.1) is as far from the centre but across the box, where the hole reaches
    // about 0.6 m.
    const Case cases[] = {
        {0, {3, 0, 0}, false},         {0, {0, 0, 2}, true},          {90, {0, 0, 3}, false},
        {90, {3, 0, 0}, true},         {45, {2.1f, 0, -2.1f}, false}, {45, {2.1f, 0, 2.1f}, true},
        {-45, {2.1f, 0, 2.1f}, false}, {-45, {2.1f, 0, -2.1f}, true},
    };
    const Vector3 center{-5, 0.5f, -5};
    for (const Case& c : cases) {
        const auto id = m_mesh->AddObstacle(Box(center, {8, 1, 0.2f}, c.yaw));
        m_mesh->Update();
        EXPECT_EQ(Walkable({center.x + c.offset.x, 0, center.z + c.offset.z}), c.walkable)
            << "yaw " << c.yaw << " at " << c.offset.x << ", " << c.offset.z;
        // The next case needs whole floor: the hole left by yaw 0 would cover (3, 0, 0), which
        // must be walkable at yaw 90.
        m_mesh->RemoveObstacle(id);
        m_mesh->Update();
    }
}

TEST(NavMeshObstacles, ManyObstaclesAcrossManyTilesAreAllCarvedInOneUpdate)
{
    // 10 x 10 tiles of 4 m, an obstacle on every inner tile corner: each touches four tiles, more tiles in
    // all than the tile cache rebuilds from one batch of requests.
    NavMeshBuildSettings settings = TestSettings();
    // 16 cells of 0.25 m make the 4 m tile.
    settings.tileSize = 16;
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 40.0f);
    auto mesh = Build(input, settings);
    std::vector<Vector3> centres;
    // Corners run from -16 to 16 on both axes, which gives 9 x 9 = 81 obstacles, well under the
    // limit for one mesh.
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j)
            centres.push_back(
                {-20.0f + 4.0f * static_cast<float>(i), 1, -20.0f + 4.0f * static_cast<float>(j)});
    for (const Vector3& c : centres)
        mesh->AddObstacle(Capsule(c, 0.1f, 2.0f));
    ASSERT_TRUE(mesh->Update());
    NavMeshHit hit;
    // Each offset lands on a different one of the four tiles around the corner, 0.42 m from the
    // axis and so inside the 0.6 m hole. A tile left out of the update would still be walkable
    // there.
    for (const Vector3& c : centres)
        for (const Vector3& d : {Vector3{0.3f, 0, 0.3f}, Vector3{-0.3f, 0, 0.3f}, Vector3{0.3f, 0, -0.3f},
                                 Vector3{-0.3f, 0, -0.3f}})
            EXPECT_FALSE(mesh->SamplePosition({c.x + d.x, 0, c.z + d.z}, hit, 0.05f, ALL))
                << "obstacle at " << c.x << ", " << c.z << " on the tile towards " << d.x << ", " << d.z;
}

TEST_F(NavMeshObstacleTest, CarvingChangesTheTriangulation)
{
    // Sums half the length of the cross product of two edges, which is the area of a triangle.
    // Vertices are shared, so they are reached through the indices.
    const auto area = [](const engine::NavMeshTriangulation& t) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < t.indices.size(); i += 3) {
            const Vector3 a = t.vertices[static_cast<std::size_t>(t.indices[i])];
            sum += 0.5f * Vector3::Cross(t.vertices[static_cast<std::size_t>(t.indices[i + 1])] - a,
                                         t.vertices[static_cast<std::size_t>(t.indices[i + 2])] - a)
                              .magnitude();
        }
        return sum;
    };
    const float before = area(m_mesh->CalculateTriangulation());
    m_mesh->AddObstacle(Box({-5, 1, -5}, {2, 2, 2}));
    EXPECT_NEAR(area(m_mesh->CalculateTriangulation()), before, 1e-3f) << "unchanged until the update";
    m_mesh->Update();
    // The 3 x 3 m carved square, and the half voxel on each side that the tile cache's marking takes.
    EXPECT_NEAR(before - area(m_mesh->CalculateTriangulation()), 3.25f * 3.25f, 0.1f);
}

TEST_F(NavMeshObstacleTest, MisuseIsRefusedWithoutChangingAnything)
{
    // Nothing has been added yet, so 42 names no obstacle.
    EXPECT_THROW(m_mesh->RemoveObstacle(42), NavMeshException);
    EXPECT_THROW(m_mesh->SetObstacle(42, Box({0, 0, 0}, {1, 1, 1})), NavMeshException);
    EXPECT_THROW(m_mesh->AddObstacle(Capsule({0, 0, 0}, -1.0f, 2.0f)), NavMeshException);
    EXPECT_THROW(m_mesh->AddObstacle(Box({NAN, 0, 0}, {1, 1, 1})), NavMeshException);

    // All of them stand on one spot away from the gap. The final path starts inside the hole they
    // carve and must still be complete.
    for (int i = 0; i < NavMesh::MAX_OBSTACLES; ++i)
        m_mesh->AddObstacle(Capsule({0, 1, -5}, 0.1f, 2.0f));
    try {
        m_mesh->AddObstacle(Capsule({0, 1, -5}, 0.1f, 2.0f));
        ADD_FAILURE() << "one carving obstacle too many was accepted";
    } catch (const NavMeshException& e) {
        EXPECT_NE(std::string(e.what()).find("more than 256 carving obstacles"), std::string::npos)
            << e.what();
    }
    // An obstacle that does not carve is accepted although the limit is reached. Turning its
    // carving on would make it one too many, so that is refused and its old description stays.
    const auto quiet = m_mesh->AddObstacle(Box({0, 0.5f, 0}, {1, 1, 1}, 0.0f, false));
    EXPECT_THROW(m_mesh->SetObstacle(quiet, Box({0, 0.5f, 0}, {1, 1, 1})), NavMeshException);
    EXPECT_FALSE(m_mesh->obstacle(quiet).carving);
    EXPECT_TRUE(m_mesh->Update());
    // Had the refused box been carved, it would have closed the gap.
    EXPECT_EQ(ThroughTheGap(), NavMeshPathStatus::PathComplete);
}

} // namespace
