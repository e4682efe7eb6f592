/*
 * Holds a rigidbody's settings and passes them, with velocities, forces and moves, to the Bullet
 * body behind m_record. The component's fields are the master copy of the settings: a setter
 * stores the value, then SettingsChanged has the world apply the whole set. While m_record is null
 * the component is out of the physics world: settings and velocities are just stored, moves go
 * straight to the transform, and forces and torques are dropped. OnActivate has the record made,
 * OnDeactivate or OnDestroyed has it removed.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
void CheckMass(float mass)
{
    // The negated comparison also catches NaN, for which mass > 0 is false; infinity passes it and
    // is left to isfinite.
    if (!(mass > 0.0f) || !std::isfinite(mass))
        throw ArgumentOutOfRangeException("Rigidbody mass must be a positive number, got " +
                                          std::to_string(mass));
}

// An inverse inertia tensor this close to singular has no inverse worth taking.
constexpr float MIN_INERTIA_DETERMINANT = 1e-20f;

// The world inertia tensor of a dynamic body (the inverse of Bullet's inverse tensor).
btMatrix3x3 WorldInertia(const btRigidBody& body)
{
    const btMatrix3x3& inverse = body.getInvInertiaTensorWorld();
    // A singular inverse cannot be inverted; with the identity in its place, AddTorque passes the
    // torque on unchanged.
    if (std::fabs(inverse.determinant()) < MIN_INERTIA_DETERMINANT) return btMatrix3x3::getIdentity();
    return inverse.inverse();
}
} // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float mass)
{
    CheckMass(mass);
    m_mass = mass;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag)
{
    // A negative drag becomes 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    m_drag = std::max(0.0f, drag);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_angularDrag = std::max(0.0f, drag);
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use)
{
    m_useGravity = use;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    // A real change takes the body out of the Bullet world and puts it back, so an equal value
    // stops here.
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    SettingsChanged();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (m_detectCollisions == detect) return;
    m_detectCollisions = detect;
    SettingsChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode)
{
    m_collisionDetectionMode = mode;
    SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints)
{
    m_constraints = constraints;
    SettingsChanged();
}

void Rigidbody::SettingsChanged()
{
    if (m_record != nullptr) m_record->world->ApplyBodySettings(*m_record);
}

Vector3 Rigidbody::velocity() const
{
    return m_record != nullptr ? detail::FromBt(m_record->body->getLinearVelocity()) : m_velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity)
{
    // The field is what a body starts with when it enters the world. A live dynamic body also
    // needs the value now, and must be awake to act on it.
    m_velocity = velocity;
    if (m_record == nullptr || m_record->kinematic) return;
    m_record->body->setLinearVelocity(detail::ToBt(velocity));
    m_record->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const
{
    return m_record != nullptr ? detail::FromBt(m_record->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity)
{
    m_angularVelocity = velocity;
    if (m_record == nullptr || m_record->kinematic) return;
    m_record->body->setAngularVelocity(detail::ToBt(velocity));
    m_record->body->activate(true);
}

Vector3 Rigidbody::centerOfMass() const
{
    if (m_centerOfMass) return *m_centerOfMass;
    if (m_record == nullptr) return Vector3::zero();
    // The record's centre already includes the world scale, so it is divided out again: 2 at scale
    // 4 gives 0.5. An axis scaled to nothing gives 0 instead of a division by zero.
    Vector3 scale = transform()->lossyScale();
    Vector3 com = detail::FromBt(m_record->centerOfMass);
    auto divide = [](float value, float by) { return std::fabs(by) > 1e-12f ? value / by : 0.0f; };
    return Vector3(divide(com.x, scale.x), divide(com.y, scale.y), divide(com.z, scale.z));
}

void Rigidbody::SetCenterOfMass(const Vector3& center)
{
    m_centerOfMass = center;
    if (m_record != nullptr) m_record->world->RebuildBody(*m_record);
}

void Rigidbody::ResetCenterOfMass()
{
    m_centerOfMass.reset();
    if (m_record != nullptr) m_record->world->RebuildBody(*m_record);
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    // A dormant body's Bullet pose does not keep up with its transform, so the transform answers.
    if (m_record == nullptr || m_record->dormant) return transform()->TransformPoint(centerOfMass());
    return detail::FromBt(m_record->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::position() const
{
    if (m_record == nullptr || m_record->dormant) return transform()->position();
    // The Bullet body's origin is its centre of mass, so the object's origin lies at minus that
    // offset in the body's frame: centre (0, 1, 0) and an unrotated body at (5, 3, 0) give (5, 2,
    // 0).
    return detail::FromBt(m_record->body->getWorldTransform()(-m_record->centerOfMass));
}

void Rigidbody::SetPosition(const Vector3& position)
{
    transform()->SetPosition(position);
}

Quaternion Rigidbody::rotation() const
{
    if (m_record == nullptr || m_record->dormant) return transform()->rotation();
    return detail::FromBt(m_record->body->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(const Quaternion& rotation)
{
    transform()->SetRotation(rotation);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (m_record == nullptr || m_record->kinematic) return;
    btRigidBody& body = *m_record->body;
    body.activate(true);
    btVector3 f = detail::ToBt(force);
    // Forces gather until the step integrates them; impulses alter the velocity at once. The two
    // modes that ignore mass multiply by what Bullet divides by: VelocityChange 3 on mass 2 is an
    // impulse of 6, which adds 3.
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        body.applyCentralForce(f * m_mass);
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body.applyCentralImpulse(f * m_mass);
        break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode)
{
    if (m_record == nullptr || m_record->kinematic) return;
    btRigidBody& body = *m_record->body;
    body.activate(true);
    btVector3 f = detail::ToBt(force);
    // Bullet takes the point relative to the centre of mass.
    btVector3 relative = detail::ToBt(position) - body.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        body.applyForce(f, relative);
        break;
    case ForceMode::Acceleration:
        body.applyForce(f * m_mass, relative);
        break;
    case ForceMode::Impulse:
        body.applyImpulse(f, relative);
        break;
    case ForceMode::VelocityChange:
        body.applyImpulse(f * m_mass, relative);
        break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (m_record == nullptr || m_record->kinematic) return;
    btRigidBody& body = *m_record->body;
    body.activate(true);
    btVector3 t = detail::ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Torque is inertia times angular acceleration: the body's inverse inertia cancels the
        // tensor and leaves t as the acceleration.
        body.applyTorque(WorldInertia(body) * t);
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body.applyTorqueImpulse(WorldInertia(body) * t);
        break;
    }
}

void Rigidbody::MovePosition(const Vector3& position)
{
    if (m_record == nullptr) {
        transform()->SetPosition(position);
        return;
    }
    // Just a target for the next step. A second call before it replaces the target, and NoteMove
    // lists the body once.
    m_record->movePosition = detail::ToBt(position);
    m_record->world->NoteMove(*m_record);
}

void Rigidbody::MoveRotation(const Quaternion& rotation)
{
    if (m_record == nullptr) {
        transform()->SetRotation(rotation);
        return;
    }
    m_record->moveRotation = detail::ToBt(rotation.normalized());
    m_record->world->NoteMove(*m_record);
}

void Rigidbody::Sleep()
{
    if (m_record == nullptr || m_record->kinematic) return;
    btRigidBody& body = *m_record->body;
    // The velocities are cleared first, or the body would carry on with them when woken.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (m_record != nullptr && !m_record->kinematic) m_record->body->activate(true);
}

bool Rigidbody::IsSleeping() const
{
    return m_record != nullptr && !m_record->kinematic &&
           m_record->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::VisitFields(FieldVisitor& visitor)
{
    Component::VisitFields(visitor);
    Field(visitor, "mass", m_mass);
    // Loading writes the field past SetMass, so the same check runs here and throws before the
    // later fields are read.
    if (visitor.IsLoading()) CheckMass(m_mass);
    Field(visitor, "drag", m_drag);
    Field(visitor, "angularDrag", m_angularDrag);
    Field(visitor, "useGravity", m_useGravity);
    Field(visitor, "isKinematic", m_isKinematic);
    Field(visitor, "collisionDetectionMode", m_collisionDetectionMode);
    Field(visitor, "constraints", m_constraints);
}

void Rigidbody::OnActivate()
{
    Component::OnActivate();
    // Without a current runtime no record is made, and the component acts as one out of the world.
    if (m_record == nullptr && Runtime::TryCurrent() != nullptr)
        PhysicsWorld::Current().m_impl->AddBody(*this);
}

void Rigidbody::OnDeactivate()
{
    // RemoveBody saves the velocities on the component, so a later AddBody starts from them.
    if (m_record != nullptr) m_record->world->RemoveBody(*m_record);
    Component::OnDeactivate();
}

void Rigidbody::OnDestroyed()
{
    if (m_record != nullptr) m_record->world->RemoveBody(*m_record);
    Component::OnDestroyed();
}

} // namespace engine
