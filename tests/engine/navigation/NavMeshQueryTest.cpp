/*
 * Tests what a navigation mesh answers without being changed: paths, nearest points, raycasts and
 * its triangulation. The fixture tests share one static mesh, built once for the suite, which
 * works because they only query it. Expected positions follow from the scene: the mesh ends short
 * of the floor's edges and keeps its distance from the box, and nothing joins the island to the
 * floor, which is where partial paths come from. The last test builds a smaller floor of its own
 * to check corners, winding and area.
 */
#include "NavTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace {

using namespace navtest;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

constexpr int ALL = NavMeshArea::AllAreas;
// This is the area AddFloor gives by default, so hits on the floor must report exactly this mask.
constexpr int WALKABLE = NavMeshArea::Mask(NavMeshArea::Walkable);

// The floor's walkable part ends 0.75 m inside its edges (the ledge cell and the 0.5 m agent radius);
// the box's 2 m half size grows to 2.5 m.
constexpr float FLOOR_EDGE = 9.25f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Whether the segment a-b crosses the square |x|, |z| < half (in the ground plane).
bool SegmentCrossesSquare(const Vector3& a, const Vector3& b, float half)
{
    // Keeps the stretch of the segment, as fractions t0 to t1 of its length, that lies between the
    // square's sides on both axes. From (-6, 0) to (6, 0) with half 2.25, x gives 3.75 / 12 =
    // 0.3125 to 8.25 / 12 = 0.6875 and z sets no limit, so the segment crosses.
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float start[2] = {a.x, a.z};
    const float delta[2] = {b.x - a.x, b.z - a.z};
    for (int axis = 0; axis < 2; ++axis) {
        // A segment with no extent on this axis would divide by zero. It is either outside the
        // sides for its whole length or not limited by them.
        if (std::fabs(delta[axis]) < 1e-9f) {
            if (std::fabs(start[axis]) >= half) return false;
            continue;
        }
        float ta = (-half - start[axis]) / delta[axis];
        float tb = (half - start[axis]) / delta[axis];
        // A segment running towards the negative side meets the far side first, so the two are put
        // in order.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // An empty stretch means no crossing; merely touching a corner of the square gives t0 ==
        // t1 and does not count either.
        if (t0 >= t1) return false;
    }
    return true;
}

// An empty path or a single corner has length 0.
float PathLength(const std::vector<Vector3>& corners)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += (corners[i] - corners[i - 1]).magnitude();
    return length;
}

// The floor with its box, and a 4 m island 3 m beyond its +x edge.
class NavMeshQueryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NavMeshBuildInput input = FloorWithBox();
        // The island spans x from 13 to 17 and loses 0.75 m on each side, so its centre at 15, the
        // target of the partial paths, is on the mesh.
        AddFloor(input, {15, 0, 0}, 4.0f);
        s_mesh = Build(input);
    }
    // Drops the mesh when the suite ends instead of leaving it to the destruction of statics at
    // exit.
    static void TearDownTestSuite() { s_mesh.reset(); }

    static std::shared_ptr<NavMesh> s_mesh;
};

std::shared_ptr<NavMesh> NavMeshQueryTest::s_mesh;

TEST_F(NavMeshQueryTest, PathGoesAroundTheBoxOnTheFloor)
{
    NavMeshPath path;
    ASSERT_TRUE(s_mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, ALL, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    const std::vector<Vector3>& corners = path.corners();
    // A straight path has two corners, so at least one more shows a bend.
    ASSERT_GE(corners.size(), 3u);
    ExpectNear(corners.front(), {-6, 0, 0});
    ExpectNear(corners.back(), {6, 0, 0});
    // The straight line is 12 m. By way of two corners of the 2.5 m outline it is 4.3 + 5 + 4.3 =
    // 13.6 m, so anything under 13 m would have cut through the box.
    EXPECT_GT(PathLength(corners), 13.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].y, 0.0f, 0.01f) << "corner " << i << " sits off the floor";
        if (i > 0) { // clear of the box by at least the radius, less a voxel
            EXPECT_FALSE(SegmentCrossesSquare(corners[i - 1], corners[i], 2.0f + 0.5f - 0.25f))
                << "segment " << i;
        }
    }
}

TEST_F(NavMeshQueryTest, PathStatusFollowsWhatCanBeReached)
{
    struct Case
    {
        const char* name;
        Vector3 from;
        Vector3 to;
        int mask;
        bool found;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"across the floor", {-6, 0, -6}, {6, 0, 6}, ALL, true, NavMeshPathStatus::PathComplete},
        {"walkable mask only", {-6, 0, -6}, {6, 0, 6}, WALKABLE, true, NavMeshPathStatus::PathComplete},
        {"to the island", {-6, 0, 0}, {15, 0, 0}, ALL, true, NavMeshPathStatus::PathPartial},
        {"start high above the floor", {-6, 5, 0}, {6, 0, 0}, ALL, false, NavMeshPathStatus::PathInvalid},
        {"start inside the box", {0, 1, 0}, {6, 0, 0}, ALL, false, NavMeshPathStatus::PathInvalid},
        {"end far off the mesh", {-6, 0, 0}, {30, 0, 30}, ALL, false, NavMeshPathStatus::PathInvalid},
        {"mask without the floor's area",
         {-6, 0, 0},
         {6, 0, 0},
         NavMeshArea::Mask(2),
         false,
         NavMeshPathStatus::PathInvalid},
    };
    // One path object serves all cases, so a failed query must also clear the corners and status
    // that the case before it left.
    NavMeshPath path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s_mesh->CalculatePath(c.from, c.to, c.mask, path), c.found);
        EXPECT_EQ(path.status(), c.status);
        // A partial path has corners as well; they are empty just when nothing was found.
        EXPECT_EQ(path.corners().empty(), !c.found);
    }
}

TEST_F(NavMeshQueryTest, PartialPathEndsAtTheNearestReachablePoint)
{
    NavMeshPath path;
    ASSERT_TRUE(s_mesh->CalculatePath({-6, 0, 0}, {15, 0, 0}, ALL, path));
    ASSERT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    ExpectNear(path.corners().back(), {FLOOR_EDGE, 0, 0}, 0.05f);

    // The way past the box has more corners than this buffer holds: the first ones are copied and
    // the count is what fitted.
    Vector3 buffer[2];
    EXPECT_EQ(path.GetCornersNonAlloc(buffer), 2);
    ExpectNear(buffer[0], {-6, 0, 0});
}

TEST_F(NavMeshQueryTest, SamplingHonoursTheRadiusAndTheMask)
{
    struct Case
    {
        const char* name;
        Vector3 point;
        float radius;
        int mask;
        std::optional<Vector3> expected;
    };
    // Distances decide the cases: from -10.5 the edge at -9.25 is 1.25 m away, from -12 it is 2.75
    // m, beyond a radius of 2 but within 5. From inside the box at height 1 the mesh is 2.5 m to
    // the side and 1 m down, 2.69 m in all.
    const Case cases[] = {
        {"on the floor", {3, 0, 3}, 2, ALL, Vector3{3, 0, 3}},
        {"above the floor", {3, 1.5f, 3}, 2, ALL, Vector3{3, 0, 3}},
        {"just past the edge", {-10.5f, 0, 0}, 2, ALL, Vector3{-FLOOR_EDGE, 0, 0}},
        {"past the edge, out of range", {-12, 0, 0}, 2, ALL, std::nullopt},
        {"past the edge, larger radius", {-12, 0, 0}, 5, ALL, Vector3{-FLOOR_EDGE, 0, 0}},
        // Within a 2 m box of the point but 2.13 m away: a radius is a sphere.
        {"in the search box, outside the sphere", {-10.85f, 1.4f, 0}, 2, ALL, std::nullopt},
        {"far away, 100 m", {-60, 0, 0}, 100, ALL, Vector3{-FLOOR_EDGE, 0, 0}},
        {"far away, 2000 m", {-60, 0, 0}, 2000, ALL, Vector3{-FLOOR_EDGE, 0, 0}},
        {"far away, 5 m", {-60, 0, 0}, 5, ALL, std::nullopt},
        {"inside the box, 2 m", {0, 1, 0}, 2, ALL, std::nullopt},
        {"inside the box, 5 m", {0, 1, 0}, 5, ALL, Vector3{0, 0, -2.5f}},
        {"walkable mask", {3, 0, 3}, 2, WALKABLE, Vector3{3, 0, 3}},
        {"mask of another area", {3, 0, 3}, 2, NavMeshArea::Mask(2), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        const bool found = s_mesh->SamplePosition(c.point, hit, c.radius, c.mask);
        ASSERT_EQ(found, c.expected.has_value());
        EXPECT_EQ(hit.hit, found);
        if (!found) continue;
        // The four sides are equally near, so which one is returned is left open. The larger of
        // |x| and |z| is 2.5 on all of them.
        if (std::string(c.name).starts_with("inside the box")) // any side of the box will do
            EXPECT_NEAR(std::max(std::fabs(hit.position.x), std::fabs(hit.position.z)), 2.5f, 0.01f);
        else
            ExpectNear(hit.position, *c.expected);
        EXPECT_NEAR(hit.distance, (hit.position - c.point).magnitude(), 1e-3f);
        EXPECT_LE(hit.distance, c.radius);
        // The hit reports the area found, not the mask asked for: a query with ALL also gets
        // WALKABLE back.
        EXPECT_EQ(hit.mask, WALKABLE);
    }
}

TEST_F(NavMeshQueryTest, RaycastStopsAtTheEdgesOfTheMesh)
{
    struct Case
    {
        const char* name;
        Vector3 source;
        Vector3 target;
        bool blocked;
        Vector3 position;
        Vector3 normal;
    };
    // Raycast returns true when it is blocked, the reverse of the other queries. The normal points
    // back to the walkable side, so a ray heading along +x gets (-1, 0, 0). A source off the mesh
    // is blocked where it stands, with a zero normal.
    const Case cases[] = {
        {"clear of the box", {-6, 0, -6}, {-6, 0, 6}, false, {-6, 0, 6}, {0, 0, 0}},
        {"into the box", {-6, 0, 0}, {6, 0, 0}, true, {-2.5f, 0, 0}, {-1, 0, 0}},
        {"over the outer edge", {0, 0, -6}, {0, 0, -15}, true, {0, 0, -FLOOR_EDGE}, {0, 0, 1}},
        {"from inside the box", {0, 1, 0}, {6, 0, 0}, true, {0, 1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(s_mesh->Raycast(c.source, c.target, hit, ALL), c.blocked);
        EXPECT_EQ(hit.hit, c.blocked);
        ExpectNear(hit.position, c.position, 0.02f);
        ExpectNear(hit.normal, c.normal, 0.02f);
        EXPECT_NEAR(hit.distance,
                    c.blocked && c.normal == Vector3() ? 0.0f : (c.position - c.source).magnitude(), 0.02f);
    }
}

TEST(NavMeshTriangulation, FlatFloorGivesItsErodedSquare)
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 10.0f);
    auto mesh = Build(input);
    const engine::NavMeshTriangulation& triangulation = mesh->CalculateTriangulation();

    ASSERT_FALSE(triangulation.indices.empty());
    ASSERT_EQ(triangulation.indices.size(), triangulation.areas.size() * 3);
    // Compares exact coordinates, so two equal vertices collapse into one and make the set smaller
    // than the list.
    std::set<std::tuple<float, float, float>> unique;
    for (const Vector3& v : triangulation.vertices) {
        EXPECT_NEAR(v.y, 0.0f, 0.01f);
        EXPECT_LE(std::fabs(v.x), 4.25f + 0.01f);
        EXPECT_LE(std::fabs(v.z), 4.25f + 0.01f);
        unique.insert({v.x, v.y, v.z});
    }
    EXPECT_EQ(unique.size(), triangulation.vertices.size()) << "vertices are shared, not repeated";
    // The exact lookup works because 4.25, a multiple of the 0.25 m voxel, has no rounding error
    // as a float.
    for (float x : {-4.25f, 4.25f})
        for (float z : {-4.25f, 4.25f})
            EXPECT_TRUE(unique.count({x, 0.0f, z})) << "corner " << x << ", " << z;

    float area = 0.0f;
    for (std::size_t t = 0; t < triangulation.areas.size(); ++t) {
        const int* i = &triangulation.indices[t * 3];
        // Indices are checked before they are used below to read the vertices.
        for (int k = 0; k < 3; ++k)
            ASSERT_LT(static_cast<std::size_t>(i[k]), triangulation.vertices.size());
        const Vector3 a = triangulation.vertices[static_cast<std::size_t>(i[0])];
        const Vector3 n = Vector3::Cross(triangulation.vertices[static_cast<std::size_t>(i[1])] - a,
                                         triangulation.vertices[static_cast<std::size_t>(i[2])] - a);
        EXPECT_GT(n.y, 0.0f) << "triangle " << t << " faces up (clockwise seen from above)";
        area += 0.5f * n.magnitude();
        EXPECT_EQ(triangulation.areas[t], NavMeshArea::Walkable);
    }
    // The floor's half size of 5 m loses 0.75 m, so the side is 8.5 m. With all vertices inside
    // that square, a wrong sum would mean gaps or overlapping triangles.
    EXPECT_NEAR(area, 8.5f * 8.5f, 0.01f);

    // Comparing addresses shows that a second call builds nothing new.
    EXPECT_EQ(&mesh->CalculateTriangulation(), &triangulation) << "kept until the mesh changes";
}

} // namespace
