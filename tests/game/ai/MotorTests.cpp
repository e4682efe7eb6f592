// The two character motors: the rigidbody motor's accumulated moves and ground ray, the character
// controller motor's forwarding.

#include "AITestSupport.h"

#include "engine/physics/Rigidbody.h"
#include "game/ai/PhysicsCharacterController.h"

namespace {

using namespace aitest;
using Vexmoor::EngineCharacterController;
using Vexmoor::PhysicsCharacterController;

class MotorTest : public AITest
{
protected:
    // A rigidbody motor with a capsule of height 2 and radius 0.4 centred 1 above its feet.
    PhysicsCharacterController* Body(const Vector3& position)
    {
        engine::GameObject* object = engine::GameObject::Create("Body");
        object->transform()->SetPosition(position);
        auto* capsule = object->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        auto* body = object->AddComponent<engine::Rigidbody>();
        // Without gravity the body moves only by what the motor applies, so the tests can expect
        // an unchanged height of 5.
        body->SetUseGravity(false);
        return object->AddComponent<PhysicsCharacterController>();
    }
};

TEST_F(MotorTest, MovesAddUpUntilThePhysicsStepThatAppliesThemAll)
{
    PhysicsCharacterController* motor = Body({0, 5, 0});
    h.Step();
    motor->Move({1, 0, 0});
    motor->Move({0, 0, 2});
    ExpectNear(motor->PendingMotion(), {1, 0, 2});
    // A frame shorter than the fixed step has no physics step: the move waits.
    h.Step(0.005f);
    ExpectNear(motor->transform()->position(), {0, 5, 0});
    motor->Move({0, 0, 1});
    // This frame brings the clock past a fixed step, and one physics step applies the waiting (1,
    // 0, 2) together with the new (0, 0, 1). From (0, 5, 0) that leads to (1, 5, 3).
    h.Step(0.02f);
    ExpectNear(motor->transform()->position(), {1, 5, 3}, 1e-3f);
    ExpectNear(motor->PendingMotion(), {0, 0, 0});
    // The velocity is the whole applied motion over one fixed step, not over the frames in which
    // the moves were requested.
    ExpectNear(motor->Velocity(), Vector3(1, 0, 3) / engine::Time::fixedDeltaTime(), 1e-2f);
}

TEST_F(MotorTest, ADisabledMotorKeepsItsMotionUntilEnablingClearsIt)
{
    PhysicsCharacterController* motor = Body({0, 5, 0});
    h.Step();
    motor->Move({2, 0, 0});
    motor->SetEnabled(false);
    h.Steps(3);
    ExpectNear(motor->transform()->position(), {0, 5, 0});
    ExpectNear(motor->PendingMotion(), {2, 0, 0});
    // Disabling the motor switches its capsule off as well.
    EXPECT_FALSE(motor->Collider()->enabled());
    motor->SetEnabled(true);
    ExpectNear(motor->PendingMotion(), {0, 0, 0});
    // A further step confirms that the dropped motion of 2 m is not applied late.
    h.Step();
    ExpectNear(motor->transform()->position(), {0, 5, 0});
}

// The capsule's centre is 1 m above the feet and the ray is 2 / 2 + 0.3 = 1.3 m long, so it ends
// 0.3 m below the feet. Feet at 0.29 still reach the floor and feet at 0.31 do not.
TEST_F(MotorTest, TheGroundRayReachesHalfTheHeightAndThreeTenthsBelowTheCentre)
{
    MakeFloor(0.0f);
    const struct
    {
        float feet;
        bool grounded;
    } cases[] = {{0.25f, true}, {0.29f, true}, {0.31f, false}, {0.5f, false}};
    for (const auto& c : cases) {
        PhysicsCharacterController* motor = Body({0, c.feet, 0});
        h.Step();
        EXPECT_EQ(motor->IsGrounded(), c.grounded) << "feet " << c.feet << " above the floor";
        // The body is removed before the next case, so two capsules do not stand in the same
        // place.
        engine::DestroyImmediate(motor->gameObject());
    }
}

TEST_F(MotorTest, TheControllerMotorForwardsToTheCharacterController)
{
    MakeFloor(0.0f);
    TestCharacter* character = MakeCharacter({2, 0, 3});
    auto* motor = dynamic_cast<EngineCharacterController*>(character->Controller());
    ASSERT_NE(motor, nullptr);
    engine::CharacterController* controller = motor->controller();
    EXPECT_FLOAT_EQ(motor->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(motor->Height(), 2.0f);
    ExpectNear(motor->LocalCenter(), {0, 1, 0});
    ExpectNear(motor->Center(), {2, 1, 3});
    // The character controller is itself the collider, so there is no separate capsule to compare
    // with.
    EXPECT_EQ(motor->Collider(), controller);

    motor->SetEnabled(false);
    EXPECT_FALSE(controller->enabled());
    motor->SetEnabled(true);
    EXPECT_TRUE(controller->enabled());

    motor->Rotate(Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(character->transform()->rotation() == Quaternion::Euler(0, 45, 0));
    motor->Move({0, -0.1f, 1});
    // The move takes effect at once, without a step, and in world axes: z goes from 3 to 4. Turned
    // by the 45 degree rotation it would reach only about 3.71.
    EXPECT_NEAR(character->transform()->position().z, 4.0f, 0.01f);
    EXPECT_TRUE(motor->IsGrounded());
}

} // namespace
