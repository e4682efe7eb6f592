/*
 * Drives a queue of physics commands and a per-body force buffer through a simulated engine, and
 * checks what reaches a rigidbody and when. Calls such as AddForce only store work; h.Step() runs
 * a physics step that applies it and empties the store. The tests therefore queue first, step
 * second and read velocities and counts last.
 */
#include <gtest/gtest.h>

#include "engine/content/TypeRegistry.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/PhysicsHelperTypes.h"
#include "game/core/PhysicsManager.h"
#include "game/core/RigidbodyController.h"

namespace {

using engine::ForceMode;
using engine::Vector3;
using Vexmoor::Force;
using Vexmoor::PhysicsManager;
using Vexmoor::RigidbodyController;

// Compares axis by axis, so a failure shows which component is off; the tolerance absorbs rounding
// in the physics step.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsHelperTest : public ::testing::Test
{
protected:
    void SetUp() override { Vexmoor::RegisterPhysicsHelperTypes(engine::TypeRegistry::Global()); }

    // Gravity and angular drag are off so that the commands under test are the sole cause of
    // motion. With gravity on, a step would add a downward speed and exact comparisons such as {0,
    // 0, 2} would fail.
    engine::Rigidbody* Body(const std::string& name, const Vector3& position = {})
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::SphereCollider>();
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        return body;
    }

    PhysicsManager* Manager()
    {
        return engine::GameObject::Create("physics")->AddComponent<PhysicsManager>();
    }

    engine::testing::Harness h;
};

TEST_F(PhysicsHelperTest, ManagerRunsItsQueueInOrderAtTheNextPhysicsStep)
{
    PhysicsManager* manager = Manager();
    ASSERT_EQ(PhysicsManager::Instance(), manager);
    engine::Rigidbody* a = Body("a");
    engine::Rigidbody* b = Body("b", {5, 0, 0});

    manager->AddAngularVelocity(*a, {0, 5, 0});
    manager->AddForce(*a, {0, 0, 2}, ForceMode::VelocityChange);
    manager->AddAngularVelocity(*a, {0, 1, 0}); // replaces the first
    // The push acts one unit along x from the centre, so besides moving the body it turns it:
    // (1,0,0) x (0,0,1) = (0,-1,0), hence the negative y spin expected below.
    manager->AddForceAtPosition(*b, {0, 0, 1}, b->position() + Vector3(1, 0, 0), ForceMode::Impulse);
    // Both spin commands are counted: the later one wins when the queue runs, not by merging while
    // queued. Adding them up would give 6 instead of 1.
    EXPECT_EQ(manager->queuedCount(), 4);
    ExpectNear(a->velocity(), {});

    h.Step();
    EXPECT_EQ(manager->queuedCount(), 0);
    ExpectNear(a->velocity(), {0, 0, 2});
    ExpectNear(a->angularVelocity(), {0, 1, 0});
    EXPECT_NEAR(b->velocity().z, 1.0f, 1e-2f);
    EXPECT_LT(b->angularVelocity().y, -1.0f);

    // Nothing is applied twice.
    h.Step();
    // A replayed queue would give a z speed of 4 here.
    ExpectNear(a->velocity(), {0, 0, 2});
}

TEST_F(PhysicsHelperTest, ManagerDropsCommandsOfDestroyedBodies)
{
    PhysicsManager* manager = Manager();
    engine::Rigidbody* gone = Body("gone");
    engine::Rigidbody* kept = Body("kept", {5, 0, 0});
    manager->AddForce(*gone, {0, 0, 1}, ForceMode::VelocityChange);
    manager->AddAngularVelocity(*gone, {0, 1, 0});
    manager->AddForce(*kept, {0, 0, 1}, ForceMode::VelocityChange);
    // The body dies while two of the three queued commands still refer to it, so the manager has
    // to notice this during the step and carry on to the command for the other body.
    engine::DestroyImmediate(gone->gameObject());

    h.Step();
    EXPECT_EQ(manager->queuedCount(), 0);
    ExpectNear(kept->velocity(), {0, 0, 1});
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);
}

TEST_F(PhysicsHelperTest, ControllerAppliesAtMostItsCapacityAsContinuousForces)
{
    engine::Rigidbody* body = Body("bone");
    auto* controller = body->gameObject()->AddComponent<RigidbodyController>();
    EXPECT_EQ(controller->rigidbody(), body);
    h.Step(); // start: the buffer is made

    // Kind, mode, position and clear flag play no part: each is the plain vector as a force.
    float stored = 0.0f;
    // One force more than the buffer holds: 1 + 2 + ... + 16 = 136 is kept and the 17th is
    // dropped. Had it been taken, the sum would be 153.
    for (int i = 1; i <= 17; ++i) {
        controller->AddForce(Force(Vexmoor::ForceType::Position, static_cast<float>(i), {0, 0, 1}, {3, 0, 0},
                                   ForceMode::VelocityChange, true));
        if (i <= 16) stored += static_cast<float>(i);
    }
    EXPECT_EQ(controller->storedCount(), 16);
    // This y speed must survive the step, which shows that the stored forces add to the motion and
    // that their clear flag does not wipe it.
    body->SetVelocity({0, 1, 0});

    h.Step();
    EXPECT_EQ(controller->storedCount(), 0);
    // Has to equal the length of the harness's physics step: a force of 136 over 0.02 s adds 2.72
    // / mass to the z speed.
    const float dt = 0.02f;
    ExpectNear(body->velocity(), {0, 1, stored * dt / body->mass()});
    // The forces named the point {3, 0, 0}; using it would have made the body spin.
    ExpectNear(body->angularVelocity(), {});
}

TEST_F(PhysicsHelperTest, ControllerForgetsItsForcesWhenReactivatedAndDropsThemBeforeStart)
{
    engine::Rigidbody* body = Body("bone");
    auto* controller = body->gameObject()->AddComponent<RigidbodyController>();
    controller->AddForce(Force(10.0f, {0, 0, 1}, ForceMode::Force, false)); // before start: no buffer yet
    EXPECT_EQ(controller->storedCount(), 0);
    h.Step();

    controller->AddForce(Force(10.0f, {0, 0, 1}, ForceMode::Force, false));
    controller->AddForce(Force(10.0f, {0, 0, 1}, ForceMode::Force, false));
    body->gameObject()->SetActive(false);
    body->gameObject()->SetActive(true);
    EXPECT_EQ(controller->storedCount(), 0);
    h.Step();
    ExpectNear(body->velocity(), {});
}

TEST_F(PhysicsHelperTest, ControllerWithoutARigidbodyReportsIt)
{
    engine::GameObject* object = engine::GameObject::Create("loose");
    auto* controller = object->AddComponent<RigidbodyController>();
    h.Step();
    controller->AddForce(Force(1.0f, {0, 0, 1}, ForceMode::Force, false));
    h.Step();
    EXPECT_EQ(controller->storedCount(), 0);
    const auto errors = h.log().messages(engine::LogType::Error);
    // Exactly one error is expected over two steps and an AddForce, so the message must not repeat
    // per step or per call.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"loose\" has no rigidbody"), std::string::npos);
}

} // namespace
