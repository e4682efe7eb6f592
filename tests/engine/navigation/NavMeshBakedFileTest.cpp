// Baked navigation files that are damaged or crafted: every field is checked before Detour sees it, and a
// file that passes loads a mesh whose queries hold.

#include "NavBakedFile.h"
#include "NavTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

namespace {

using namespace navtest;
using engine::NavMeshException;
using engine::NavMeshHit;
using engine::NavMeshObstacleDesc;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using Grid = BakedFile::Grid;

constexpr int ALL = NavMeshArea::AllAreas;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

#define EXPECT_CONTAINS(text, part) EXPECT_NE(std::string(text).find(part), std::string::npos) << (text)

// Half-metre voxels and 16-voxel tiles keep the files small: one 8 m tile holds each of these scenes.
NavMeshBuildSettings FixtureSettings()
{
    NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.2f;
    settings.tileSize = 16;
    return settings;
}

// A 6 m floor: one layer.
NavMeshBuildInput FloorScene()
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 6.0f);
    return input;
}

// A 7 m floor under a 5 m one, 3 m up: two layers of one tile.
NavMeshBuildInput LevelsScene()
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 7.0f);
    AddFloor(input, {0, 3, 0}, 5.0f);
    return input;
}

// A 14 m floor with a block and a marked area: four tiles.
NavMeshBuildInput YardScene()
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 14.0f);
    input.AddBox({0, 1, 0}, {3, 2, 3}, NavMeshArea::NotWalkable);
    input.MarkBox({4, 0, 4}, {3, 2, 3}, 3);
    return input;
}

// A 16 m floor with a gentle ramp up to a 4 m wide bridge across it, 2.5 m up: layers that meet through
// portals inside their tiles.
NavMeshBuildInput BridgeScene()
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 16.0f);
    const Vector3 ramp[4] = {{-6, 0, -2}, {2, 2.5f, -2}, {2, 2.5f, 2}, {-6, 0, 2}};
    const Vector3 deck[4] = {{2, 2.5f, -2}, {7, 2.5f, -2}, {7, 2.5f, 2}, {2, 2.5f, 2}};
    const int indices[6] = {0, 2, 1, 0, 3, 2};
    input.AddTriangles(ramp, indices, NavMeshArea::Walkable);
    input.AddTriangles(deck, indices, NavMeshArea::Walkable);
    return input;
}

// An 8 m floor cut in two by a wall, and an off-mesh link over it: one tile.
NavMeshBuildInput LinkedScene()
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 8.0f);
    input.AddBox({0, 1, 0}, {8, 2, 1}, NavMeshArea::NotWalkable);
    engine::NavMeshLinkDesc link;
    link.start = {0, 0, -2};
    link.end = {0, 0, 2};
    input.AddLink(link);
    return input;
}

// The bridge's scene in one tile of two layers.
NavMeshBuildSettings BridgeSettings()
{
    NavMeshBuildSettings settings = FixtureSettings();
    settings.tileSize = 32;
    return settings;
}

std::vector<std::uint8_t> Baked(const NavMeshBuildInput& input,
                                const NavMeshBuildSettings& settings = FixtureSettings())
{
    return NavMesh::Build(settings, input)->ToBytes();
}

std::string LoadError(const std::vector<std::uint8_t>& bytes)
{
    try {
        NavMesh::FromBytes(bytes, "Crafted.navmesh");
    } catch (const NavMeshException& e) {
        return e.what();
    }
    return "(loaded)";
}

// Everything a game asks of a mesh, between points of its own surface; none of it may crash.
void Exercise(const std::shared_ptr<NavMesh>& mesh)
{
    const engine::NavMeshTriangulation& triangles = mesh->CalculateTriangulation();
    Vector3 a{0, 0, 0};
    Vector3 b{2, 0, 2};
    if (!triangles.vertices.empty()) {
        a = triangles.vertices.front();
        b = triangles.vertices.back();
    }
    NavMeshPath path;
    mesh->CalculatePath(a, b, ALL, path);
    NavMeshHit hit;
    mesh->SamplePosition((a + b) * 0.5f, hit, 4.0f, ALL);
    mesh->Raycast(a, b, hit, ALL);
    NavMeshObstacleDesc obstacle;
    obstacle.center = (a + b) * 0.5f;
    mesh->AddObstacle(obstacle);
    try {
        mesh->Update();
    } catch (const NavMeshException&) {
        // A tile that cannot be rebuilt is reported; the mesh keeps the tile it had.
    }
    mesh->CalculatePath(a, b, ALL, path);
}

TEST(NavMeshBakedFile, CraftedFieldsAreRefusedByNameBeforeDetourSeesThem)
{
    struct Case
    {
        const char* name;
        std::function<void(BakedFile&)> craft;
        const char* message;
    };
    const Case cases[] = {
        // Build settings that would convert to voxel counts out of range.
        {"tiny cells", [](BakedFile& f) { f.Set(BakedFile::CELL_SIZE, 1e-30f); },
         "has bad navigation build settings: cellSize must be at least 0.01 (got 1e-30)"},
        {"huge cells", [](BakedFile& f) { f.Set(BakedFile::CELL_HEIGHT, 1e30f); },
         "cellHeight must be at most 100 (got 1e+30)"},
        {"NaN cell", [](BakedFile& f) { f.Set(BakedFile::CELL_HEIGHT, NaN); },
         "cellHeight must be a finite number"},
        {"tall agent", [](BakedFile& f) { f.Set(BakedFile::SETTINGS + sizeof(float), 1e30f); },
         "agentHeight must be at most 255 cell heights (got 1e+30)"},
        {"negative tiles", [](BakedFile& f) { f.Set(BakedFile::TILE_SIZE, std::int32_t{-16}); },
         "tileSize must be from 16 to 255 voxels (got -16)"},
        // Bounds and the tile grid.
        {"NaN bounds", [](BakedFile& f) { f.Set(BakedFile::BOUNDS_MIN, NaN); }, "has bad bounds along x"},
        {"inverted bounds", [](BakedFile& f) { f.Set(BakedFile::BOUNDS_MAX + 8, -100.0f); },
         "has bad bounds along z (-3 to -100)"},
        {"endless bounds",
         [](BakedFile& f) {
             f.Set(BakedFile::BOUNDS_MIN, -3e38f);
             f.Set(BakedFile::BOUNDS_MAX, 3e38f);
         },
         "has a bad tile grid of 1 x 1 (its bounds take inf x 1 tiles)"},
        {"grid beyond the bounds", [](BakedFile& f) { f.Set(BakedFile::TILE_GRID, std::int32_t{2}); },
         "has a bad tile grid of 2 x 1 (its bounds take 1 x 1 tiles)"},
        {"zero grid", [](BakedFile& f) { f.Set(BakedFile::TILE_GRID + 4, std::int32_t{0}); },
         "has a bad tile grid of 1 x 0"},
        {"layer count", [](BakedFile& f) { f.Set(BakedFile::LAYER_COUNT, std::uint32_t{1000000}); },
         "claims 1000000 layers for 1 x 1 tiles"},
        {"layer size", [](BakedFile& f) { f.Set(BakedFile::FIRST_LAYER, std::uint32_t{20}); },
         "has a bad layer 0: it is 20 bytes, too short for its header"},
        // Layer headers: where the tile is, how big its grid is.
        {"NaN layer corner",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.bmin[1] = NaN;
             f.SetHeader(0, h);
         },
         "has a bad layer 0: it has bmin[1] at nan, its tile puts it at 0.1"},
        {"infinite layer corner",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.bmax[2] = INF;
             f.SetHeader(0, h);
         },
         "has bmax[2] at inf, its tile puts it at 5"},
        {"layer off its tile",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.bmin[0] += 100.0f;
             f.SetHeader(0, h);
         },
         "has bmin[0] at 97, its tile puts it at -3"},
        {"tile off the grid",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.tx = 5;
             f.SetHeader(0, h);
         },
         "names tile (5, 0) outside the 1 x 1 grid"},
        {"layer index",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.tlayer = 40;
             f.SetHeader(0, h);
         },
         "has layer index 40, not from 0 to 31"},
        {"zero width",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.width = 0;
             f.SetHeader(0, h);
         },
         "is 0 x 16 voxels, not the tile size 16"},
        {"used area",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.maxy = 16;
             f.SetHeader(0, h);
         },
         "has a bad used area x 2 to 9, z 2 to 16"},
        {"heights upside down",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.hmin = 9;
             f.SetHeader(0, h);
         },
         "has heights from 9 down to 1"},
        {"magic",
         [](BakedFile& f) {
             auto h = f.Header(0);
             h.magic = 0;
             f.SetHeader(0, h);
         },
         "does not start with a tile layer header"},
        // Layer grids.
        {"area id", [](BakedFile& f) { f.bytes()[f.VoxelAt(0, Grid::Areas, 4, 5)] = 200; },
         "has area id 200 at voxel (4, 5), above 16"},
        // Walkable voxels in the corner, linked off the grid: Detour divided by zero on it.
        {"link off the grid",
         [](BakedFile& f) {
             for (const auto& [x, z] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}})
                 f.bytes()[f.VoxelAt(0, Grid::Areas, x, z)] = 1;
             f.bytes()[f.VoxelAt(0, Grid::Links, 0, 0)] = 0x0f;
         },
         "has a bad layer 0: it links voxel (0, 0) to a neighbour off its grid"},
        {"link off the far edge",
         [](BakedFile& f) {
             f.bytes()[f.VoxelAt(0, Grid::Areas, 15, 7)] = 1;
             f.bytes()[f.VoxelAt(0, Grid::Links, 15, 7)] = 0x04;
         },
         "links voxel (15, 7) to a neighbour off its grid"},
        {"link from no surface", [](BakedFile& f) { f.bytes()[f.VoxelAt(0, Grid::Links, 0, 0)] = 0x04; },
         "links voxel (0, 0), which has no area"},
        {"one-way link", [](BakedFile& f) { f.bytes()[f.VoxelAt(0, Grid::Links, 6, 5)] &= 0xfe; },
         "links voxel (5, 5) to (6, 5), which does not link it back"},
        {"link and portal", [](BakedFile& f) { f.bytes()[f.VoxelAt(0, Grid::Links, 5, 5)] |= 0x10; },
         "both links and opens a portal from voxel (5, 5) the same way"},
    };
    const std::vector<std::uint8_t> floor = Baked(FloorScene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BakedFile file(floor);
        c.craft(file);
        const std::string message = LoadError(file.Sealed());
        EXPECT_CONTAINS(message, "Crafted.navmesh: navigation data ");
        EXPECT_CONTAINS(message, c.message);
    }

    // Two layers of one tile under the same key.
    BakedFile levels(Baked(LevelsScene()));
    ASSERT_EQ(levels.layerCount(), 2u);
    auto second = levels.Header(1);
    second.tlayer = 0;
    levels.SetHeader(1, second);
    EXPECT_CONTAINS(LoadError(levels.Sealed()), "has a bad layer 1: it repeats layer 0 of tile (0, 0)");
}

TEST(NavMeshBakedFile, EveryFlippedBitLoadsASoundMeshOrIsRefused)
{
    struct Sweep
    {
        std::vector<std::uint8_t> file;
        std::vector<int> bits; // flipped in every byte, one at a time
    };
    const Sweep sweeps[] = {
        {Baked(FloorScene()), {0, 4, 7}},
        {Baked(LevelsScene()), {0, 4, 7}},
        {Baked(BridgeScene(), BridgeSettings()), {5}}, // portals inside the tile
        {Baked(LinkedScene()), {0, 4, 7}},
    };
    for (const Sweep& sweep : sweeps) {
        int loaded = 0;
        for (std::size_t at = BakedFile::BODY; at < sweep.file.size(); ++at)
            for (int bit : sweep.bits) {
                BakedFile file(sweep.file);
                file.bytes()[at] ^= static_cast<std::uint8_t>(1u << bit);
                std::shared_ptr<NavMesh> mesh;
                try {
                    mesh = NavMesh::FromBytes(file.Sealed(), "Flipped.navmesh");
                } catch (const NavMeshException& e) {
                    EXPECT_CONTAINS(e.what(), "Flipped.navmesh: navigation data");
                    continue;
                }
                ++loaded;
                Exercise(mesh);
            }
        // Most bits are voxel heights, which load.
        EXPECT_GT(loaded, 0);
    }
}

TEST(NavMeshBakedFile, FilesCutShortAreRefusedAtEveryLength)
{
    for (const std::vector<std::uint8_t>& original : {Baked(LevelsScene()), Baked(LinkedScene())})
        for (std::size_t size = 0; size < original.size(); ++size) {
            BakedFile file(
                std::vector<std::uint8_t>(original.begin(), original.begin() + static_cast<long>(size)));
            EXPECT_CONTAINS(LoadError(file.Sealed()), "Crafted.navmesh: navigation data") << size << " bytes";
        }
}

TEST(NavMeshBakedFile, AMeshFarFromTheOriginLoadsAndWeldsItsTriangles)
{
    // Every corner moved 1e30 m along x: at that size a float is coarser than a voxel, and the mesh's
    // vertices run together; loading, queries and the weld of the triangulation still hold.
    BakedFile file(Baked(FloorScene()));
    for (std::size_t field : {BakedFile::BOUNDS_MIN, BakedFile::BOUNDS_MAX})
        file.Set(field, file.Get<float>(field) + 1e30f);
    for (std::uint32_t layer = 0; layer < file.layerCount(); ++layer) {
        auto header = file.Header(layer);
        header.bmin[0] += 1e30f;
        header.bmax[0] += 1e30f;
        file.SetHeader(layer, header);
    }
    std::shared_ptr<NavMesh> mesh = NavMesh::FromBytes(file.Sealed(), "Far.navmesh");
    const engine::NavMeshTriangulation& triangles = mesh->CalculateTriangulation();
    ASSERT_FALSE(triangles.indices.empty());
    EXPECT_LT(triangles.vertices.size(), triangles.indices.size());
    for (const Vector3& vertex : triangles.vertices)
        EXPECT_FLOAT_EQ(vertex.x, 1e30f);
    Exercise(mesh);
}

std::filesystem::path FixtureFolder()
{
    const char* dir = std::getenv("VEX_SOURCE_DIR");
    const std::filesystem::path root = dir ? std::filesystem::path(dir) : std::filesystem::current_path();
    return root / "tests/engine/navigation/fixtures";
}

// The baked files kept under fixtures/ (they seed the fuzzing of the loader). VEX_WRITE_NAV_FIXTURES=1 bakes
// them again, after a change of the format or of the builder.
TEST(NavMeshBakedFile, TheKeptFixturesLoadAndPlay)
{
    struct Fixture
    {
        const char* file;
        NavMeshBuildInput scene;
        Vector3 from;
        Vector3 to;
        NavMeshBuildSettings settings = FixtureSettings();
    };
    const Fixture fixtures[] = {
        {"Floor.navmesh", FloorScene(), {-1.5f, 0, -1.5f}, {1.5f, 0, 1.5f}},
        {"Levels.navmesh", LevelsScene(), {-1.5f, 3, 0}, {1.5f, 3, 0}},
        {"Yard.navmesh", YardScene(), {-4, 0, -4}, {4, 0, -4}},
        {"Bridge.navmesh", BridgeScene(), {-7, 0, 5}, {5, 2.5f, 0}, BridgeSettings()},
        {"Linked.navmesh", LinkedScene(), {0, 0, -3}, {0, 0, 3}},
    };
    const char* rewrite = std::getenv("VEX_WRITE_NAV_FIXTURES");
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.file);
        const std::filesystem::path path = FixtureFolder() / fixture.file;
        if (rewrite != nullptr && std::string(rewrite) == "1")
            NavMesh::Build(fixture.settings, fixture.scene)->Save(path);
        std::shared_ptr<NavMesh> mesh = NavMesh::Load(path);
        NavMeshPath path1;
        ASSERT_TRUE(mesh->CalculatePath(fixture.from, fixture.to, ALL, path1));
        EXPECT_EQ(path1.status(), NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(path1.corners().back().y, fixture.to.y, 0.11f);
    }
}

// Files the fuzzing of the loader made, kept with the seeds: the tile cache divided by zero on the first
// and read memory it did not own on the second.
TEST(NavMeshBakedFile, TheKeptCraftedFilesAreRefused)
{
    struct Crafted
    {
        const char* file;
        const char* message;
    };
    const Crafted files[] = {
        {"CornerLinkedOffGrid.navmesh",
         "has a bad layer 3: it both links and opens a portal from voxel (0, 0) the same way"},
        {"OneWayLinks.navmesh",
         "has a bad layer 3: it links voxel (0, 4) to (0, 5), which does not link it back"},
    };
    for (const Crafted& crafted : files) {
        SCOPED_TRACE(crafted.file);
        std::string message = "(loaded)";
        try {
            NavMesh::Load(FixtureFolder() / crafted.file);
        } catch (const NavMeshException& e) {
            message = e.what();
        }
        EXPECT_CONTAINS(message, std::string(crafted.file) + ": navigation data " + crafted.message);
    }
}

} // namespace
