#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/runtime/Time.h"

namespace physics_test {
namespace {

class BodyTest : public PhysicsTest
{
protected:
    // A 1 m cube with a rigidbody, gravity off unless asked.
    static Rigidbody* Cube(const std::string& name, const Vector3& position, float mass = 1.0f,
                           bool gravity = false)
    {
        BoxCollider* box = Box(name, position, Vector3(1, 1, 1));
        auto* body = box->gameObject()->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(gravity);
        return body;
    }
};

TEST_F(BodyTest, AnImpulseAtAPointSpinsTheBody)
{
    struct Case
    {
        const char* name;
        Vector3 point; // where the impulse (0, 0, 2) lands, relative to the cube's centre
        Vector3 spin;  // angular velocity: r x J over the cube's inertia (m/6 about each axis)
    };
    const Case cases[] = {
        {"through the centre", Vector3(0, 0, 0), Vector3(0, 0, 0)},
        {"at the right face", Vector3(0.5f, 0, 0), Vector3(0, -6, 0)},
        {"at the top face", Vector3(0, 0.5f, 0), Vector3(6, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = Cube("Cube", Vector3(0, 3, 0));
        Quaternion before = body->rotation();
        body->AddForceAtPosition(Vector3(0, 0, 2), Vector3(0, 3, 0) + c.point, ForceMode::Impulse);
        EXPECT_NEAR(body->velocity().z, 2.0f, 1e-4f);
        Vector3 spin = body->angularVelocity();
        EXPECT_NEAR(spin.x, c.spin.x, 1e-3f);
        EXPECT_NEAR(spin.y, c.spin.y, 1e-3f);
        EXPECT_NEAR(spin.z, c.spin.z, 1e-3f);
        harness.Steps(5);
        float turned = Quaternion::Angle(before, body->transform()->rotation());
        EXPECT_NEAR(turned, c.spin.magnitude() * 0.1f * 180.0f / 3.14159265f, 0.5f);
        DestroyImmediate(body->gameObject());
    }
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheirUnitsSay)
{
    struct Case
    {
        ForceMode mode;
        bool torque;
        float expected; // velocity (or angular velocity) along x after one step
    };
    // Mass 2; the cube's inertia is 2/6 about each axis; one step is 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, false, 10.0f / 2.0f * 0.02f}, {ForceMode::Acceleration, false, 10.0f * 0.02f},
        {ForceMode::Impulse, false, 10.0f / 2.0f},       {ForceMode::VelocityChange, false, 10.0f},
        {ForceMode::Force, true, 10.0f * 3.0f * 0.02f},  {ForceMode::Acceleration, true, 10.0f * 0.02f},
        {ForceMode::Impulse, true, 10.0f * 3.0f},        {ForceMode::VelocityChange, true, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << static_cast<int>(c.mode) << (c.torque ? " torque" : " force"));
        Rigidbody* body = Cube("Cube", Vector3(0, 0, 0), 2.0f);
        body->SetAngularDrag(0.0f);
        if (c.torque)
            body->AddTorque(Vector3(10, 0, 0), c.mode);
        else
            body->AddForce(Vector3(10, 0, 0), c.mode);
        harness.Step();
        float value = c.torque ? body->angularVelocity().x : body->velocity().x;
        EXPECT_NEAR(value, c.expected, c.expected * 1e-3f);
        DestroyImmediate(body->gameObject());
    }
}

TEST_F(BodyTest, GravityDragAndFrozenAxes)
{
    Rigidbody* falling = Cube("Falling", Vector3(0, 100, 0), 1.0f, true);
    Rigidbody* floating = Cube("Floating", Vector3(5, 100, 0), 1.0f, false);
    Rigidbody* pinned = Cube("Pinned", Vector3(10, 100, 0), 1.0f, true);
    pinned->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Rigidbody* dragged = Cube("Dragged", Vector3(15, 100, 0));
    dragged->SetDrag(2.0f);
    dragged->SetVelocity(Vector3(10, 0, 0));
    pinned->AddForceAtPosition(Vector3(0, 5, 5), Vector3(10.5f, 100, 0), ForceMode::Impulse);

    harness.Step();
    EXPECT_NEAR(dragged->velocity().x, 10.0f * (1.0f - 2.0f * 0.02f), 1e-3f);
    harness.Steps(49);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(falling->position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating->position().y, 100.0f);
    EXPECT_NEAR(pinned->position().y, 100.0f, 1e-4f);
    EXPECT_NEAR(pinned->position().z, 5.0f, 0.01f); // 5 m/s for 1 s
    EXPECT_NEAR(pinned->angularVelocity().magnitude(), 0.0f, 1e-4f);

    Physics::SetGravity(Vector3(0, -1, 0));
    Vector3 before = falling->velocity();
    harness.Steps(50);
    EXPECT_NEAR(falling->velocity().y - before.y, -1.0f, 0.01f);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -1, 0));
}

TEST_F(BodyTest, AKinematicBodyPushesButIsNotPushed)
{
    Rigidbody* pusher = Cube("Pusher", Vector3(-2, 0, 0), 1.0f, true);
    pusher->SetIsKinematic(true);
    Rigidbody* ball = Ball("Ball", Vector3(0, 0, 0), 0.5f);
    ball->SetUseGravity(false);
    for (int i = 0; i < 20; ++i) {
        pusher->MovePosition(pusher->position() + Vector3(0.1f, 0, 0));
        harness.Step();
    }
    EXPECT_NEAR(pusher->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(pusher->position().y, 0.0f, 1e-6f);
    EXPECT_GT(ball->position().x, 1.0f);
    EXPECT_GT(ball->velocity().x, 1.0f);

    // Made dynamic, it falls; made kinematic again, it stops where it is.
    pusher->SetIsKinematic(false);
    harness.Steps(10);
    EXPECT_LT(pusher->position().y, -0.05f);
    pusher->SetIsKinematic(true);
    float y = pusher->position().y;
    harness.Steps(10);
    EXPECT_EQ(pusher->position().y, y);
}

TEST_F(BodyTest, AForceLeftOnABodyMadeKinematicIsGoneWhenItIsDynamicAgain)
{
    Rigidbody* body = Cube("Cube", Vector3(0, 0, 0));
    body->AddForce(Vector3(100, 0, 0));
    body->SetIsKinematic(true);
    harness.Step();
    body->SetIsKinematic(false);
    harness.Step();
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->position(), Vector3::zero());
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall)
{
    struct Case
    {
        CollisionDetectionMode mode;
        bool passes;
    };
    const Case cases[] = {
        {CollisionDetectionMode::Discrete, true},
        {CollisionDetectionMode::Continuous, false},
        {CollisionDetectionMode::ContinuousDynamic, false},
        {CollisionDetectionMode::ContinuousSpeculative, false},
    };
    Box("Wall", Vector3(0, 0, 0), Vector3(0.05f, 4, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* bullet = Ball("Bullet", Vector3(-2, 0, 0), 0.05f, 0.01f);
        bullet->SetUseGravity(false);
        bullet->SetCollisionDetectionMode(c.mode);
        bullet->SetVelocity(Vector3(150, 0, 0)); // 3 m per step
        harness.Steps(3);
        EXPECT_EQ(bullet->position().x > 0.0f, c.passes);
        DestroyImmediate(bullet->gameObject());
    }
}

TEST_F(BodyTest, ABodyAtRestSleepsAndWakesWhenAsked)
{
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    Rigidbody* ball = Ball("Ball", Vector3(0, 0.6f, 0), 0.5f);
    harness.Steps(20);
    EXPECT_FALSE(ball->IsSleeping());
    harness.Steps(200);
    EXPECT_TRUE(ball->IsSleeping());
    ball->WakeUp();
    EXPECT_FALSE(ball->IsSleeping());
    ball->AddForce(Vector3(0, 300, 0), ForceMode::Force);
    harness.Step();
    EXPECT_GT(ball->velocity().y, 1.0f);
    ball->Sleep();
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_EQ(ball->velocity(), Vector3::zero());
}

TEST_F(BodyTest, AColliderOfASleepingBodyMovedByAScriptIsFoundWhereItWent)
{
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    SphereCollider* ball = Sphere("Ball", Vector3(0, 0.6f, 0), 0.5f);
    BoxCollider* handle = Box("Handle", Vector3(0, 0.6f, 0), Vector3(0.2f, 0.2f, 0.2f));
    handle->transform()->SetParent(ball->transform());
    auto* body = ball->gameObject()->AddComponent<Rigidbody>();
    harness.Steps(220);
    ASSERT_TRUE(body->IsSleeping());
    handle->transform()->SetLocalPosition(Vector3(3, 0, 0));
    harness.Step();
    EXPECT_TRUE(body->IsSleeping());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0), hit, 10.0f));
    EXPECT_EQ(hit.collider, handle);
}

TEST_F(BodyTest, NestedBodiesWriteTheirPosesBack)
{
    // A ragdoll-like chain: the child body is a child transform of the parent body.
    Rigidbody* hips = Cube("Hips", Vector3(0, 10, 0), 1.0f, true);
    Rigidbody* spine = Cube("Spine", Vector3(0, 12, 0), 1.0f, true);
    spine->transform()->SetParent(hips->transform());
    spine->SetVelocity(Vector3(1, 0, 0));
    harness.Steps(25);
    EXPECT_NEAR(hips->transform()->position().y, hips->position().y, 1e-4f);
    EXPECT_NEAR(spine->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(spine->transform()->position().y - hips->transform()->position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(spine->worldCenterOfMass().x, spine->transform()->position().x, 1e-4f);
}

// Follows a target transform every physics step, as hit volumes follow bones.
class Follower : public Behaviour
{
public:
    Transform* target = nullptr;
    void OnPhysicsStep() override
    {
        auto* body = GetComponent<Rigidbody>();
        body->MovePosition(target->position());
        body->SetRotation(target->rotation());
        if (transform()->localScale() != target->lossyScale())
            transform()->SetLocalScale(target->lossyScale());
    }
};

TEST_F(BodyTest, AKinematicBodyHasTheVelocityOfItsLastMoveAndNoneAtRest)
{
    Rigidbody* body = Cube("Mover", Vector3(0, 0, 0), 1.0f, false);
    body->SetIsKinematic(true);
    harness.Step();
    EXPECT_EQ(body->velocity(), Vector3::zero());
    // 0.1 m and 9 degrees a step of 0.02 s: 5 m/s, 7.85 rad/s.
    for (int i = 1; i <= 3; ++i) {
        body->MovePosition(Vector3(0.1f * static_cast<float>(i), 0, 0));
        body->MoveRotation(Quaternion::Euler(0, 9.0f * static_cast<float>(i), 0));
        harness.Step();
        EXPECT_NEAR(body->velocity().x, 5.0f, 1e-3f);
        EXPECT_NEAR(body->angularVelocity().y, 9.0f * 3.14159265f / 180.0f / 0.02f, 1e-2f);
    }
    // A move to where it is, then none: at rest from the first still step on.
    body->MovePosition(body->position());
    body->MoveRotation(body->rotation());
    harness.Step();
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    harness.Steps(5);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    body->MovePosition(body->position() + Vector3(0, 0.1f, 0));
    harness.Step();
    EXPECT_NEAR(body->velocity().y, 5.0f, 1e-3f);
}

TEST_F(BodyTest, AKinematicBodyMovedAwayAndBackBetweenStepsIsFoundWhereItIs)
{
    // A query between the steps pushes the pose it was moved to; the step finds it back where it was.
    Rigidbody* body = Cube("Box", Vector3(0, 0, 0), 1.0f, false);
    body->SetIsKinematic(true);
    harness.Steps(3);
    RaycastHit hit;
    body->transform()->SetPosition(Vector3(5, 0, 0));
    EXPECT_TRUE(Physics::Raycast(Vector3(5, 5, 0), Vector3(0, -1, 0), hit, 10.0f));
    body->transform()->SetPosition(Vector3(0, 0, 0));
    harness.Step();
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3(5, 5, 0), Vector3(0, -1, 0), hit, 10.0f));
}

TEST_F(BodyTest, AKinematicPlatformLongAtRestHoldsWhatLandsOnItAndLiftsIt)
{
    Rigidbody* platform = Cube("Platform", Vector3(0, 0, 0), 1.0f, false);
    platform->transform()->SetLocalScale(Vector3(4, 1, 4));
    platform->SetIsKinematic(true);
    harness.Steps(10);
    Rigidbody* ball = Ball("Ball", Vector3(0, 2, 0), 0.5f);
    ball->SetUseGravity(true);
    harness.Steps(60);
    EXPECT_NEAR(ball->position().y, 1.0f, 0.05f);
    for (int i = 1; i <= 20; ++i) {
        platform->MovePosition(Vector3(0, 0.05f * static_cast<float>(i), 0));
        harness.Step();
    }
    EXPECT_NEAR(ball->position().y, 2.0f, 0.05f);
}

TEST_F(BodyTest, ABodyMadeKinematicHoldsWhatLandsOnItWhileTheBodyThatWasBesideItSleeps)
{
    // As dynamic bodies the platform is numbered before the sleeper. Made kinematic, it is in no island;
    // were it still marked with the island it had, it would file its contacts with the sleeper's
    // island, and the crate would fall through it while that island sleeps.
    BoxCollider* box = Box("Platform", Vector3(0, 0, 0), Vector3(4, 1, 4));
    auto* platform = box->gameObject()->AddComponent<Rigidbody>();
    platform->SetUseGravity(false);
    Rigidbody* sleeper = Cube("Sleeper", Vector3(20, 0, 0));
    harness.Step();
    platform->SetIsKinematic(true);
    sleeper->Sleep();
    harness.Step();
    Rigidbody* crate = Cube("Crate", Vector3(0, 2, 0), 1.0f, true);
    harness.Steps(60);
    EXPECT_TRUE(sleeper->IsSleeping());
    EXPECT_NEAR(crate->position().y, 1.0f, 0.05f);
}

TEST_F(BodyTest, AKinematicVolumeFollowsItsBoneEveryStepAndScalesWithIt)
{
    GameObject* bone = Make("Bone", Vector3(0, 1, 0));
    BoxCollider* volume = Box("Hit Collider", Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f), 14);
    auto* body = volume->gameObject()->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    volume->gameObject()->AddComponent<Follower>()->target = bone->transform();
    for (int i = 0; i < 10; ++i) {
        bone->transform()->SetPosition(Vector3(0.1f * static_cast<float>(i), 1, 0));
        bone->transform()->SetRotation(Quaternion::Euler(0, 9.0f * static_cast<float>(i), 0));
        harness.Step();
        EXPECT_NEAR((volume->transform()->position() - bone->transform()->position()).magnitude(), 0.0f,
                    1e-5f);
        EXPECT_LT(Quaternion::Angle(volume->transform()->rotation(), bone->transform()->rotation()), 0.01f);
    }
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3(0.9f, 5, 0), Vector3(0, -1, 0), hit, 10.0f, 1 << 14));
    bone->transform()->SetLocalScale(Vector3(1e-4f, 1e-4f, 1e-4f));
    harness.Step();
    EXPECT_LT(volume->bounds().size().x, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.95f, 5, 0.1f), Vector3(0, -1, 0), hit, 10.0f, 1 << 14));
    bone->transform()->SetLocalScale(Vector3(1, 1, 1));
    harness.Step();
    EXPECT_TRUE(Physics::Raycast(Vector3(0.95f, 5, 0.1f), Vector3(0, -1, 0), hit, 10.0f, 1 << 14));
}

TEST_F(BodyTest, AKinematicBarTurnedAndNudgedStepByStepIsFoundAndHitWhereItsEndsAre)
{
    // A 4 m bar moved as a bone moves a hit volume: a few centimetres and degrees at a time, so that
    // its centre stays near where its leaf was placed while its ends sweep far from there. Rays at its
    // ends find it at every step, where it was no longer does, and a ball dropped on an end lands on it.
    BoxCollider* bar = Box("Bar", Vector3(0, 0, 0), Vector3(4, 0.2f, 0.2f));
    auto* body = bar->gameObject()->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    harness.Step();
    RaycastHit hit;
    for (int i = 1; i <= 30; ++i) {
        const float f = static_cast<float>(i);
        body->MovePosition(Vector3(0.01f * f, 0, 0.02f * f));
        body->MoveRotation(Quaternion::Euler(0, 3.0f * f, 0));
        harness.Step();
        for (float side : {-1.9f, 1.9f}) {
            const Vector3 end = body->position() + body->rotation() * Vector3(side, 0, 0);
            ASSERT_TRUE(Physics::Raycast(end + Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10.0f))
                << "step " << i << ", end at " << side;
            EXPECT_EQ(hit.collider, bar);
        }
    }
    // Turned by 90 degrees: where its ends lay at first is open ground.
    EXPECT_FALSE(Physics::Raycast(Vector3(1.9f, 5, 0), Vector3(0, -1, 0), hit, 10.0f));
    const Vector3 end = body->position() + body->rotation() * Vector3(1.8f, 0, 0);
    Rigidbody* ball = Ball("Ball", end + Vector3(0, 1, 0), 0.1f);
    ball->SetUseGravity(true);
    harness.Steps(60);
    EXPECT_NEAR(ball->position().y, 0.2f, 0.05f);
}

TEST_F(BodyTest, ABallOnAKinematicBlockDroppedFromUnderItFallsFreeAndLandsOnItAgain)
{
    // The block drops by less than its leaf's margin, so the two stay a pair while they are too far
    // apart to touch: the contact must end there, not hold the ball where the block was.
    BoxCollider* box = Box("Block", Vector3(0, 1, 0), Vector3(0.1f, 0.1f, 0.1f));
    auto* block = box->gameObject()->AddComponent<Rigidbody>();
    block->SetIsKinematic(true);
    Rigidbody* ball = Ball("Ball", Vector3(0, 1.1f, 0), 0.05f);
    ball->SetUseGravity(true);
    Record(ball->gameObject());
    harness.Steps(10);
    ASSERT_EQ(Count("Ball:ContactEnter:Block"), 1);
    EXPECT_NEAR(ball->position().y, 1.1f, 0.01f);

    log.clear();
    block->MovePosition(Vector3(0, 0.81f, 0));
    harness.Steps(2);
    EXPECT_EQ(Count("Ball:ContactExit:Block"), 1);
    EXPECT_EQ(Count("Ball:ContactStay:Block"), 0);
    EXPECT_LT(ball->velocity().y, -0.2f);
    // It falls the 0.19 m down to the block in 0.2 s.
    harness.Steps(30);
    EXPECT_EQ(Count("Ball:ContactEnter:Block"), 1);
    EXPECT_NEAR(ball->position().y, 0.91f, 0.01f);
}
// Counts what Bullet allocates while it is installed.
class BulletAllocations
{
public:
    BulletAllocations() { btAlignedAllocSetCustom(&Allocate, &Free); }
    ~BulletAllocations() { btAlignedAllocSetCustom(nullptr, nullptr); }
    BulletAllocations(const BulletAllocations&) = delete;
    BulletAllocations& operator=(const BulletAllocations&) = delete;

    static int count() { return s_count; }

private:
    static void* Allocate(std::size_t size)
    {
        ++s_count;
        return std::malloc(size);
    }
    static void Free(void* memory) { std::free(memory); }

    static inline int s_count = 0;
};

TEST_F(BodyTest, ABodyWithItsColliderOnItsOwnObjectTurnsWithItsBoneWithoutBeingRebuilt)
{
    // A hat on a head far from the origin: the collider's pose in the body's frame is its offset
    // whatever the head does, so the body keeps its shape and its place in the world.
    GameObject* head = Make("Head", Vector3(900, 5, -700));
    BoxCollider* hat = Box("Hat", Vector3(900, 5.2f, -700), Vector3(0.3f, 0.08f, 0.3f));
    hat->transform()->SetParent(head->transform(), true);
    auto* body = hat->gameObject()->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    harness.Step();
    BulletAllocations allocations;
    const int before = BulletAllocations::count();
    for (int i = 0; i < 3000; ++i) {
        const float f = static_cast<float>(i);
        head->transform()->SetRotation(Quaternion::Euler(37.0f * f, 71.0f * f, 13.0f * f));
        harness.Step();
    }
    EXPECT_EQ(BulletAllocations::count() - before, 0);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(hat->transform()->position() + Vector3(0, 2, 0), Vector3(0, -1, 0), hit, 5.0f));
    EXPECT_EQ(hit.collider, hat);
}

TEST_F(BodyTest, WhatAMovedKinematicBodyCarriesGoesWithIt)
{
    // A trigger on the body's own object and a solid box on a child: the step writes the body's
    // transform, and both must follow it, whether they were there from the start or came once the
    // body had moved alone.
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "added after the body moved alone" : "there from the start");
        BoxCollider* hull = Box("Carrier", Vector3(0, 1, 0), Vector3(1, 1, 1));
        auto* body = hull->gameObject()->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        SphereCollider* zone = nullptr;
        BoxCollider* cargo = nullptr;
        auto load = [&] {
            zone = hull->gameObject()->AddComponent<SphereCollider>();
            zone->SetRadius(1.5f);
            zone->SetIsTrigger(true);
            cargo = Box("Cargo", body->position() + Vector3(0, 0, 3), Vector3(1, 1, 1));
            cargo->transform()->SetParent(hull->transform());
        };
        if (!late) load();
        harness.Step();
        if (late) {
            body->MovePosition(Vector3(-2, 1, 0));
            harness.Step();
            load();
        }
        for (int i = 1; i <= 3; ++i) {
            float x = 2.0f * static_cast<float>(i);
            body->MovePosition(Vector3(x, 1, 0));
            harness.Step();
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Vector3(x, 5, 0), Vector3(0, -1, 0), hit, 10.0f, ~0,
                                         QueryTriggerInteraction::Collide));
            EXPECT_EQ(hit.collider, zone);
            EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
            ASSERT_TRUE(Physics::Raycast(Vector3(x, 5, 0), Vector3(0, -1, 0), hit, 10.0f, ~0,
                                         QueryTriggerInteraction::Ignore));
            EXPECT_EQ(hit.collider, hull);
            ASSERT_TRUE(Physics::Raycast(Vector3(x, 5, 3), Vector3(0, -1, 0), hit, 10.0f));
            EXPECT_EQ(hit.collider, cargo);
        }
        DestroyImmediate(hull->gameObject());
    }
}

TEST_F(BodyTest, AParkedBoneFollowsItsTransformOutsideTheSimulationAndComesBackWhereItIs)
{
    // A ragdoll bone while its character is animated: kinematic, no collider, no joint.
    GameObject* hips = Make("Hips", Vector3(0, 5, 0));
    GameObject* bone = Make("Bone", Vector3(0, 6, 0));
    bone->transform()->SetParent(hips->transform());
    auto* body = bone->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    harness.Step();
    EXPECT_EQ(PhysicsWorld::Current().rigidbodyCount(), 1);
    EXPECT_EQ(PhysicsWorld::Current().simulatedBodyCount(), 0);

    // The character walks on: the bone's body answers where its transform is.
    for (int i = 1; i <= 5; ++i) {
        hips->transform()->SetPosition(Vector3(static_cast<float>(i), 5, 0));
        harness.Step();
    }
    EXPECT_NEAR((body->position() - Vector3(5, 6, 0)).magnitude(), 0.0f, 1e-5f);
    body->MovePosition(Vector3(5, 7, 0));
    harness.Step();
    EXPECT_NEAR((bone->transform()->position() - Vector3(5, 7, 0)).magnitude(), 0.0f, 1e-5f);

    // Each of a collider, a joint and dynamics brings it into the simulation where the bone is now.
    auto* box = bone->AddComponent<BoxCollider>();
    harness.Step();
    EXPECT_EQ(PhysicsWorld::Current().simulatedBodyCount(), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 7, -5), Vector3(0, 0, 1), hit, 10.0f));
    EXPECT_EQ(hit.collider, box);
    box->SetEnabled(false);
    harness.Step();
    EXPECT_EQ(PhysicsWorld::Current().simulatedBodyCount(), 0);

    hips->transform()->SetPosition(Vector3(8, 5, 0));
    auto* joint = bone->AddComponent<FixedJoint>();
    harness.Step();
    EXPECT_EQ(PhysicsWorld::Current().simulatedBodyCount(), 1);
    EXPECT_EQ(PhysicsWorld::Current().jointCount(), 1);
    // Moved as its joint goes: it leaves the simulation in the step, and its move is written still.
    body->MovePosition(Vector3(8, 6, 0.5f));
    DestroyImmediate(joint);
    harness.Step();
    EXPECT_EQ(PhysicsWorld::Current().simulatedBodyCount(), 0);
    EXPECT_NEAR((bone->transform()->position() - Vector3(8, 6, 0.5f)).magnitude(), 0.0f, 1e-5f);

    hips->transform()->SetPosition(Vector3(10, 5, 0));
    harness.Step();
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    EXPECT_EQ(PhysicsWorld::Current().simulatedBodyCount(), 1);
    harness.Steps(10);
    Vector3 fallen = bone->transform()->position();
    EXPECT_NEAR(fallen.x, 10.0f, 1e-4f);
    EXPECT_LT(fallen.y, 7.0f - 0.1f);
    EXPECT_GT(fallen.y, 7.0f - 2.0f);
}

TEST_F(BodyTest, AJointHoldsAndThenBreaks)
{
    Rigidbody* weight = Cube("Weight", Vector3(0, 5, 0), 1.0f, true);
    auto* joint = weight->gameObject()->AddComponent<FixedJoint>();
    joint->SetBreakForce(50.0f);
    Record(weight->gameObject());
    harness.Steps(30);
    EXPECT_NEAR(weight->position().y, 5.0f, 0.01f);
    EXPECT_EQ(PhysicsWorld::Current().jointCount(), 1);
    EXPECT_NEAR(joint->currentForce().y, 9.81f, 0.5f);
    EXPECT_TRUE(log.empty());

    weight->SetMass(10.0f); // 98 N now pulls on a joint that holds 50
    harness.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Weight:JointBreak:50"}));
    EXPECT_EQ(weight->GetComponent<FixedJoint>(), nullptr);
    EXPECT_EQ(PhysicsWorld::Current().jointCount(), 0);
    harness.Steps(40);
    EXPECT_LT(weight->position().y, 3.0f);
}

TEST_F(BodyTest, EveryJointThatBreaksInAStepIsReported)
{
    // A ragdoll torn apart at once breaks many joints in one step: each one is heard.
    constexpr int WEIGHTS = 24;
    for (int i = 0; i < WEIGHTS; ++i) {
        Rigidbody* weight = Cube("Weight" + std::to_string(i), Vector3(2.0f * i, 5, 0), 10.0f, true);
        weight->gameObject()->AddComponent<FixedJoint>()->SetBreakForce(50.0f);
        Record(weight->gameObject());
    }
    harness.Steps(2);
    EXPECT_EQ(log.size(), static_cast<std::size_t>(WEIGHTS));
    EXPECT_EQ(Count("Weight23:JointBreak:50"), 1);
    EXPECT_EQ(PhysicsWorld::Current().jointCount(), 0);
    EXPECT_EQ(FindObjectsOfType<FixedJoint>().size(), 0u);
}

TEST_F(BodyTest, AHingeTurnsAboutItsAxisOnly)
{
    // A pendulum hanging from a hinge about z, one metre above it, pushed sideways.
    Rigidbody* bob = Cube("Bob", Vector3(0, 0, 0), 1.0f, true);
    auto* hinge = bob->gameObject()->AddComponent<HingeJoint>();
    hinge->SetAxis(Vector3(0, 0, 1));
    hinge->SetAnchor(Vector3(0, 1, 0));
    harness.Step();
    bob->SetVelocity(Vector3(2, 0, 3));
    harness.Steps(10);
    Vector3 p = bob->position();
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_GT(p.x, 0.2f);
    EXPECT_NEAR((p - Vector3(0, 1, 0)).magnitude(), 1.0f, 0.01f);
}

TEST_F(BodyTest, ACharacterJointKeepsItsSwingLimitsAndIsRebuiltFromItsSettings)
{
    Rigidbody* parent = Cube("Upper", Vector3(0, 5, 0), 1.0f, false);
    parent->SetIsKinematic(true);
    Rigidbody* limb = Cube("Lower", Vector3(0, 4, 0), 1.0f, true);
    auto* joint = limb->gameObject()->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(parent);
    joint->SetAnchor(Vector3(0, 0.5f, 0));
    joint->SetAxis(Vector3(0, 1, 0));
    joint->SetSwingAxis(Vector3(1, 0, 0));
    joint->SetSwing1Limit(SoftJointLimit{20.0f, 0.0f, 0.0f});
    joint->SetSwing2Limit(SoftJointLimit{20.0f, 0.0f, 0.0f});
    harness.Step();
    EXPECT_NEAR(joint->connectedAnchor().y, -0.5f, 1e-4f);
    limb->AddForceAtPosition(Vector3(40, 0, 0), Vector3(0, 3.5f, 0), ForceMode::Impulse);
    harness.Steps(40);
    // The limb may swing 20 degrees about the anchor at most.
    Vector3 hang = limb->position() - Vector3(0, 4.5f, 0);
    float angle = std::acos(std::clamp(-hang.y / hang.magnitude(), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    EXPECT_LT(angle, 25.0f);
    EXPECT_NEAR(hang.magnitude(), 0.5f, 0.02f);

    // Disabling the parent's body takes the joint down; re-enabling builds it again.
    parent->gameObject()->SetActive(false);
    harness.Step();
    EXPECT_EQ(PhysicsWorld::Current().jointCount(), 0);
    parent->gameObject()->SetActive(true);
    harness.Step();
    EXPECT_EQ(PhysicsWorld::Current().jointCount(), 1);
}

} // namespace
} // namespace physics_test
