// Ragdoll bones: parked at creation, simulated with a rebuilt joint while enabled, parked again when
// disabled.

#include "EnemyTestSupport.h"

#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/CharacterJointController.h"

namespace {

using namespace enemytest;
using Vexmoor::CharacterJointController;

// A bone with a rigidbody and a box; its joint controller authored disabled, as the character's
// template has it (the character enables the bones to fall as a ragdoll).
class RagdollTest : public EnemyTest
{
protected:
    // Position is a world position even for a child, because the parent is set with the flag that
    // keeps it: a spine at y 1.4 under hips at y 1 ends up 0.4 above them. The bone is returned
    // inactive, and Controller activates it.
    engine::GameObject* Bone(const std::string& name, const Vector3& position, engine::Transform* parent)
    {
        engine::GameObject* bone = engine::GameObject::Create(name);
        // Inactive while it is assembled, so that a joint and the controller can still be added
        // before the bone wakes with its full set of components.
        bone->SetActive(false);
        bone->transform()->SetPosition(position);
        if (parent != nullptr) bone->transform()->SetParent(parent, true);
        auto* body = bone->AddComponent<engine::Rigidbody>();
        body->SetMass(4.0f);
        body->SetDrag(0.5f);
        bone->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        return bone;
    }

    // Finishes a bone made by Bone. A bone that needs a joint must have it, fully set up, before
    // this call: activation parks the bone and its joint component is gone afterwards.
    CharacterJointController* Controller(engine::GameObject& bone)
    {
        auto* controller = bone.AddComponent<CharacterJointController>();
        // Disabled before the activation, so that the bone wakes without passing through the
        // enabled, simulated state first.
        controller->SetEnabled(false);
        bone.SetActive(true);
        return controller;
    }

    // The parked state, the same after creation and after a disable: a kinematic body that detects
    // no collisions, a disabled collider and no joint component at all.
    void ExpectParked(const CharacterJointController& bone)
    {
        const engine::Rigidbody* body = bone.GetRigidbody();
        EXPECT_TRUE(body->isKinematic());
        EXPECT_FALSE(body->detectCollisions());
        EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
        EXPECT_FALSE(bone.GetCollider()->enabled());
        EXPECT_EQ(bone.gameObject()->GetComponent<engine::CharacterJoint>(), nullptr);
    }
};

// Follows one jointed bone through creation, enable, end of frame and disable. The joint settings
// differ from one another, so a value lost or swapped in the rebuild shows up in the comparisons.
TEST_F(RagdollTest, ABoneIsParkedAtCreationAndSimulatedWithAnIdenticalJointFromTheEndOfTheFrameItIsEnabledIn)
{
    engine::GameObject* hips = Bone("Hips", {0, 1, 0}, nullptr);
    engine::GameObject* spine = Bone("Spine", {0, 1.4f, 0}, hips->transform());
    auto* joint = spine->AddComponent<engine::CharacterJoint>();
    joint->SetConnectedBody(hips->GetComponent<engine::Rigidbody>());
    // The anchor is local to the spine: 0.2 below y 1.4 is y 1.2, halfway down to the hips at y 1.
    joint->SetAnchor({0, -0.2f, 0});
    joint->SetAxis({0, 0, 1});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetLowTwistLimit({-30, 0.1f, 0});
    joint->SetSwing1Limit({25, 0, 0});
    joint->SetBreakForce(900.0f);
    joint->SetEnableProjection(true);
    // The hips come first because the spine is their child and does not become active in the
    // hierarchy until they are.
    Controller(*hips);
    CharacterJointController* bone = Controller(*spine);
    ExpectParked(*bone);
    // The joint component is already gone here, so these answers must come from what the
    // controller kept of it.
    EXPECT_EQ(bone->ConnectedBody(), hips->transform());
    ExpectNear(bone->Axis(), {0, 0, 1});
    ExpectNear(bone->SwingAxis(), {1, 0, 0});

    // Body and collider switch at once, within the call; the joint alone waits for the end of the
    // frame.
    bone->SetEnabled(true);
    const engine::Rigidbody* body = bone->GetRigidbody();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->detectCollisions());
    EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
    EXPECT_TRUE(bone->GetCollider()->enabled());
    EXPECT_EQ(spine->GetComponent<engine::CharacterJoint>(), nullptr)
        << "the joint comes at the end of the frame";
    h.Step();
    // Looked up anew, since the authored joint no longer exists and this one is built from the
    // kept settings.
    const engine::CharacterJoint* rebuilt = spine->GetComponent<engine::CharacterJoint>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->connectedBody(), hips->GetComponent<engine::Rigidbody>());
    ExpectNear(rebuilt->anchor(), {0, -0.2f, 0});
    ExpectNear(rebuilt->axis(), {0, 0, 1});
    ExpectNear(rebuilt->swingAxis(), {1, 0, 0});
    EXPECT_FLOAT_EQ(rebuilt->lowTwistLimit().limit, -30.0f);
    EXPECT_FLOAT_EQ(rebuilt->lowTwistLimit().bounciness, 0.1f);
    EXPECT_FLOAT_EQ(rebuilt->swing1Limit().limit, 25.0f);
    EXPECT_FLOAT_EQ(rebuilt->breakForce(), 900.0f);
    EXPECT_TRUE(rebuilt->enableProjection());

    bone->SetEnabled(false);
    ExpectParked(*bone);
    // One more frame after the disable shows that no late rebuild brings the joint back.
    h.Step();
    EXPECT_EQ(spine->GetComponent<engine::CharacterJoint>(), nullptr);
}

// A bone authored without a joint has no connected body, so enabling it must free its body without
// building a joint.
TEST_F(RagdollTest, TheRootBoneIsSimulatedWithoutAJoint)
{
    engine::GameObject* hips = Bone("Hips", {0, 5, 0}, nullptr);
    CharacterJointController* root = Controller(*hips);
    EXPECT_EQ(root->ConnectedBody(), nullptr);
    root->SetEnabled(true);
    // Ten steps give both a deferred joint time to appear and gravity time to move the body; the
    // distance fallen is not checked, only that y drops below 5.
    h.Steps(10);
    EXPECT_EQ(hips->GetComponent<engine::CharacterJoint>(), nullptr);
    EXPECT_LT(hips->transform()->position().y, 5.0f) << "it falls";
}

// While the bone is parked, the controller's mass and drag can differ from the body's: writes stay
// with the controller and reach the body on enable.
TEST_F(RagdollTest, AParkedBoneTakesTheMassAndDragWrittenMeanwhileAtItsNextEnable)
{
    CharacterJointController* bone = Controller(*Bone("Hips", {0, 5, 0}, nullptr));
    // Both start from the values Bone gave the body.
    EXPECT_FLOAT_EQ(bone->Mass(), 4.0f);
    EXPECT_FLOAT_EQ(bone->Drag(), 0.5f);
    bone->SetMass(9.0f);
    bone->SetDrag(2.0f);
    // The body still has 4 although the controller was given 9; the enable below hands it over.
    EXPECT_FLOAT_EQ(bone->GetRigidbody()->mass(), 4.0f);
    bone->SetEnabled(true);
    EXPECT_FLOAT_EQ(bone->GetRigidbody()->mass(), 9.0f);
    EXPECT_FLOAT_EQ(bone->GetRigidbody()->drag(), 2.0f);
}

// The joint is built at the end of the frame, so a disable in the same frame must also cancel or
// undo that pending work. It takes the spine to show this, as the root gets no joint anyway.
TEST_F(RagdollTest, DisablingBeforeTheEndOfTheFrameLeavesNoJointBehind)
{
    engine::GameObject* hips = Bone("Hips", {0, 1, 0}, nullptr);
    engine::GameObject* spine = Bone("Spine", {0, 1.4f, 0}, hips->transform());
    spine->AddComponent<engine::CharacterJoint>()->SetConnectedBody(hips->GetComponent<engine::Rigidbody>());
    Controller(*hips);
    CharacterJointController* bone = Controller(*spine);
    bone->SetEnabled(true);
    // No step may come between the two calls, or the joint would already be built and the pending
    // case would go untested.
    bone->SetEnabled(false);
    h.Steps(2);
    ExpectParked(*bone);
}

} // namespace
