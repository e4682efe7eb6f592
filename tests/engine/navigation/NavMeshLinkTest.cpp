// Off-mesh links: paths that cross them, the ends that must meet the mesh, what a build refuses, how they
// are baked and checked in a baked file, and how an agent takes one and leaves it.

#include "NavBakedFile.h"
#include "NavTestScenes.h"

#include "engine/navigation/NavMeshAgentCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace navtest;
using engine::NavMeshAgentCore;
using engine::NavMeshException;
using engine::NavMeshLinkDesc;
using engine::NavMeshObstacleDesc;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;

// Leaves height out, so that callers can hold it to a tolerance of its own.
float HorizontalDistance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

constexpr int ALL = NavMeshArea::AllAreas;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

#define EXPECT_CONTAINS(text, part) EXPECT_NE(std::string(text).find(part), std::string::npos) << (text)

// The two halves of the floor, on either side of the wall.
const Vector3 SOUTH{0, 0, -6};
const Vector3 NORTH{0, 0, 6};

// The radius is not set and keeps the default of NavMeshLinkDesc; a test that depends on it
// assigns its own.
NavMeshLinkDesc Link(const Vector3& start, const Vector3& end, bool bidirectional = true, int area = 0)
{
    NavMeshLinkDesc link;
    link.start = start;
    link.end = end;
    link.bidirectional = bidirectional;
    link.area = area;
    return link;
}

// Over the wall, from the south half to the north half: each end half a metre inside the walkable floor.
NavMeshLinkDesc OverTheWall(bool bidirectional = true, int area = 0)
{
    return Link({0, 0, -1.5f}, {0, 0, 1.5f}, bidirectional, area);
}

// A 20 m floor cut in two by a wall along x (1 m thick, 2 m high, blocking, never walked on), with links.
NavMeshBuildInput WalledFloor(std::vector<NavMeshLinkDesc> links)
{
    NavMeshBuildInput input;
    AddFloor(input, {0, 0, 0}, 20.0f);
    // The wall fills z from -0.5 to 0.5 over the floor's whole width, so there is no way round it.
    // The walkable floor ends about half a metre before it, at z = -1 and 1.
    input.AddBox({0, 1, 0}, {20, 2, 1}, NavMeshArea::NotWalkable);
    for (const NavMeshLinkDesc& link : links)
        input.AddLink(link);
    return input;
}

// Height is allowed 0.11 and the ground plane 0.05: a corner 0.1 above the point counts as near,
// one 0.1 to the side does not.
bool HasCornerNear(const NavMeshPath& path, const Vector3& point)
{
    for (const Vector3& corner : path.corners())
        if (HorizontalDistance(corner, point) < 0.05f && std::fabs(corner.y - point.y) < 0.11f) return true;
    return false;
}

TEST(NavMeshLink, APathCrossesTheWallOnlyOverALinkItsDirectionAndAreaAdmit)
{
    struct Case
    {
        const char* name;
        std::vector<NavMeshLinkDesc> links;
        int areaMask;
        bool northward;
        bool southward;
    };
    // Clears only the bit of area 3, so the floor stays open to the query and only links of that
    // area drop out.
    const int withoutArea3 = ALL & ~NavMeshArea::Mask(3);
    const Case cases[] = {
        {"no link", {}, ALL, false, false},
        {"both ways", {OverTheWall()}, ALL, true, true},
        {"one way", {OverTheWall(false)}, ALL, true, false},
        {"one way, laid the other way", {Link({0, 0, 1.5f}, {0, 0, -1.5f}, false)}, ALL, false, true},
        {"of an area the query admits", {OverTheWall(true, 3)}, ALL, true, true},
        {"of an area the query leaves out", {OverTheWall(true, 3)}, withoutArea3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<NavMesh> mesh = Build(WalledFloor(c.links));
        for (const bool northward : {true, false}) {
            NavMeshPath path;
            const Vector3 from = northward ? SOUTH : NORTH;
            const Vector3 to = northward ? NORTH : SOUTH;
            // The call succeeds even when the wall cannot be crossed, because a partial path is
            // still a path. Only the status tells whether the far side was reached.
            ASSERT_TRUE(mesh->CalculatePath(from, to, c.areaMask, path));
            const bool crosses = northward ? c.northward : c.southward;
            EXPECT_EQ(path.status() == NavMeshPathStatus::PathComplete, crosses) << northward;
            // Without a crossing the path ends on the near side, so there are no link corners to
            // compare.
            if (!crosses) continue;
            // Straight to the link, over it, and on: the link's ends are corners, in the order of crossing.
            ASSERT_EQ(path.corners().size(), 4u) << northward;
            // Corner 0 is the start and corner 3 the destination. Northward the z values read -6,
            // -1.5, 1.5, 6, and southward the same with the signs swapped.
            EXPECT_NEAR(path.corners()[1].z, northward ? -1.5f : 1.5f, 0.05f);
            EXPECT_NEAR(path.corners()[2].z, northward ? 1.5f : -1.5f, 0.05f);
        }
    }
}

TEST(NavMeshLink, EachEndMustMeetTheMeshWithinItsRadius)
{
    struct Case
    {
        const char* name;
        NavMeshLinkDesc link;
        bool start;
        bool end;
    };
    NavMeshLinkDesc narrow = Link({0, 0, -0.8f}, {0, 0, 1.5f});
    narrow.radius = 0.1f; // the start lies 0.2 m beyond the floor's walkable edge at z = -1
    // A copy that differs only in its radius: 0.5 bridges the 0.2 m gap that 0.1 does not.
    NavMeshLinkDesc wide = narrow;
    wide.radius = 0.5f;
    // The ends are judged in order. With a good start and a bad end only the start is reported as
    // joined, while a bad start leaves both unjoined, however good the end is.
    const Case cases[] = {
        {"both on the floor", OverTheWall(), true, true},
        {"the end off the floor", Link({0, 0, -1.5f}, {30, 0, 1.5f}), true, false},
        // An end whose start found no polygon is not joined either: the link is not part of the mesh.
        {"the start off the floor", Link({0, 0, -30}, {0, 0, 1.5f}), false, false},
        {"the start beyond a narrow radius", narrow, false, false},
        {"the start within a wide one", wide, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<NavMesh> mesh = Build(WalledFloor({c.link}));
        // A link that fails to join stays in the list, so its index remains valid and
        // LinkConnection can report what went wrong.
        ASSERT_EQ(mesh->links().size(), 1u);
        const engine::NavMeshLinkConnection connection = mesh->LinkConnection(0);
        EXPECT_EQ(connection.start, c.start);
        EXPECT_EQ(connection.end, c.end);
        NavMeshPath path;
        mesh->CalculatePath(SOUTH, NORTH, ALL, path);
        // One joined end is not enough: the path gets across only when both are.
        EXPECT_EQ(path.status() == NavMeshPathStatus::PathComplete, c.start && c.end);
    }
    const std::shared_ptr<NavMesh> mesh = Build(WalledFloor({OverTheWall()}));
    // An index past the last link gives an unjoined connection rather than an exception.
    EXPECT_FALSE(mesh->LinkConnection(1).start) << "no such link";
    EXPECT_NEAR(mesh->LinkConnection(0).endOnMesh.z, 1.5f, 1e-4f);

    // An end given in the air meets the floor below it (the scene's build warns of it).
    const std::shared_ptr<NavMesh> high = Build(WalledFloor({Link({0, 0, -1.5f}, {0, 4, 1.5f})}));
    ASSERT_TRUE(high->LinkConnection(0).end);
    // The point on the mesh takes the floor's height, near 0, and not the 4 given for the end.
    EXPECT_NEAR(high->LinkConnection(0).endOnMesh.y, 0.0f, 0.11f);
}

TEST(NavMeshLink, ALinkCarvedAroundByAnObstacleIsRebuiltWithItsTile)
{
    const std::shared_ptr<NavMesh> mesh = Build(WalledFloor({OverTheWall()}));
    NavMeshObstacleDesc obstacle;
    // In the south half but 5 m to the side of the link, so the direct way from SOUTH to the link
    // along x = 0 stays open.
    obstacle.center = {5, 1, -5};
    mesh->AddObstacle(obstacle);
    // Must report a change, otherwise the checks below would only look at the connections made by
    // the first build.
    ASSERT_TRUE(mesh->Update());
    EXPECT_TRUE(mesh->LinkConnection(0).start);
    EXPECT_TRUE(mesh->LinkConnection(0).end);
    NavMeshPath path;
    // The connection flags alone do not prove that a query can use the link, so a path is sent
    // across it as well.
    ASSERT_TRUE(mesh->CalculatePath(SOUTH, NORTH, ALL, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
}

TEST(NavMeshLink, ABuildRefusesABadLinkByItsIndexAndField)
{
    struct Case
    {
        const char* name;
        // Spoils one field of a link that is otherwise valid, so the message must come from that
        // field.
        std::function<void(NavMeshLinkDesc&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"NaN end", [](NavMeshLinkDesc& l) { l.end.y = NaN; }, "its ends must be finite"},
        {"no radius", [](NavMeshLinkDesc& l) { l.radius = 0.0f; },
         "its radius must be from 0.01 to 10 (got 0)"},
        {"NaN radius", [](NavMeshLinkDesc& l) { l.radius = NaN; }, "its radius must be from 0.01 to 10"},
        {"not walkable", [](NavMeshLinkDesc& l) { l.area = NavMeshArea::NotWalkable; },
         "its area must be from 0 to 15 and not 1 (NotWalkable) (got 1)"},
        {"no such area", [](NavMeshLinkDesc& l) { l.area = 16; }, "(got 16)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshLinkDesc bad = OverTheWall();
        c.spoil(bad);
        std::string message = "(built)";
        try {
            // The good link comes first, so the bad one has index 1. A message that always named
            // link 0 would fail.
            Build(WalledFloor({OverTheWall(), bad}));
        } catch (const NavMeshException& e) {
            message = e.what();
        }
        EXPECT_CONTAINS(message, "navigation build input: link 1: ");
        EXPECT_CONTAINS(message, c.message);
    }
    std::string message = "(built)";
    try {
        // Every one of the 1025 links is valid on its own, so only their number can be the reason
        // for the refusal.
        Build(WalledFloor(std::vector<NavMeshLinkDesc>(NavMesh::MAX_LINKS + 1, OverTheWall())));
    } catch (const NavMeshException& e) {
        message = e.what();
    }
    EXPECT_CONTAINS(message, "navigation build input: 1025 links, more than 1024");
}

// ---- Baked links ------------------------------------------------------------------------------------

// Where the link section of a baked file starts: after the last layer.
std::size_t LinkSection(const BakedFile& file)
{
    // Without layers, the link section begins where the first layer would have been.
    if (file.layerCount() == 0) return BakedFile::FIRST_LAYER;
    const std::size_t last = file.LayerAt(file.layerCount() - 1);
    // A layer's size in bytes is stored in the four bytes just before it. If the last layer began
    // at 1000 and the word at 996 held 240, the links would start at 1240.
    return last + file.Get<std::uint32_t>(last - sizeof(std::uint32_t));
}

// A stored link's fields: six f32 ends, the f32 radius, then area, flags and two zero bytes.
constexpr std::size_t LINK_SIZE = 7 * sizeof(float) + 4;
// Offsets from the start of a link, with 4-byte floats: radius at 24, area at 28, flags at 29 and
// padding at 30, which makes 32 bytes in all.
constexpr std::size_t LINK_RADIUS = 6 * sizeof(float);
constexpr std::size_t LINK_AREA = 7 * sizeof(float);
constexpr std::size_t LINK_FLAGS = LINK_AREA + 1;
constexpr std::size_t LINK_PADDING = LINK_AREA + 2;

// Loads the bytes and returns the refusal's text, or a placeholder that matches no expected
// message when they are accepted.
std::string LoadError(const std::vector<std::uint8_t>& bytes)
{
    try {
        NavMesh::FromBytes(bytes, "Linked.navmesh");
    } catch (const NavMeshException& e) {
        return e.what();
    }
    return "(loaded)";
}

TEST(NavMeshLink, LinksAreBakedWithTheMeshAndCrossedAfterLoading)
{
    // Runs northward only and has an area of its own, so a lost direction flag or areas swapped
    // between the links would show after loading.
    const NavMeshLinkDesc oneWay = Link({8, 0, -1.5f}, {8, 0, 1.5f}, false, 2);
    const std::shared_ptr<NavMesh> built = Build(WalledFloor({OverTheWall(true, 3), oneWay}));
    const std::shared_ptr<NavMesh> loaded = NavMesh::FromBytes(built->ToBytes(), "Linked.navmesh");
    ASSERT_EQ(loaded->links().size(), 2u);
    const NavMeshLinkDesc& kept = loaded->links()[1];
    EXPECT_EQ(kept.start, oneWay.start);
    EXPECT_EQ(kept.end, oneWay.end);
    EXPECT_FLOAT_EQ(kept.radius, oneWay.radius);
    EXPECT_FALSE(kept.bidirectional);
    EXPECT_EQ(kept.area, 2);
    NavMeshPath path;
    ASSERT_TRUE(loaded->CalculatePath(SOUTH, NORTH, ALL, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    // From SOUTH the direct way leads over the first link at x = 0, not over the one at x = 8, so
    // this corner shows which link was taken.
    EXPECT_TRUE(HasCornerNear(path, {0, 0, 1.5f}));
    // Only the first link goes back south; without it (area 3 left out) nothing does.
    ASSERT_TRUE(loaded->CalculatePath(NORTH, SOUTH, ALL & ~NavMeshArea::Mask(3), path));
    EXPECT_NE(path.status(), NavMeshPathStatus::PathComplete);
}

TEST(NavMeshLink, CraftedLinkFieldsAreRefusedByNameBehindAGoodChecksum)
{
    struct Case
    {
        const char* name;
        // The word four bytes before this offset is the link count, which is why the count rows
        // write to `at - 4`.
        std::function<void(BakedFile&, std::size_t)> craft; // given the first link's offset
        const char* message;
    };
    // The two count rows fail differently: 5000 is over the limit whatever the file holds, while 2
    // is an allowed count but needs 64 bytes of links where only 32 are stored.
    const Case cases[] = {
        {"link count", [](BakedFile& f, std::size_t at) { f.Set(at - 4, std::uint32_t{5000}); },
         "claims 5000 links, more than 1024"},
        {"count beyond the file", [](BakedFile& f, std::size_t at) { f.Set(at - 4, std::uint32_t{2}); },
         "ends inside the links"},
        {"NaN start", [](BakedFile& f, std::size_t at) { f.Set(at, NaN); },
         "has a bad link 0: its ends must be finite"},
        {"no radius", [](BakedFile& f, std::size_t at) { f.Set(at + LINK_RADIUS, 0.0f); },
         "has a bad link 0: its radius must be from 0.01 to 10 (got 0)"},
        {"huge radius", [](BakedFile& f, std::size_t at) { f.Set(at + LINK_RADIUS, 1e30f); },
         "its radius must be from 0.01 to 10 (got 1e+30)"},
        {"area not walked", [](BakedFile& f, std::size_t at) { f.Set(at + LINK_AREA, std::uint8_t{1}); },
         "has a bad link 0: its area must be from 0 to 15 and not 1"},
        {"area out of range", [](BakedFile& f, std::size_t at) { f.Set(at + LINK_AREA, std::uint8_t{200}); },
         "(got 200)"},
        {"unknown flag", [](BakedFile& f, std::size_t at) { f.Set(at + LINK_FLAGS, std::uint8_t{0x81}); },
         "has a bad link 0: it has unknown flags 0x81"},
        {"padding", [](BakedFile& f, std::size_t at) { f.Set(at + LINK_PADDING, std::uint16_t{7}); },
         "has a bad link 0: it has unknown flags"},
        {"bytes after the links", [](BakedFile& f, std::size_t) { f.bytes().push_back(0); },
         "has bytes after its links"},
    };
    const std::vector<std::uint8_t> linked = Build(WalledFloor({OverTheWall()}), TestSettings())->ToBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy of the same baked bytes.
        BakedFile file(linked);
        const std::size_t first = LinkSection(file) + sizeof(std::uint32_t);
        // These two checks tie the offsets above to the real layout: exactly one link, ending on
        // the file's last byte. If the format changes, they fail here instead of letting the rows
        // write into the wrong fields.
        ASSERT_EQ(file.Get<std::uint32_t>(first - 4), 1u);
        ASSERT_EQ(first + LINK_SIZE, file.bytes().size());
        c.craft(file, first);
        // Sealed gives the crafted bytes a matching checksum. Without it the load would stop at
        // the checksum and never reach the field checks.
        const std::string message = LoadError(file.Sealed());
        EXPECT_CONTAINS(message, "Linked.navmesh: navigation data ");
        EXPECT_CONTAINS(message, c.message);
    }
}

TEST(NavMeshLink, AFileOfTheFirstFormatWithoutLinksStillLoads)
{
    BakedFile file(Build(WalledFloor({}), TestSettings())->ToBytes());
    // The first format: version 1 and no link section.
    file.Set(8, std::uint32_t{1});
    // Cuts off everything from the link count on. Even a mesh without links stores that count, so
    // the version number alone would not make this a file of the first format.
    file.bytes().resize(LinkSection(file));
    const std::shared_ptr<NavMesh> mesh = NavMesh::FromBytes(file.Sealed(), "Old.navmesh");
    EXPECT_TRUE(mesh->links().empty());
    NavMeshPath path;
    // Both points lie in the south half, so the path needs no link.
    EXPECT_TRUE(mesh->CalculatePath({0, 0, -3}, {3, 0, -3}, ALL, path));

    // Only the version changes, from an accepted 1 to 3, which lies just past the supported range.
    file.Set(8, std::uint32_t{3});
    EXPECT_CONTAINS(LoadError(file.Sealed()), "has format version 3, expected 1 to 2");
}

// ---- An agent on a link -----------------------------------------------------------------------------

class NavMeshLinkAgent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the agent needs a mesh before Warp can place it, and a place on the
        // mesh before SetDestination can plan from it. Each test then starts at SOUTH with a path
        // over the link to NORTH.
        m_mesh = Build(WalledFloor({OverTheWall()}));
        m_agent.SetNavMesh(m_mesh);
        m_agent.SetSpeed(2.0f);
        m_agent.SetRadius(0.4f);
        ASSERT_TRUE(m_agent.Warp(m_body));
        ASSERT_TRUE(m_agent.SetDestination(NORTH));
    }

    // Moves the body along the desired velocity (through the wall: nothing stops it here) until the
    // predicate holds; the frames it took, or -1.
    template <class P> int WalkUntil(P&& done, int limit = 400, float dt = 0.05f)
    {
        // At 2 m/s and 0.05 s a frame covers up to 0.1 m, so the default of 400 frames allows 40
        // m, well over the 12 m from SOUTH to NORTH. The condition is tested before moving, so one
        // that already holds returns 0.
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return frame;
            m_body = m_body + m_agent.desiredVelocity() * dt;
            // Closes the loop: the agent learns where the body went only through this call, and
            // the next desired velocity follows from it.
            m_agent.SetNextPosition(m_body);
        }
        // The last step has not been tested yet, so the condition gets one more look before giving
        // up.
        return done() ? limit : -1;
    }

    std::shared_ptr<NavMesh> m_mesh;
    NavMeshAgentCore m_agent;
    Vector3 m_body = SOUTH;
};

TEST_F(NavMeshLinkAgent, TakesTheLinkNearItsStartStaysWithTheBodyOnItAndLeavesItAtItsEnd)
{
    EXPECT_NEAR(m_agent.steeringTarget().z, -1.5f, 0.05f) << "the link's start is the path's next corner";
    EXPECT_EQ(m_agent.offMeshLinksBegun(), 0u);
    ASSERT_GE(WalkUntil([&] { return m_agent.isOnOffMeshLink(); }), 0);
    // 2.25 x 0.4 is 0.9 m, so the agent may take the link anywhere from z = -2.4 to -0.6, before
    // the body stands exactly on its start.
    EXPECT_LT(std::fabs(m_body.z + 1.5f), 2.25f * 0.4f) << "within 2.25 radii of the start";
    EXPECT_EQ(m_agent.offMeshLinksBegun(), 1u);
    const engine::NavMeshLinkData link = m_agent.currentOffMeshLinkData();
    EXPECT_EQ(link.linkIndex, 0);
    EXPECT_NEAR(link.startPosition.z, -1.5f, 0.05f);
    EXPECT_NEAR(link.endPosition.z, 1.5f, 0.05f);
    // Once on the link, the agent steers for its far end and no longer for the start.
    EXPECT_NEAR(m_agent.steeringTarget().z, 1.5f, 0.05f);
    // All corners lie on x = 0, so the rest of the path is as long as the difference in z: at z =
    // -2.3 it would be 8.3 m.
    EXPECT_NEAR(m_agent.remainingDistance(), NORTH.z - m_body.z, 0.05f);

    // The body crosses where no mesh is: the agent stays with it.
    ASSERT_GE(WalkUntil([&] { return m_body.z > 0.0f; }), 0);
    EXPECT_TRUE(m_agent.isOnOffMeshLink());
    // The body is inside the wall here. Pulling the agent back to the nearest mesh would separate
    // the two, so while on the link it takes the body's position as it is.
    EXPECT_EQ(m_agent.nextPosition(), m_body);
    EXPECT_TRUE(m_agent.isOnNavMesh());

    ASSERT_GE(WalkUntil([&] { return !m_agent.isOnOffMeshLink(); }), 0);
    // The crossing ends as soon as the body is within 0.4 m of the end, so from about z = 1.1 on.
    // The small extra allows for rounding.
    EXPECT_LE(std::fabs(m_body.z - 1.5f), 0.4f + 1e-3f) << "within its radius of the end";
    // The counter counts links taken, not frames spent on one, and leaving a link does not change
    // it.
    EXPECT_EQ(m_agent.offMeshLinksBegun(), 1u);
    ASSERT_GE(WalkUntil([&] { return m_agent.remainingDistance() < 0.1f; }), 0);
    EXPECT_NEAR(m_agent.nextPosition().z, NORTH.z, 0.15f);
    EXPECT_EQ(m_agent.offMeshLinksBegun(), 1u);
}

TEST_F(NavMeshLinkAgent, OnTheLinkANewDestinationIsPlannedFromWhereTheLinkLands)
{
    ASSERT_GE(WalkUntil([&] { return m_agent.isOnOffMeshLink(); }), 0);
    ASSERT_TRUE(m_agent.SetDestination({6, 0, 6}));
    EXPECT_TRUE(m_agent.isOnOffMeshLink());
    // At least the agent's position, the link's end and the destination. The crossing is finished
    // first, and only the part after it is planned anew.
    ASSERT_GE(m_agent.corners().size(), 3u);
    EXPECT_NEAR(m_agent.corners()[1].z, 1.5f, 0.05f) << "the link's end first";
    EXPECT_NEAR(m_agent.corners().back().x, 6.0f, 0.05f);

    // A carved change of the mesh plans again from the landing, on the link still.
    NavMeshObstacleDesc obstacle;
    // In the north half where the link lands, but on the side away from the destination at x = 6,
    // so the new path is not blocked.
    obstacle.center = {-6, 1, 6};
    m_mesh->AddObstacle(obstacle);
    ASSERT_TRUE(m_mesh->Update());
    // The body has not moved. The call only lets the agent notice the changed mesh, and it must
    // have a finished path again when it returns.
    m_agent.SetNextPosition(m_body);
    EXPECT_TRUE(m_agent.isOnOffMeshLink());
    EXPECT_FALSE(m_agent.pathPending());
    EXPECT_NEAR(m_agent.steeringTarget().z, 1.5f, 0.05f);

    ASSERT_GE(WalkUntil([&] { return m_agent.remainingDistance() < 0.1f; }), 0);
    EXPECT_NEAR(m_agent.nextPosition().x, 6.0f, 0.15f);
}

TEST_F(NavMeshLinkAgent, LeavingThePathLeavesTheLink)
{
    struct Case
    {
        const char* name;
        std::function<void(NavMeshAgentCore&)> leave;
    };
    // Three ways to give up a path. Each is called in the middle of a crossing, and none may leave
    // the agent marked as on the link.
    const Case cases[] = {
        {"reset", [](NavMeshAgentCore& a) { a.ResetPath(); }},
        {"warp", [](NavMeshAgentCore& a) { a.Warp(SOUTH); }},
        {"disable", [](NavMeshAgentCore& a) { a.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One agent serves all the cases, so each starts over from SOUTH. Enabling comes first, so
        // that Warp and SetDestination act on an agent that is switched on, whatever the case
        // before did.
        m_body = SOUTH;
        m_agent.SetEnabled(true);
        ASSERT_TRUE(m_agent.Warp(m_body));
        ASSERT_TRUE(m_agent.SetDestination(NORTH));
        // Confirms that the agent really is on the link; otherwise the check after leaving would
        // pass without proving anything.
        ASSERT_GE(WalkUntil([&] { return m_agent.isOnOffMeshLink(); }), 0);
        c.leave(m_agent);
        EXPECT_FALSE(m_agent.isOnOffMeshLink());
    }
}

} // namespace
