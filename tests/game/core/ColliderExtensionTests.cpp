/*
 * Checks small helpers over the engine's physics types: the axis of a capsule, whether a body
 * counts as at rest, and the tag of the object in a contact. Each test declares its harness before
 * it creates a game object, and feeds the helper real engine components instead of fakes.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "game/core/ColliderExtensions.h"

namespace {

using Vexmoor::CapsuleColliderDirection;

TEST(ColliderExtensions, CapsuleAxisReadsAndWritesTheColliderDirection)
{
    engine::testing::Harness h;
    auto* capsule = engine::GameObject::Create("capsule")->AddComponent<engine::CapsuleCollider>();
    EXPECT_EQ(Vexmoor::ColliderExtensions::GetDirection(*capsule), CapsuleColliderDirection::Y);
    for (CapsuleColliderDirection axis :
         {CapsuleColliderDirection::X, CapsuleColliderDirection::Z, CapsuleColliderDirection::Y}) {
        Vexmoor::ColliderExtensions::SetDirection(*capsule, axis);
        // The engine stores the axis as a plain int, so the enum's values must match the engine's
        // numbering; reading back through GetDirection alone would miss a mismatch.
        EXPECT_EQ(capsule->direction(), static_cast<int>(axis));
        EXPECT_EQ(Vexmoor::ColliderExtensions::GetDirection(*capsule), axis);
    }
}

TEST(RigidbodyExtensions, StationaryBelowASquaredSpeedOfHalf)
{
    engine::testing::Harness h;
    engine::GameObject* object = engine::GameObject::Create("body");
    object->AddComponent<engine::SphereCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    const struct
    {
        // The limit applies to the squared speed: 0.7 squared is 0.49 and counts as stationary,
        // while 0.71 squared is 0.5041 and does not.
        float speed;
        bool stationary;
    } cases[] = {{0.0f, true}, {0.7f, true}, {0.71f, false}, {3.0f, false}};
    for (const auto& c : cases) {
        body->SetVelocity({0.0f, 0.0f, c.speed});
        EXPECT_EQ(Vexmoor::RigidbodyExtensions::IsStationary(*body), c.stationary) << c.speed;
    }
}

TEST(CollisionExtensions, CompareTagTestsTheObjectOfTheContact)
{
    engine::testing::Harness h;
    engine::GameObject* zombie = engine::GameObject::Create("zombie");
    zombie->SetTag("Zombie");
    engine::Collision contact;
    // A contact that holds no object must answer false instead of following a null pointer.
    EXPECT_FALSE(Vexmoor::CollisionExtensions::CompareTag(contact, "Zombie"));
    contact.gameObject = zombie;
    EXPECT_TRUE(Vexmoor::CollisionExtensions::CompareTag(contact, "Zombie"));
    EXPECT_FALSE(Vexmoor::CollisionExtensions::CompareTag(contact, "zombie"));
}

} // namespace
