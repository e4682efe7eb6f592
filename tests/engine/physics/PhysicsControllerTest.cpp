#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace physics_test {
namespace {

// A player-sized controller (radius 0.5, height 2, skin 0.08) standing on a floor whose top is y = 0.
class ControllerTest : public PhysicsTest
{
protected:
    static constexpr float STAND_Y = 1.0f + 0.08f; // capsule centre when standing (the skin keeps it up)

    void SetUp() override
    {
        PhysicsTest::SetUp();
        floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(60, 1, 20));
        player = Make("Player", Vector3(0, STAND_Y + 0.05f, 0))->AddComponent<CharacterController>();
        recorder = Record(player->gameObject());
        player->Move(Vector3(0, -0.1f, 0));
        log.clear();
    }

    Vector3 position() const { return player->transform()->position(); }

    // Walks along x for `steps` frames at 5 m/s with gravity-like fall of 0.2 per frame.
    CollisionFlags Walk(int steps, const Vector3& perStep = Vector3(0.1f, -0.2f, 0))
    {
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < steps; ++i) {
            flags = player->Move(perStep);
            harness.Step();
        }
        return flags;
    }

    // A ramp rising at `degrees` whose top surface leaves the floor at x = 2.
    static void Ramp(float degrees)
    {
        float angle = degrees * std::numbers::pi_v<float> / 180.0f;
        const float halfLength = 5.0f;
        Vector3 center(2 + halfLength * std::cos(angle) + 0.1f * std::sin(angle),
                       halfLength * std::sin(angle) - 0.1f * std::cos(angle), 0);
        BoxCollider* ramp = Box("Ramp", center, Vector3(2 * halfLength, 0.2f, 10));
        ramp->transform()->SetRotation(Quaternion::Euler(0, 0, degrees));
    }

    BoxCollider* floor = nullptr;
    CharacterController* player = nullptr;
    CallbackRecorder* recorder = nullptr;
};

TEST_F(ControllerTest, StandsOnTheFloorAtTheSkinWidth)
{
    EXPECT_TRUE(player->isGrounded());
    EXPECT_NEAR(position().y, STAND_Y, 0.01f);
    EXPECT_TRUE(HasFlag(player->collisionFlags(), CollisionFlags::Below));
}

TEST_F(ControllerTest, ClimbsSlopesUnderTheLimitOnly)
{
    struct Case
    {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20.0f, true}, {35.0f, true}, {55.0f, false}, {70.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Ramp(c.degrees);
        player->transform()->SetPosition(Vector3(0, STAND_Y, 0));
        Walk(50); // 5 m of intent
        if (c.climbs) {
            EXPECT_GT(position().x, 4.0f);
            EXPECT_NEAR(position().y - STAND_Y,
                        std::tan(c.degrees * std::numbers::pi_v<float> / 180.0f) * (position().x - 2.0f),
                        0.5f);
            EXPECT_TRUE(player->isGrounded());
        } else {
            EXPECT_LT(position().x, 2.0f);
            EXPECT_LT(position().y, STAND_Y + 0.1f);
        }
        for (BoxCollider* box : FindObjectsOfType<BoxCollider>())
            if (box != floor) DestroyImmediate(box->gameObject());
    }
}

TEST_F(ControllerTest, StepsUpToTheStepOffsetOnly)
{
    struct Case
    {
        float height;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}, {0.8f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        BoxCollider* step = Box("Step", Vector3(7, c.height / 2, 0), Vector3(10, c.height, 10));
        player->transform()->SetPosition(Vector3(0, STAND_Y, 0));
        Walk(40);
        if (c.climbs) {
            EXPECT_GT(position().x, 3.5f);
            EXPECT_NEAR(position().y, STAND_Y + c.height, 0.02f);
        } else {
            EXPECT_LT(position().x, 2.0f);
            EXPECT_NEAR(position().y, STAND_Y, 0.02f);
            EXPECT_TRUE(HasFlag(player->collisionFlags(), CollisionFlags::Sides));
        }
        EXPECT_TRUE(player->isGrounded());
        DestroyImmediate(step->gameObject());
    }
}

// Purely horizontal walking, as a character whose motor adds no fall while it stands: it keeps to the
// ground over flat floors, slopes under the limit and steps under the step offset, up and down, and
// leaves it only where the ground drops by more than that (a ledge).
TEST_F(ControllerTest, StaysGroundedWhileWalkingOnTheGroundOnly)
{
    enum class Ground
    {
        Kept,   // grounded after every move
        Leaves, // grounded on the way to the edge, then in the air
    };
    struct Case
    {
        const char* name;
        std::function<void()> build;
        Vector3 start; // dropped from here onto the ground before walking
        float dx;      // per move, along x
        int moves;
        Ground ground;
        std::function<float(float x)> endY; // the capsule centre's height where the walk ends
        float tolerance;
    };
    const float angle = 35.0f * std::numbers::pi_v<float> / 180.0f;
    // Standing on the slope, the bottom sphere (radius and skin) touches it further from its centre.
    auto onSlope = [angle](float x) {
        return std::tan(angle) * (x - 2.0f) + (0.5f + 0.08f) / std::cos(angle) + 0.5f;
    };
    auto level = [](float height) { return [height](float) { return STAND_Y + height; }; };
    const Case cases[] = {
        {"flat floor", [] {}, Vector3(0, STAND_Y + 0.05f, 0), 0.1f, 30, Ground::Kept, level(0), 0.01f},
        {"up a 35 degree slope", [] { Ramp(35.0f); }, Vector3(0, STAND_Y + 0.05f, 0), 0.1f, 50, Ground::Kept,
         onSlope, 0.02f},
        {"down a 35 degree slope", [] { Ramp(35.0f); }, Vector3(7, STAND_Y + 5 * std::tan(angle) + 0.5f, 0),
         -0.1f, 70, Ground::Kept, level(0), 0.01f},
        {"up a 0.25 step", [] { Box("Step", Vector3(7, 0.125f, 0), Vector3(10, 0.25f, 10)); },
         Vector3(0, STAND_Y + 0.05f, 0), 0.1f, 40, Ground::Kept, level(0.25f), 0.01f},
        {"down a 0.25 step", [] { Box("Step", Vector3(-3, 0.125f, 0), Vector3(10, 0.25f, 10)); },
         Vector3(0, STAND_Y + 0.3f, 0), 0.1f, 40, Ground::Kept, level(0), 0.01f},
        // Over the edge the capsule's rounded bottom follows the corner while it is walkable, no further.
        {"off a 2 m ledge", [] { Box("Ledge", Vector3(-3, 1.0f, 0), Vector3(10, 2.0f, 10)); },
         Vector3(0, STAND_Y + 2.05f, 0), 0.1f, 40, Ground::Leaves, level(2.0f), 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build();
        player->transform()->SetPosition(c.start);
        player->Move(Vector3(0, -1.0f, 0));
        ASSERT_TRUE(player->isGrounded());
        int firstInTheAir = -1; // the first move that ended off the ground
        int groundedInTheAir = 0;
        for (int i = 0; i < c.moves; ++i) {
            CollisionFlags flags = player->Move(Vector3(c.dx, 0, 0));
            harness.Step();
            EXPECT_EQ(HasFlag(flags, CollisionFlags::Below), player->isGrounded());
            if (!player->isGrounded() && firstInTheAir < 0) firstInTheAir = i;
            if (player->isGrounded() && firstInTheAir >= 0) ++groundedInTheAir;
        }
        if (c.ground == Ground::Kept) {
            EXPECT_EQ(firstInTheAir, -1);
        } else {
            EXPECT_GT(firstInTheAir, 0);
            EXPECT_EQ(groundedInTheAir, 0);
        }
        EXPECT_NEAR(position().x, c.start.x + c.dx * static_cast<float>(c.moves), 0.3f);
        EXPECT_NEAR(position().y, c.endY(position().x), c.tolerance);
        for (BoxCollider* box : FindObjectsOfType<BoxCollider>())
            if (box != floor) DestroyImmediate(box->gameObject());
    }
}

TEST_F(ControllerTest, StopsAtAWallAndSlidesAlongIt)
{
    Box("Wall", Vector3(3, 1, 0), Vector3(1, 2, 20));
    CollisionFlags flags = Walk(40);
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_NEAR(position().x, 2.5f - 0.5f - 0.08f, 0.01f);

    float x = position().x;
    Walk(20, Vector3(0.1f, -0.2f, 0.1f));
    EXPECT_NEAR(position().x, x, 0.01f);
    EXPECT_NEAR(position().z, 2.0f, 0.01f);
}

TEST_F(ControllerTest, PastALedgeAWalkerComesDownOntoItsEdge)
{
    // A platform whose top (y = 1) ends at x = 2. With the capsule's centre 0.3 m past the edge, its
    // bottom sphere (radius 0.58 with the skin) rests on the edge, lower than on the flat top (a little
    // lower still: Bullet rounds a box's edges by its margin of a few centimetres).
    Box("Platform", Vector3(-3, 0.5f, 0), Vector3(10, 1, 10));
    player->transform()->SetPosition(Vector3(2.3f, 1.0f + STAND_Y + 0.05f, 0));
    player->Move(Vector3(0, -0.3f, 0));
    float onSharpEdge = 1.0f + std::sqrt(0.58f * 0.58f - 0.3f * 0.3f) + 0.5f;
    EXPECT_LT(position().y, onSharpEdge);
    EXPECT_GT(position().y, onSharpEdge - 0.03f);
    EXPECT_TRUE(player->isGrounded());
    player->transform()->SetPosition(Vector3(1.0f, 1.0f + STAND_Y + 0.05f, 0));
    player->Move(Vector3(0, -0.3f, 0));
    EXPECT_NEAR(position().y, 1.0f + STAND_Y, 0.01f);
}

TEST_F(ControllerTest, OnMeshGroundAWalkerStandsClimbsAndStopsAsOnBoxes)
{
    // A ground of one-metre squares (many triangles under the capsule at each sweep), a ramp rising at
    // 20 degrees from x = 2 along z = 5..10, and a wall facing the walker at x = 2.5 along z = -5..0.
    auto quad = [](std::vector<Vector3>& vertices, std::vector<int>& triangles, Vector3 a, Vector3 b,
                   Vector3 c, Vector3 d) {
        int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int x = -10; x < 10; ++x)
        for (int z = -10; z < 10; ++z) {
            auto fx = static_cast<float>(x);
            auto fz = static_cast<float>(z);
            quad(vertices, triangles, Vector3(fx, 0, fz), Vector3(fx, 0, fz + 1), Vector3(fx + 1, 0, fz + 1),
                 Vector3(fx + 1, 0, fz));
        }
    float rise = std::tan(20.0f * std::numbers::pi_v<float> / 180.0f) * 8.0f;
    quad(vertices, triangles, Vector3(2, 0, 5), Vector3(2, 0, 10), Vector3(10, rise, 10),
         Vector3(10, rise, 5));
    quad(vertices, triangles, Vector3(2.5f, 0, -5), Vector3(2.5f, 3, -5), Vector3(2.5f, 3, 0),
         Vector3(2.5f, 0, 0));
    floor->SetEnabled(false);
    auto* ground = Make("Ground", Vector3(0, 0, 0))->AddComponent<MeshCollider>();
    ground->SetMesh(vertices, triangles);

    struct Case
    {
        const char* name;
        float z;
    };
    const Case cases[] = {{"along the ground into the wall", -2.5f}, {"up the ramp", 7.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform()->SetPosition(Vector3(0, STAND_Y, c.z));
        CollisionFlags flags = Walk(10);
        EXPECT_NEAR(position().y, STAND_Y, 0.01f);
        EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
        EXPECT_FALSE(HasFlag(flags, CollisionFlags::Sides));
        flags = Walk(30);
        EXPECT_TRUE(player->isGrounded());
        if (c.z < 0.0f) {
            EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
            EXPECT_NEAR(position().x, 2.5f - 0.5f - 0.08f, 0.01f);
            EXPECT_NEAR(position().y, STAND_Y, 0.01f);
        } else {
            EXPECT_NEAR(position().x, 4.0f, 0.05f);
            EXPECT_GT(position().y, STAND_Y + 0.5f);
        }
    }
}

TEST_F(ControllerTest, AmongMoreBlockersThanAMoveListsItStillMeetsThemAll)
{
    // The floor under the walk tiled in 0.2 m boxes: a few hundred blockers within a move's reach.
    for (int x = -5; x < 20; ++x)
        for (int z = -10; z < 10; ++z)
            Box("Tile",
                Vector3(0.2f * static_cast<float>(x) + 0.1f, -0.05f, 0.2f * static_cast<float>(z) + 0.1f),
                Vector3(0.2f, 0.1f, 0.2f));
    Box("Wall", Vector3(3, 1, 0), Vector3(1, 2, 20));
    CollisionFlags flags = Walk(40);
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_NEAR(position().x, 2.5f - 0.5f - 0.08f, 0.01f);
    EXPECT_NEAR(position().y, STAND_Y, 0.01f);
}

TEST_F(ControllerTest, IsGroundedAfterLandingAndReportsItsVelocity)
{
    harness.Step(); // velocities divide by the frame's delta time
    player->transform()->SetPosition(Vector3(0, 6, 0));
    float fall = 0.0f;
    bool wasGrounded = true;
    int landedAfter = -1;
    for (int i = 0; i < 100 && landedAfter < 0; ++i) {
        fall -= 9.81f * 0.02f;
        Vector3 before = position();
        player->Move(Vector3(0, fall * 0.02f, 0));
        if (!player->isGrounded()) {
            EXPECT_NEAR(player->velocity().y, (position().y - before.y) / 0.02f, 1e-3f);
            wasGrounded = false;
        } else {
            landedAfter = i;
        }
        harness.Step();
    }
    EXPECT_FALSE(wasGrounded);
    EXPECT_GT(landedAfter, 20);
    EXPECT_NEAR(position().y, STAND_Y, 0.02f);
    player->Move(Vector3(0, -0.01f, 0));
    EXPECT_TRUE(player->isGrounded());
    player->Move(Vector3(0, 0.5f, 0));
    EXPECT_FALSE(player->isGrounded());
}

TEST_F(ControllerTest, ReportsEachColliderMetOncePerMove)
{
    BoxCollider* wall = Box("Wall", Vector3(3, 1, 0), Vector3(1, 2, 20));
    Walk(18); // up to the wall, not yet touching
    log.clear();
    player->Move(Vector3(0.3f, -0.2f, 0.3f));
    EXPECT_EQ(Count("Player:ControllerHit:Floor"), 1);
    EXPECT_EQ(Count("Player:ControllerHit:Wall"), 1);
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    player->Move(Vector3(0.3f, -0.2f, 0.0f));
    EXPECT_EQ(log.size(), 2u);
    const ControllerColliderHit& hit = recorder->lastHit;
    EXPECT_EQ(hit.controller, player);
    EXPECT_TRUE(hit.collider == wall || hit.collider == floor);
    EXPECT_NEAR(hit.moveLength, Vector3(0.3f, -0.2f, 0).magnitude(), 1e-5f);
    if (hit.collider == wall) {
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    }
}

TEST_F(ControllerTest, IgnoresWhatItIsToldToIgnore)
{
    struct Case
    {
        const char* name;
        std::function<void(BoxCollider&)> ignore;
    };
    const Case cases[] = {
        {"ignored pair", [this](BoxCollider& wall) { Physics::IgnoreCollision(*player, wall); }},
        {"ignored layers",
         [this](BoxCollider& wall) {
             player->gameObject()->SetLayer(12);
             wall.gameObject()->SetLayer(17);
             Physics::IgnoreLayerCollision(12, 17);
         }},
        {"trigger", [](BoxCollider& wall) { wall.SetIsTrigger(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* wall = Box("Wall", Vector3(3, 1, 0), Vector3(1, 2, 20));
        c.ignore(*wall);
        player->transform()->SetPosition(Vector3(0, STAND_Y, 0));
        Walk(50);
        EXPECT_GT(position().x, 4.5f);
        DestroyImmediate(wall->gameObject());
    }
}

TEST_F(ControllerTest, AWallThatComesOntoABlockingLayerBlocksTheVeryNextMove)
{
    // A kinematic body's leaf is left out of the controller's search while no kinematic body is on a
    // layer the controller collides with: the wall's move onto one must end that at once.
    struct Case
    {
        const char* name;
        bool kinematicBody;
    };
    const Case cases[] = {{"a collider of its own", false}, {"a kinematic body", true}};
    player->gameObject()->SetLayer(12);
    Physics::IgnoreLayerCollision(12, 17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        BoxCollider* wall = Box("Wall", Vector3(3, 1, 0), Vector3(1, 2, 20), 17);
        if (c.kinematicBody) wall->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        player->transform()->SetPosition(Vector3(0, STAND_Y, 0));
        harness.Step();
        player->Move(Vector3(3, 0, 0));
        EXPECT_NEAR(position().x, 3.0f, 0.01f); // through the wall while it is ignored
        player->transform()->SetPosition(Vector3(0, STAND_Y, 0));
        wall->gameObject()->SetLayer(0);
        player->Move(Vector3(3, 0, 0));
        EXPECT_NEAR(position().x, 2.5f - (0.5f + 0.08f), 0.01f);
        EXPECT_EQ(Count("Player:ControllerHit:Wall"), 1);
        DestroyImmediate(wall->gameObject());
        harness.Step();
    }
}

TEST_F(ControllerTest, ABodyBlocksByEachOfItsColliders)
{
    // A kinematic body of two boxes: its own, on a layer the controller ignores, and a child's, which
    // blocks or is ignored too. The body stands around the path from the start, as a character's own
    // parked ragdoll stands inside its capsule.
    struct Case
    {
        const char* name;
        int childLayer;
        bool blocks;
    };
    const Case cases[] = {{"one collider blocks", 0, true}, {"no collider blocks", 17, false}};
    player->gameObject()->SetLayer(12);
    Physics::IgnoreLayerCollision(12, 17);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* own = Box("Bones", Vector3(0, 1, 0), Vector3(1, 1, 1), 17);
        own->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        BoxCollider* child = Box("Bone", Vector3(3, 1, 0), Vector3(1, 2, 20), c.childLayer);
        child->transform()->SetParent(own->transform());
        player->transform()->SetPosition(Vector3(0, STAND_Y, 0));
        log.clear();
        Walk(50);
        if (c.blocks) {
            EXPECT_NEAR(position().x, 2.5f - (0.5f + 0.08f), 0.01f);
            EXPECT_GT(Count("Player:ControllerHit:Bone"), 0);
        } else {
            EXPECT_GT(position().x, 4.5f);
            EXPECT_EQ(Count("Player:ControllerHit:Bone") + Count("Player:ControllerHit:Bones"), 0);
        }
        EXPECT_NEAR(position().y, STAND_Y, 0.01f);
        DestroyImmediate(own->gameObject());
    }
}

TEST_F(ControllerTest, HeadHitsTheCeilingAndTinyMovesDoNothing)
{
    Box("Ceiling", Vector3(0, 3, 0), Vector3(4, 1, 4));
    CollisionFlags flags = player->Move(Vector3(0, 1, 0));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_NEAR(position().y + 1.0f + 0.08f, 2.5f, 0.01f);

    Vector3 before = position();
    EXPECT_EQ(player->Move(Vector3(0.0005f, 0, 0)), CollisionFlags::None);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(player->velocity(), Vector3::zero());

    player->SetEnabled(false);
    EXPECT_EQ(player->Move(Vector3(1, 0, 0)), CollisionFlags::None);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(harness.log().messages(LogType::Warning),
              (std::vector<std::string>{"CharacterController.Move called on inactive controller 'Player'"}));
}

// What a move or a script changes is seen by the very next query or move, whatever else moved with it.
TEST_F(ControllerTest, SeesWhatScriptsMovedJustBeforeItsMove)
{
    struct Case
    {
        const char* name;
        bool turnFirst; // a script turns the walker before the wall moves
    };
    const Case cases[] = {{"wall moved", false}, {"walker turned, then the wall moved", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* wall = Box("Wall", Vector3(10, 1, 0), Vector3(1, 2, 20));
        player->transform()->SetPositionAndRotation(Vector3(0, STAND_Y, 0), Quaternion::identity());
        Walk(2);
        if (c.turnFirst) player->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
        wall->transform()->SetPosition(Vector3(2.2f, 1, 0));
        CollisionFlags flags = player->Move(Vector3(1.0f, -0.2f, 0));
        EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
        EXPECT_NEAR(position().x, 2.2f - 0.5f - 0.5f - 0.08f, 0.01f);
        DestroyImmediate(wall->gameObject());
    }
}

TEST_F(ControllerTest, AWalkerSeesAnotherWhereItsMoveLeftIt)
{
    auto* other = Make("Other", Vector3(3, STAND_Y, 3))->AddComponent<CharacterController>();
    other->Move(Vector3(0, -0.1f, 0));
    other->Move(Vector3(0, -0.1f, -3.0f)); // into the player's way along x
    ASSERT_NEAR(other->transform()->position().z, 0.0f, 0.01f);
    player->Move(Vector3(4.0f, -0.2f, 0));
    EXPECT_NEAR(position().x, 3.0f - 0.5f - (0.5f + 0.08f), 0.01f); // its capsule, and ours with the skin
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider, other);
}

// Colliders below the walker's transform move with it (and turn with it), and the next query finds them
// there: a plain collider, a kinematic body, and a collider of a body above the walker.
TEST_F(ControllerTest, WhatMovesWithTheWalkerIsFoundWhereItWent)
{
    enum class Carried
    {
        Collider,
        KinematicBody,
        ColliderOfABodyAbove,
    };
    struct Case
    {
        const char* name;
        Carried carried;
    };
    const Case cases[] = {{"a plain collider", Carried::Collider},
                          {"a kinematic body", Carried::KinematicBody},
                          {"a collider of a body above the walker", Carried::ColliderOfABodyAbove}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* walker = Make("Walker", Vector3(0, STAND_Y + 0.05f, -5));
        GameObject* platform = nullptr;
        if (c.carried == Carried::ColliderOfABodyAbove) {
            platform = Make("Platform", Vector3(0, 0, -5));
            platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
            walker->transform()->SetParent(platform->transform());
        }
        auto* controller = walker->AddComponent<CharacterController>();
        // Carried in front of the walker (local +z), above its head.
        GameObject* box = Make("Carried", Vector3(0, STAND_Y + 2.0f, -3.5f));
        box->transform()->SetParent(walker->transform());
        auto* carried = box->AddComponent<BoxCollider>();
        carried->SetSize(Vector3(0.4f, 0.4f, 0.4f));
        if (c.carried == Carried::KinematicBody) box->AddComponent<Rigidbody>()->SetIsKinematic(true);
        ASSERT_EQ(carried->attachedRigidbody() != nullptr, c.carried != Carried::Collider);
        controller->Move(Vector3(0, -0.1f, 0));

        RaycastHit hit;
        controller->Move(Vector3(1.0f, -0.1f, 0));
        ASSERT_TRUE(Physics::Raycast(Vector3(1, 10, -3.5f), Vector3::down(), hit));
        EXPECT_EQ(hit.collider, carried);

        walker->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); // the carried box goes to local +x
        controller->Move(Vector3(1.0f, -0.1f, 0));
        EXPECT_FALSE(Physics::Raycast(Vector3(2, 10, -3.5f), Vector3::down(), hit, 7.0f));
        ASSERT_TRUE(Physics::Raycast(Vector3(3.5f, 10, -5), Vector3::down(), hit));
        EXPECT_EQ(hit.collider, carried);
        DestroyImmediate(platform != nullptr ? platform : walker);
    }
}

TEST_F(ControllerTest, DynamicBodiesLandOnTheController)
{
    Rigidbody* ball = Ball("Ball", Vector3(0, 4, 0), 0.25f);
    harness.Steps(80);
    EXPECT_NEAR(ball->position().y, STAND_Y + 1.0f + 0.25f, 0.05f);
    EXPECT_EQ(Count("Player:ContactEnter:Ball"), 1);
}

} // namespace
} // namespace physics_test
