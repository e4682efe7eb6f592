#pragma once

#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyRecord;
class BodyRegistry;
class JointRegistry;
} // namespace detail

// Puts its object under the physics simulation. The colliders of the object and of its descendants
// (those without a nearer rigidbody) form its shape. A kinematic body is moved by its transform or by
// MovePosition/MoveRotation and pushes dynamic bodies; a dynamic body is moved by the simulation and
// its pose is written to its transform after every physics step.
class Rigidbody final : public Component
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    // Throws ArgumentOutOfRangeException for a mass that is not positive.
    void SetMass(float mass);
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    // Off: the body's colliders take part in no contact and no trigger (queries still see them).
    bool detectCollisions() const { return m_detectCollisions; }
    void SetDetectCollisions(bool detect);
    CollisionDetectionMode collisionDetectionMode() const { return m_collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // World-space velocities (angular in radians per second).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    // Centre of mass in the object's local space: computed from the colliders unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& center);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose. Setting it teleports the body and its transform at once.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Adds the force at a world point: it also turns the body about its centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Moves the body to the pose during the next physics step (a kinematic body sweeps there and
    // pushes what it meets).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class detail::BodyRegistry;
    friend class detail::JointRegistry;

    void SettingsChanged();

    detail::BodyRecord* m_record = nullptr;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_detectCollisions = true;
    CollisionDetectionMode m_collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    std::optional<Vector3> m_centerOfMass;

    // Kept while the body is not in the physics world.
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
};

} // namespace engine
