#pragma once

#include <limits>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace engine {

namespace detail {
struct JointRecord;
class JointRegistry;
} // namespace detail

// A limit of a character joint: an angle in degrees with a bounce.
struct SoftJointLimit
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;

    void VisitFields(FieldVisitor& visitor)
    {
        Field(visitor, "limit", limit);
        Field(visitor, "bounciness", bounciness);
        Field(visitor, "contactDistance", contactDistance);
    }
};

// The spring that makes a character joint's limits soft (0, 0: hard limits).
struct SoftJointLimitSpring
{
    float spring = 0.0f;
    float damper = 0.0f;

    void VisitFields(FieldVisitor& visitor)
    {
        Field(visitor, "spring", spring);
        Field(visitor, "damper", damper);
    }
};

// The angle range of a hinge joint, in degrees.
struct JointLimits
{
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;

    void VisitFields(FieldVisitor& visitor)
    {
        Field(visitor, "min", min);
        Field(visitor, "max", max);
        Field(visitor, "bounciness", bounciness);
    }
};

// Ties the rigidbody of its object to `connectedBody` (or to its place in the world when there is
// none). The anchor is in the object's local space. A joint whose constraint force or torque exceeds
// its break force or break torque breaks: OnJointBreak(breakForce) reaches the scripts of its object
// and the joint component is destroyed. Settings changed while the joint is live rebuild it at the next
// physics step.
class Joint : public Component
{
public:
    using RequiredComponents = Requires<Rigidbody>;
    static constexpr float INFINITE_BREAK = std::numeric_limits<float>::infinity();

    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return m_connectedBody.get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& anchor() const { return m_anchor; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& axis() const { return m_axis; }
    void SetAxis(const Vector3& axis);
    bool autoConfigureConnectedAnchor() const { return m_autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    // In the connected body's local space (world space without one). With the automatic setting it is
    // computed when the joint is built, so that the anchors meet where the bodies are then.
    const Vector3& connectedAnchor() const { return m_connectedAnchor; }
    void SetConnectedAnchor(const Vector3& anchor);
    float breakForce() const { return m_breakForce; }
    void SetBreakForce(float force);
    float breakTorque() const { return m_breakTorque; }
    void SetBreakTorque(float torque);
    // Whether the two connected bodies collide with each other.
    bool enableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);
    bool enablePreprocessing() const { return m_enablePreprocessing; }
    void SetEnablePreprocessing(bool enable);

    // Force and torque the joint applied in the last physics step (world space).
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    // Subclasses call this when a setting of theirs changed.
    void SettingsChanged();

private:
    friend class detail::JointRegistry;

    detail::JointRecord* m_record = nullptr;
    Ref<Rigidbody> m_connectedBody;
    Vector3 m_anchor;
    Vector3 m_axis = Vector3::right();
    bool m_autoConfigureConnectedAnchor = true;
    Vector3 m_connectedAnchor;
    float m_breakForce = INFINITE_BREAK;
    float m_breakTorque = INFINITE_BREAK;
    bool m_enableCollision = false;
    bool m_enablePreprocessing = true;
};

// Holds the two bodies in their relative pose.
class FixedJoint final : public Joint
{
};

// Lets the bodies turn about `axis` only, within `limits` when `useLimits` is on.
class HingeJoint final : public Joint
{
public:
    bool useLimits() const { return m_useLimits; }
    void SetUseLimits(bool use);
    const JointLimits& limits() const { return m_limits; }
    void SetLimits(const JointLimits& limits);

    void VisitFields(FieldVisitor& visitor) override;

private:
    bool m_useLimits = false;
    JointLimits m_limits;
};

// A ball joint with a twist range about `axis` and two swing ranges (about `swingAxis` and about the
// axis normal to both), as ragdolls use. The limits are hard and bounce by their bounciness; the
// limit springs, contact distances, projection and preprocessing are kept as settings only.
class CharacterJoint final : public Joint
{
public:
    const Vector3& swingAxis() const { return m_swingAxis; }
    void SetSwingAxis(const Vector3& axis);
    const SoftJointLimitSpring& twistLimitSpring() const { return m_twistLimitSpring; }
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    const SoftJointLimit& lowTwistLimit() const { return m_lowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& highTwistLimit() const { return m_highTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimitSpring& swingLimitSpring() const { return m_swingLimitSpring; }
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);
    const SoftJointLimit& swing1Limit() const { return m_swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& swing2Limit() const { return m_swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    bool enableProjection() const { return m_enableProjection; }
    void SetEnableProjection(bool enable);
    float projectionDistance() const { return m_projectionDistance; }
    void SetProjectionDistance(float distance);
    float projectionAngle() const { return m_projectionAngle; }
    void SetProjectionAngle(float degrees);

    void VisitFields(FieldVisitor& visitor) override;

private:
    Vector3 m_swingAxis = Vector3::up();
    SoftJointLimitSpring m_twistLimitSpring;
    SoftJointLimit m_lowTwistLimit{-20.0f, 0.0f, 0.0f};
    SoftJointLimit m_highTwistLimit{70.0f, 0.0f, 0.0f};
    SoftJointLimitSpring m_swingLimitSpring;
    SoftJointLimit m_swing1Limit{40.0f, 0.0f, 0.0f};
    SoftJointLimit m_swing2Limit{40.0f, 0.0f, 0.0f};
    bool m_enableProjection = false;
    float m_projectionDistance = 0.1f;
    float m_projectionAngle = 180.0f;
};

} // namespace engine
