/*
 * Builds navigation meshes from small hand-made scenes and checks what a build keeps, removes or
 * refuses. Most tests fill a NavMeshBuildInput, build it and probe the result with Sample or
 * CalculatePath. The refusal tests start from settings and input that are valid, spoil one thing
 * per table row and look for a fragment of the exception text that MessageOf returns. The fixture
 * near the end bakes one mesh to bytes, which its tests compare with a reloaded mesh or damage as
 * a copy.
 */
#include "NavTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace navtest;
using engine::NavMeshException;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

constexpr int ALL = NavMeshArea::AllAreas;

// Turns a refusal into text. When nothing is thrown, the placeholder matches no expected fragment,
// so the missing exception shows up as a failed comparison. Exceptions of other types pass through
// and fail the test in the framework.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const NavMeshException& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// The text expression stands twice, but the second one is evaluated only when the check fails. An
// action wrapped in MessageOf therefore runs a second time on failure, to print the message.
#define EXPECT_CONTAINS(text, part) EXPECT_NE(std::string(text).find(part), std::string::npos) << (text)

// Puts the radius before the mask and makes the hit optional. The hit is copied out even when
// nothing was found, so read it only after a true result.
bool Sample(const NavMesh& mesh, const Vector3& point, float radius, int mask, NavMeshHit* out = nullptr)
{
    NavMeshHit hit;
    const bool found = mesh.SamplePosition(point, hit, radius, mask);
    if (out != nullptr) *out = hit;
    return found;
}

TEST(NavMeshBuild, BoxTopIsAnIslandUnlessItsAreaIsNotWalkable)
{
    NavMeshHit hit;
    auto walkableTop = Build(FloorWithBox(NavMeshArea::Walkable));
    // The floor is 2 m below this point, far outside the 0.2 m radius, so a hit can only come from
    // the top of the box.
    ASSERT_TRUE(Sample(*walkableTop, {0, 2, 0}, 0.2f, ALL, &hit));
    EXPECT_NEAR(hit.position.y, 2.0f, 0.01f);
    NavMeshPath path;
    walkableTop->CalculatePath({-6, 0, 0}, {0, 2, 0}, ALL, path);
    // Both ends are on the mesh but in separate islands, so the path stops short of its goal
    // instead of failing.
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial) << "2 m is no step";

    auto blockedTop = Build(FloorWithBox(NavMeshArea::NotWalkable));
    EXPECT_FALSE(Sample(*blockedTop, {0, 2, 0}, 0.5f, ALL));
}

TEST(NavMeshBuild, MarkedBoxesSetTheAreaOfWhatTheyEnclose)
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 20.0f);
    // Centre and size: this box covers x from -7 to -3, z from -2 to 2 and y from -1 to 1, so the
    // floor at height 0 lies inside it.
    input.MarkBox({-5, 0, 0}, {4, 2, 4}, NavMeshArea::NotWalkable);
    input.MarkBox({5, 0, 0}, {4, 2, 4}, 3);
    auto mesh = Build(input);

    NavMeshHit hit;
    // Removed, and the agent radius kept clear beside it (give or take the outline's simplification).
    EXPECT_FALSE(Sample(*mesh, {-5, 0, 0}, 2.0f, ALL));
    // The box ends at x = -3 and the mesh begins about half a metre further on, near -2.5. That is
    // some 0.6 m from this point: out of reach for a radius of 0.35, within reach for 1.0.
    EXPECT_FALSE(Sample(*mesh, {-3.1f, 0, 0}, 0.35f, ALL));
    EXPECT_TRUE(Sample(*mesh, {-3.1f, 0, 0}, 1.0f, ALL));
    ASSERT_TRUE(Sample(*mesh, {5, 0, 0}, 0.1f, ALL, &hit));
    // An area other than NotWalkable only relabels the floor. The polygons stay, and a query finds
    // them when its mask admits area 3.
    EXPECT_EQ(hit.mask, NavMeshArea::Mask(3));
    EXPECT_TRUE(Sample(*mesh, {5, 0, 0}, 0.1f, NavMeshArea::Mask(3)));
    EXPECT_FALSE(Sample(*mesh, {5, 0, 0}, 0.1f, NavMeshArea::Mask(NavMeshArea::Walkable)));

    NavMeshPath path;
    // The straight line at x = 5 would run through the middle of the area 3 square, so a mask of
    // Walkable alone forces a detour.
    ASSERT_TRUE(mesh->CalculatePath({5, 0, -6}, {5, 0, 6}, NavMeshArea::Mask(NavMeshArea::Walkable), path));
    for (const Vector3& corner : path.corners())
        EXPECT_FALSE(std::fabs(corner.x - 5) < 1.9f && std::fabs(corner.z) < 1.9f) << "kept off area 3";
}

TEST(NavMeshBuild, SlopesAndStepsAreWalkableWithinTheSettings)
{
    // A 10 m ramp tilted by `angle` about the z axis, alone.
    struct SlopeCase
    {
        float angle;
        bool walkable;
    };
    for (const SlopeCase c : {SlopeCase{20, true}, SlopeCase{40, true}, SlopeCase{50, false}}) {
        // Half the ramp's horizontal length times the tangent: at 40 degrees about 4.2, so the
        // ramp runs from -4.2 to 4.2. It passes through the origin at every angle, which lets one
        // sample point serve all cases.
        const float rise = 5.0f * std::tan(c.angle * 3.14159265f / 180.0f);
        const Vector3 vertices[4] = {{-5, -rise, -5}, {5, rise, -5}, {5, rise, 5}, {-5, -rise, 5}};
        // This winding turns both normals upward: for the first triangle, edges (10, 2 rise, 10)
        // and (10, 2 rise, 0) cross to (-20 rise, 100, 0).
        const int indices[6] = {0, 2, 1, 0, 3, 2};
        NavMeshBuildInput input;
        input.AddTriangles(vertices, indices, NavMeshArea::Walkable);
        auto mesh = Build(input);
        EXPECT_EQ(Sample(*mesh, {0, 0, 0}, 0.3f, ALL), c.walkable) << c.angle << " degrees";
    }

    // A floor at 0 and a platform `height` up beside it: the path climbs steps up to 0.4 m.
    struct StepCase
    {
        float height;
        NavMeshPathStatus status;
    };
    for (const StepCase c :
         {StepCase{0.3f, NavMeshPathStatus::PathComplete}, StepCase{0.6f, NavMeshPathStatus::PathPartial}}) {
        NavMeshBuildInput input;
        AddFloor(input, {-5, 0, 0}, 10.0f);
        // Centring the box at half its height puts its base at 0 and its top at `height`. It
        // starts at x = 0, exactly where the floor ends.
        input.AddBox({5, c.height * 0.5f, 0}, {10, c.height, 10}, NavMeshArea::Walkable);
        auto mesh = Build(input);
        NavMeshPath path;
        mesh->CalculatePath({-3, 0, 0}, {3, c.height, 0}, ALL, path);
        EXPECT_EQ(path.status(), c.status) << "step of " << c.height;
        // A partial path ends at the foot of the step, so the end height is compared only when the
        // platform was reached.
        if (c.status == NavMeshPathStatus::PathComplete) {
            EXPECT_NEAR(path.corners().back().y, c.height, 0.06f);
        }
    }
}

TEST(NavMeshBuild, BadSettingsAndInputAreRefusedByName)
{
    struct Case
    {
        const char* name;
        // Gets both the settings and the input. A row changes just one of them, so the refusal can
        // be traced to that one value.
        std::function<void(NavMeshBuildSettings&, NavMeshBuildInput&)> spoil;
        const char* message;
    };
    // The counts in the messages follow from the floor, which has 4 vertices, 6 indices and 2
    // triangles. Dropping one index leaves 5, and dropping one area leaves 1 for 2 triangles.
    const Case cases[] = {
        {"cell size", [](auto& s, auto&) { s.cellSize = 0; }, "cellSize must be above 0"},
        {"tile size", [](auto& s, auto&) { s.tileSize = 300; }, "tileSize must be from 16 to 255"},
        {"slope", [](auto& s, auto&) { s.maxSlope = 90; }, "maxSlope"},
        {"agent height", [](auto& s, auto&) { s.agentHeight = 0.15f; },
         "agentHeight must be at least 3 cell"},
        {"agent radius", [](auto& s, auto&) { s.agentRadius = NAN; }, "agentRadius"},
        {"index count", [](auto&, auto& i) { i.indices.pop_back(); },
         "5 indices do not make whole triangles"},
        {"index range", [](auto&, auto& i) { i.indices[4] = 9; }, "index 4 (9) is outside the 4 vertices"},
        {"area count", [](auto&, auto& i) { i.areas.pop_back(); }, "1 areas for 2 triangles"},
        {"area range", [](auto&, auto& i) { i.areas[1] = 16; }, "triangle 1 has area 16"},
        {"vertex", [](auto&, auto& i) { i.vertices[2].y = INFINITY; }, "vertex 2 is not finite"},
        {"box size",
         [](auto&, auto& i) {
             i.MarkBox({0, 0, 0}, {1, -1, 1}, 0);
         },
         "marked box 0"},
        {"box area",
         [](auto&, auto& i) {
             i.MarkBox({0, 0, 0}, {1, 1, 1}, -1);
         },
         "marked box 0 has area -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings and input are made anew for each case, so no earlier damage can trigger the
        // refusal.
        NavMeshBuildSettings settings = TestSettings();
        NavMeshBuildInput input;
        AddFloor(input, {0, 0, 0}, 10.0f);
        c.spoil(settings, input);
        EXPECT_CONTAINS(MessageOf([&] { NavMesh::Build(settings, input); }), c.message);
    }

    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 10.0f);
    const Vector3 vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const int badIndices[3] = {0, 1, 3};
    // AddTriangles checks its arguments itself and reports them in the caller's numbering: index 2
    // with value 3, not the 8 and 7 they would become behind the floor's 6 indices and 4 vertices.
    EXPECT_CONTAINS(MessageOf([&] { input.AddTriangles(vertices, badIndices, 0); }), "index 2 (3)");
    const int indices[3] = {0, 1, 2};
    EXPECT_CONTAINS(MessageOf([&] { input.AddTriangles(vertices, indices, 20); }), "area 20");
    // These are the floor's own counts. Both checks have to come before the first append, or a
    // refused call would leave the input half extended.
    EXPECT_EQ(input.vertices.size(), 4u) << "refused triangles add nothing";
    EXPECT_EQ(input.indices.size(), 6u);
}

TEST(NavMeshBuild, SettingsThatWouldConvertOutOfRangeAreRefusedByNameAndValue)
{
    struct Case
    {
        const char* name;
        std::function<void(NavMeshBuildSettings&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"tiny cells", [](auto& s) { s.cellSize = 1e-30f; }, "cellSize must be at least 0.01 (got 1e-30)"},
        {"huge cells", [](auto& s) { s.cellSize = 1e30f; }, "cellSize must be at most 100 (got 1e+30)"},
        {"infinite cells", [](auto& s) { s.cellHeight = INFINITY; },
         "cellHeight must be a finite number (got inf)"},
        {"tall agent", [](auto& s) { s.agentHeight = 1e30f; },
         "agentHeight must be at most 255 cell heights (got 1e+30)"},
        {"high step", [](auto& s) { s.stepHeight = 3e38f; }, "stepHeight must be at most 255 cell heights"},
        {"wide agent", [](auto& s) { s.agentRadius = 1e30f; }, "agentRadius must be at most half a tile"},
        {"huge tiles", [](auto& s) { s.tileSize = 2147483647; },
         "tileSize must be from 16 to 255 voxels (got 2147483647)"},
    };
    // One input serves all the cases here, because the rows change only the settings.
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuildSettings settings = TestSettings();
        c.spoil(settings);
        EXPECT_CONTAINS(MessageOf([&] { NavMesh::Build(settings, input); }),
                        std::string("navigation build settings: ") + c.message);
    }
    // The limits themselves build.
    NavMeshBuildSettings fine = TestSettings();
    // With a minimum cell of 0.01 this gives voxels 0.1 wide and 0.01 high. The agent height of
    // 2.55 is then exactly the 255 cell heights allowed, and the tile size is at its maximum too.
    fine.cellSize = NavMeshBuildSettings::MIN_CELL * 10.0f;
    fine.cellHeight = NavMeshBuildSettings::MIN_CELL;
    fine.agentHeight = 2.55f;
    fine.agentRadius = 0.5f;
    fine.tileSize = NavMeshBuildSettings::MAX_TILE_SIZE;
    NavMeshBuildInput small;
    AddFloor(small, {0, 0, 0}, 3.0f);
    EXPECT_TRUE(Sample(*Build(small, fine), {0, 0, 0}, 0.2f, ALL));
}

TEST(NavMeshBuild, GeometryFarAndWideIsRefusedOrBuiltWithoutOverflow)
{
    // Finite vertices whose span is beyond a float: refused, never counted as one tile.
    NavMeshBuildInput endless;
    // The difference 3e38 - (-3e38) is 6e38, above the largest float of about 3.4e38, so the span
    // becomes infinite. The message shows it as such.
    const Vector3 vertices[3] = {{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 0, 10}};
    const int indices[3] = {0, 2, 1};
    endless.AddTriangles(vertices, indices, NavMeshArea::Walkable);
    EXPECT_CONTAINS(MessageOf([&] { Build(endless); }), "the geometry spans inf x 2 tiles, more than 16384");

    // 200,000 km out, with voxels coarse enough for floats there: the triangulation welds its tile borders
    // on a grid whose keys no longer fit the old arithmetic.
    NavMeshBuildSettings coarse;
    // Near 2e8 neighbouring floats are 16 m apart, so 20 m cells still have distinct coordinates.
    // A tile is 16 x 20 = 320 m wide, so the 2000 m floor crosses several tile borders.
    coarse.cellSize = 20.0f;
    coarse.cellHeight = 0.1f;
    coarse.tileSize = 16;
    NavMeshBuildInput far;
    AddFloor(far, {2e8f, 0, 0}, 2000.0f);
    auto mesh = Build(far, coarse);
    const engine::NavMeshTriangulation& triangles = mesh->CalculateTriangulation();
    ASSERT_FALSE(triangles.indices.empty());
    // Triangles that shared no vertices would give equal counts, so fewer vertices than indices
    // means some are shared.
    EXPECT_LT(triangles.vertices.size(), triangles.indices.size());
    EXPECT_TRUE(Sample(*mesh, {2e8f, 0, 0}, 30.0f, ALL));

    // A marked box far larger than the mesh marks all of it; one far away marks none of it.
    NavMeshBuildInput marked;
    AddFloor(marked, {0, 0, 0}, 10.0f);
    marked.MarkBox({0, 0, 0}, {1e30f, 1e30f, 1e30f}, 3);
    // If these bounds were wrongly brought onto the mesh, NotWalkable would remove the floor and
    // the sample below would find nothing.
    marked.MarkBox({1e30f, 0, 0}, {1, 1, 1}, NavMeshArea::NotWalkable);
    NavMeshHit hit;
    ASSERT_TRUE(Sample(*Build(marked), {0, 0, 0}, 0.2f, ALL, &hit));
    EXPECT_EQ(hit.mask, NavMeshArea::Mask(3));
}

TEST(NavMeshBuild, EmptyGeometryGivesAnEmptyMesh)
{
    // No geometry is valid input: the build returns a mesh that answers every query here with
    // nothing found, even at a radius of 2000.
    auto mesh = Build(NavMeshBuildInput{});
    NavMeshPath path;
    EXPECT_FALSE(mesh->CalculatePath({0, 0, 0}, {1, 0, 1}, ALL, path));
    EXPECT_FALSE(Sample(*mesh, {0, 0, 0}, 2000, ALL));
    EXPECT_TRUE(mesh->CalculateTriangulation().vertices.empty());
}

class NavMeshBakedTest : public ::testing::Test
{
protected:
    // Runs before each test, so every test has its own mesh and the bytes baked from it.
    void SetUp() override
    {
        m_mesh = Build(FloorWithBox());
        m_bytes = m_mesh->ToBytes();
    }

    std::shared_ptr<NavMesh> m_mesh;
    std::vector<std::uint8_t> m_bytes;
};

TEST_F(NavMeshBakedTest, SavedMeshLoadsBackTheSame)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("vexmoor_navmesh_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".bin");
    m_mesh->Save(file);
    auto loaded = NavMesh::Load(file);
    std::filesystem::remove(file);

    // The file is already deleted here, so the comparisons rely only on what Load read.
    EXPECT_EQ(loaded->settings().cellSize, m_mesh->settings().cellSize);
    // Baking the loaded mesh again must give identical bytes, which covers stored data that the
    // queries below never touch.
    EXPECT_EQ(loaded->ToBytes(), m_bytes);
    NavMeshPath original;
    NavMeshPath copy;
    ASSERT_TRUE(m_mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, ALL, original));
    ASSERT_TRUE(loaded->CalculatePath({-6, 0, 0}, {6, 0, 0}, ALL, copy));
    ASSERT_EQ(copy.corners().size(), original.corners().size());
    for (std::size_t i = 0; i < copy.corners().size(); ++i)
        EXPECT_EQ(copy.corners()[i], original.corners()[i]);
    EXPECT_EQ(loaded->CalculateTriangulation().indices, m_mesh->CalculateTriangulation().indices);
}

TEST_F(NavMeshBakedTest, DamagedDataIsRefusedWithItsSourceNamed)
{
    struct Case
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* message;
    };
    // None of these rows renews the checksum, yet the first three expect their own messages, so
    // size, magic and version are checked ahead of it. The version fragment is only the start of
    // the text: it also matches a range such as "expected 1 to 2".
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "ends inside the header"},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "not a baked navigation mesh"},
        {"newer version", [](auto& b) { b[8] = 7; }, "format version 7, expected 1"},
        {"flipped byte", [](auto& b) { b[b.size() / 2] ^= 0x40; }, "fails its checksum"},
        {"truncated", [](auto& b) { b.resize(b.size() - 10); }, "fails its checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = m_bytes;
        c.damage(bytes);
        // The name is only a label for messages here; the data comes from the bytes.
        const std::string message = MessageOf([&] { NavMesh::FromBytes(bytes, "Yard.nav"); });
        EXPECT_CONTAINS(message, "Yard.nav: navigation data");
        EXPECT_CONTAINS(message, c.message);
    }
    EXPECT_CONTAINS(MessageOf([] { NavMesh::Load("/nonexistent/Yard.nav"); }),
                    "/nonexistent/Yard.nav: navigation data not found");
}

} // namespace
