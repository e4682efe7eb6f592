/*
 * Covers the Force value type and the ForceExtensions call that applies it to a rigid body.
 * Constructors normalise the direction and choose a kind, scaling touches only the amount, and
 * AddForce uses the kind to push through the centre or at a point, stopping the body first if the
 * force asks for it. The body tests step the harness after each push, then read the resulting
 * velocities.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "game/core/Force.h"

namespace {

using engine::ForceMode;
using engine::Vector3;
using Vexmoor::Force;
using Vexmoor::ForceExtensions;
using Vexmoor::ForceType;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Without a position the kind is Default, with one it is Position, and the overload taking a kind
// keeps it even when a position is passed too.
TEST(Force, ConstructorsNormaliseTheDirectionAndPickTheKind)
{
    const struct
    {
        Force force;
        ForceType type;
        Vector3 direction;
        Vector3 position;
        // Amount times unit direction: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0), which an
        // amount of 2 turns into (1.2, 1.6, 0). Zero and near-zero directions become the zero
        // vector, so even an amount of 100 pushes nothing.
        Vector3 vector;
    } cases[] = {
        {Force(3.0f, {0, 0, 10}, ForceMode::Impulse, false), ForceType::Default, {0, 0, 1}, {}, {0, 0, 3}},
        {Force(2.0f, {3, 4, 0}, {1, 2, 3}, ForceMode::Force, true),
         ForceType::Position,
         {0.6f, 0.8f, 0},
         {1, 2, 3},
         {1.2f, 1.6f, 0}},
        {Force(ForceType::Default, 5.0f, {0, -2, 0}, {7, 7, 7}, ForceMode::Acceleration, false),
         ForceType::Default,
         {0, -1, 0},
         {7, 7, 7},
         {0, -5, 0}},
        {Force(100.0f, {0, 0, 0}, ForceMode::Impulse, false), ForceType::Default, {}, {}, {}},
        {Force(100.0f, {0, 0.000001f, 0}, ForceMode::Impulse, false), ForceType::Default, {}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.force.type, c.type);
        ExpectNear(c.force.direction, c.direction);
        ExpectNear(c.force.position, c.position);
        ExpectNear(static_cast<Vector3>(c.force), c.vector);
    }
}

TEST(Force, ScalingChangesOnlyTheAmount)
{
    // The kind, mode, position and clear flag are all set to distinctive values, so that a field
    // lost while scaling would be noticed.
    const Force force(ForceType::Position, 3.0f, {0, 1, 0}, {1, 2, 3}, ForceMode::VelocityChange, true);
    for (const Force& scaled : {force * 2.0f, force / 0.5f}) {
        EXPECT_FLOAT_EQ(scaled.amount, 6.0f);
        EXPECT_EQ(scaled.type, force.type);
        EXPECT_EQ(scaled.mode, force.mode);
        EXPECT_EQ(scaled.clear, force.clear);
        EXPECT_EQ(scaled.direction, force.direction);
        EXPECT_EQ(scaled.position, force.position);
    }
    EXPECT_FLOAT_EQ((force / 4.0f).amount, 0.75f);
}

class ForceExtensionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::GameObject* object = engine::GameObject::Create("crate");
        object->AddComponent<engine::SphereCollider>();
        body = object->AddComponent<engine::Rigidbody>();
        // Gravity and angular drag are off so that the velocities measured after a step come from
        // the push alone.
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
    }

    engine::testing::Harness h;
    engine::Rigidbody* body = nullptr;
};

TEST_F(ForceExtensionsTest, PushesThroughTheCentreOrAtAPosition)
{
    ForceExtensions::AddForce(*body, Force(2.0f, {0, 0, 5}, ForceMode::VelocityChange, false));
    h.Step();
    // The direction of length 5 is normalised, so the speed gained is the amount, 2.
    ExpectNear(body->velocity(), {0, 0, 2}, 1e-3f);
    ExpectNear(body->angularVelocity(), {0, 0, 0}, 1e-3f);

    // Pushing forwards at a point to the right turns the body about -y.
    ForceExtensions::AddForce(
        *body, Force(1.0f, {0, 0, 1}, body->position() + Vector3(1, 0, 0), ForceMode::Impulse, false));
    h.Step();
    // The second force does not clear, so its 1 adds to the earlier 2. The arm (1, 0, 0) crossed
    // with the push (0, 0, 1) gives (0, -1, 0), hence the negative spin.
    EXPECT_NEAR(body->velocity().z, 3.0f, 1e-2f);
    EXPECT_LT(body->angularVelocity().y, -1.0f);
}

TEST_F(ForceExtensionsTest, ClearStopsTheBodyBeforePushing)
{
    // Both velocities start non-zero so that clearing only one of them would fail; the upward push
    // of 1 must be all that remains.
    body->SetVelocity({3, 0, 0});
    body->SetAngularVelocity({0, 2, 0});
    ForceExtensions::AddForce(*body, Force(1.0f, {0, 1, 0}, ForceMode::VelocityChange, true));
    h.Step();
    ExpectNear(body->velocity(), {0, 1, 0}, 1e-3f);
    ExpectNear(body->angularVelocity(), {0, 0, 0}, 1e-3f);
}

TEST_F(ForceExtensionsTest, AnUnknownKindFailsNamingTheBody)
{
    Force force(1.0f, {0, 1, 0}, ForceMode::Impulse, false);
    // Overwritten after construction, since this constructor picks a valid kind itself.
    force.type = static_cast<ForceType>(7);
    try {
        ForceExtensions::AddForce(*body, force);
        // Reached only if AddForce returns normally; an exception of another type is not caught
        // here and fails the test as well.
        FAIL() << "no exception";
    } catch (const engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Invalid force type in crate");
    }
}

} // namespace
