#pragma once

#include <string_view>

namespace engine {
class CapsuleCollider;
class Rigidbody;
struct Collision;
} // namespace engine

namespace Vexmoor {

// The long axis of a capsule collider.
enum class CapsuleColliderDirection : int
{
    X = 0,
    Y = 1,
    Z = 2,
};

class ColliderExtensions
{
public:
    ColliderExtensions() = delete;

    static CapsuleColliderDirection GetDirection(const engine::CapsuleCollider& capsule);
    static void SetDirection(engine::CapsuleCollider& capsule, CapsuleColliderDirection direction);
};

class CollisionExtensions
{
public:
    CollisionExtensions() = delete;

    // The tag test on the object of a physics contact; false when the contact has no object.
    static bool CompareTag(const engine::Collision& contact, std::string_view tag);
};

class RigidbodyExtensions
{
public:
    RigidbodyExtensions() = delete;

    // The squared speed of the body is below 0.5.
    static bool IsStationary(const engine::Rigidbody& body);
};

} // namespace Vexmoor
