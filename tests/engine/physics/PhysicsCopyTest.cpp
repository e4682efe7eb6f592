/*
 * Checks that the global type registry hands out each physics component's type descriptor by class
 * name, and that instantiating an object tree reproduces the settings made on it. The copy test
 * writes values through the setters, instantiates the tree, reads the values back from the copy,
 * and then casts a ray and steps the harness to show that the copy also lives in the physics
 * world. Both tests build on the fixture, whose set-up has registered the physics types before the
 * body runs.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, EveryComponentTypeIsRegisteredUnderItsClassName)
{
    RegisterPhysicsTypes(TypeRegistry::Global()); // a second time is harmless
    const TypeRegistry& registry = TypeRegistry::Global();
    const std::pair<const char*, const ComponentType*> expected[] = {
        {"BoxCollider", &ComponentTypeOf<BoxCollider>()},
        {"SphereCollider", &ComponentTypeOf<SphereCollider>()},
        {"CapsuleCollider", &ComponentTypeOf<CapsuleCollider>()},
        {"MeshCollider", &ComponentTypeOf<MeshCollider>()},
        {"CharacterController", &ComponentTypeOf<CharacterController>()},
        {"Rigidbody", &ComponentTypeOf<Rigidbody>()},
        {"FixedJoint", &ComponentTypeOf<FixedJoint>()},
        {"HingeJoint", &ComponentTypeOf<HingeJoint>()},
        {"CharacterJoint", &ComponentTypeOf<CharacterJoint>()},
    };
    // The comparison is by address, so the registry must return the very object ComponentTypeOf
    // gives, not an equal one.
    for (const auto& [name, type] : expected)
        EXPECT_EQ(registry.FindComponent(name), type) << name;
}

TEST_F(PhysicsTest, InstantiateCopiesTheAuthoredSettings)
{
    GameObject* original = Make("Zombie", Vector3(0, 0, 0));
    auto* box = original->AddComponent<BoxCollider>();
    box->SetCenter(Vector3(0, 1, 0));
    box->SetSize(Vector3(2, 3, 4));
    box->SetIsTrigger(true);
    box->SetMaterial(PhysicMaterial{0.2f, 0.3f, 0.5f});
    auto* hips = original->AddComponent<Rigidbody>();
    hips->SetMass(3.0f);
    hips->SetDrag(0.5f);
    hips->SetAngularDrag(0.1f);
    hips->SetUseGravity(false);
    hips->SetIsKinematic(true);
    hips->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    hips->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject* limb = Make("Limb", Vector3(0, -1, 0));
    limb->transform()->SetParent(original->transform());
    auto* capsule = limb->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);
    capsule->SetHeight(1.5f);
    capsule->SetRadius(0.2f);
    limb->AddComponent<Rigidbody>();
    auto* joint = limb->AddComponent<CharacterJoint>();
    // The joint sits on the child and points at a body on the parent, so both ends lie inside the
    // tree being copied.
    joint->SetConnectedBody(hips);
    joint->SetSwing1Limit(SoftJointLimit{30.0f, 0.1f, 0.0f});
    joint->SetBreakForce(500.0f);
    // The controller stands on an object outside the zombie's tree, so it is copied by an
    // Instantiate call of its own further down.
    auto* controller = Make("Walker", Vector3(10, 0, 0))->AddComponent<CharacterController>();
    controller->SetSlopeLimit(60.0f);
    controller->SetStepOffset(0.5f);

    GameObject* copy = Instantiate(*original, Vector3(0, 0, 5), Quaternion::identity());
    auto* copyBox = copy->GetComponent<BoxCollider>();
    EXPECT_EQ(copyBox->center(), Vector3(0, 1, 0));
    EXPECT_EQ(copyBox->size(), Vector3(2, 3, 4));
    EXPECT_TRUE(copyBox->isTrigger());
    EXPECT_EQ(copyBox->material().bounciness, 0.5f);
    auto* copyHips = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(copyHips->mass(), 3.0f);
    EXPECT_EQ(copyHips->drag(), 0.5f);
    EXPECT_EQ(copyHips->angularDrag(), 0.1f);
    EXPECT_FALSE(copyHips->useGravity());
    EXPECT_TRUE(copyHips->isKinematic());
    EXPECT_EQ(copyHips->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_EQ(copyHips->constraints(), RigidbodyConstraints::FreezeRotation);
    Transform* copyLimb = copy->transform()->Find("Limb");
    // An ASSERT rather than an EXPECT, because the next lines dereference the limb.
    ASSERT_NE(copyLimb, nullptr);
    auto* copyCapsule = copyLimb->GetComponent<CapsuleCollider>();
    EXPECT_EQ(copyCapsule->direction(), 2);
    EXPECT_EQ(copyCapsule->height(), 1.5f);
    auto* copyJoint = copyLimb->GetComponent<CharacterJoint>();
    EXPECT_EQ(copyJoint->connectedBody(), copyHips); // remapped into the copy
    EXPECT_EQ(copyJoint->swing1Limit().limit, 30.0f);
    EXPECT_EQ(copyJoint->breakForce(), 500.0f);
    auto* copyController = Instantiate(*controller->gameObject())->GetComponent<CharacterController>();
    EXPECT_EQ(copyController->slopeLimit(), 60.0f);
    EXPECT_EQ(copyController->stepOffset(), 0.5f);

    // The copy is in the physics world at its own place.
    RaycastHit hit;
    // The copied box is centred at z 5 and 4 deep, so it spans z 3 to 7, while the original spans
    // -2 to 2. Coming from z 10, the ray must meet the copy first.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 10), Vector3(0, 0, -1), hit));
    EXPECT_EQ(hit.collider, copyBox);
    EXPECT_EQ(hit.rigidbody, copyHips);
    harness.Step();
    // One joint belongs to the original limb and one to its copy.
    EXPECT_EQ(PhysicsWorld::Current().jointCount(), 2);
}

} // namespace
} // namespace physics_test
