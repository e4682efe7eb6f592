#pragma once

#include <cstdint>
#include <span>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class GameObject;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction
{
    UseGlobal = 0, // as Physics::queriesHitTriggers() says
    Ignore = 1,
    Collide = 2,
};

// How AddForce and AddTorque treat their vector.
enum class ForceMode
{
    Force = 0,          // continuous, in newtons, over the next step; scaled by the mass
    Impulse = 1,        // instantaneous, scaled by the mass
    VelocityChange = 2, // instantaneous, ignores the mass
    Acceleration = 4,   // continuous over the next step, ignores the mass
};

enum class CollisionDetectionMode
{
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

// Freezes of a rigidbody's motion along world axes (bit flags).
enum class RigidbodyConstraints : std::uint32_t
{
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints value, RigidbodyConstraints flag)
{
    return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

// Where a character controller's last move touched something (bit flags).
enum class CollisionFlags : std::uint32_t
{
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b)
{
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b)
{
    a = a | b;
    return a;
}
constexpr bool HasFlag(CollisionFlags value, CollisionFlags flag)
{
    return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) != 0;
}

// How two touching surfaces interact; the values of a pair are averaged.
struct PhysicMaterial
{
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f; // 0 no bounce, 1 no energy lost

    void VisitFields(FieldVisitor& visitor)
    {
        Field(visitor, "dynamicFriction", dynamicFriction);
        Field(visitor, "staticFriction", staticFriction);
        Field(visitor, "bounciness", bounciness);
    }
};

// One hit of a ray or a swept shape. Pointers are valid for the duration of the caller's use of the
// result only (Ref them to keep them). A hit that found nothing has a null collider.
struct RaycastHit
{
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached rigidbody, if any
    Transform* transform = nullptr; // the rigidbody's transform when there is one, else the collider's
};

// One point of a contact between two colliders, seen from the receiving side.
struct ContactPoint
{
    Vector3 point;
    Vector3 normal; // points away from the other collider, towards this one
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two colliders, as delivered to the scripts of one side: the fields describe the
// other side. Valid only during the callback.
struct Collision
{
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr; // the other rigidbody's object when there is one, else the collider's
    Transform* transform = nullptr;
    Vector3 relativeVelocity; // the other side's velocity minus this side's, before the step
    Vector3 impulse;          // total impulse the step applied to this side along the normals
    Vector3 normal;           // the first contact's normal (zero when there are no contacts)
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

// What a character controller's move touched, delivered during Move to the scripts of the controller.
struct ControllerColliderHit
{
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0.0f;
};

template <> struct EnumNames<QueryTriggerInteraction>
{
    static constexpr EnumEntry entries[] = {{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}};
};

template <> struct EnumNames<ForceMode>
{
    static constexpr EnumEntry entries[] = {
        {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 4}};
};

template <> struct EnumNames<CollisionDetectionMode>
{
    static constexpr EnumEntry entries[] = {
        {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}};
};

template <> struct EnumNames<RigidbodyConstraints>
{
    static constexpr EnumEntry entries[] = {
        {"None", 0},
        {"FreezePositionX", 2},
        {"FreezePositionY", 4},
        {"FreezePositionZ", 8},
        {"FreezeRotationX", 16},
        {"FreezeRotationY", 32},
        {"FreezeRotationZ", 64},
    };
    static constexpr bool flags = true;
};

template <> struct EnumNames<CollisionFlags>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Sides", 1}, {"Above", 2}, {"Below", 4}};
    static constexpr bool flags = true;
};

} // namespace engine
