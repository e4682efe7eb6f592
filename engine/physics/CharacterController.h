#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A kinematic capsule moved by Move with collide-and-slide. The capsule stands upright in world space
// whatever the object's rotation, around `center` (local); it keeps `skinWidth` away from what it
// touches. It climbs steps up to `stepOffset` high and walks on slopes up to `slopeLimit` degrees; it
// never pushes rigidbodies (dynamic bodies do bump into it). Moves shorter than `minMoveDistance` do
// nothing. A controller that stands on the ground and walks (moves sideways, not up) keeps to it, with
// no fall in its motion: it follows the ground down steps of up to `stepOffset` and down slopes up to
// `slopeLimit` and stays grounded; where the ground drops away further (a ledge) it stays at its height
// and is not grounded. During Move, OnControllerHit reaches the scripts of the controller's object once per
// collider met; a script may destroy anything then (the controller, what it met): the remaining
// reports skip what died.
class CharacterController final : public Collider
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    // Moves by `motion` (world units) and answers where the capsule touched something.
    CollisionFlags Move(const Vector3& motion);

    // Whether the last move ended on something below the capsule (its flags have Below).
    bool isGrounded() const { return m_isGrounded; }
    // The displacement of the last move divided by the frame's delta time.
    const Vector3& velocity() const { return m_velocity; }
    CollisionFlags collisionFlags() const { return m_collisionFlags; }

    const Vector3& center() const { return m_center; }
    void SetCenter(const Vector3& center);
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    float height() const { return m_height; }
    void SetHeight(float height);
    float slopeLimit() const { return m_slopeLimit; }
    void SetSlopeLimit(float degrees);
    float stepOffset() const { return m_stepOffset; }
    void SetStepOffset(float offset);
    float skinWidth() const { return m_skinWidth; }
    void SetSkinWidth(float width);
    float minMoveDistance() const { return m_minMoveDistance; }
    void SetMinMoveDistance(float distance);

    Vector3 ClosestPoint(const Vector3& position) const override;
    void VisitFields(FieldVisitor& visitor) override;

    // World-space capsule: centres of the two end caps and the radius (with the transform's scale).
    void WorldSegment(Vector3& bottom, Vector3& top, float& radius) const;

private:
    Vector3 m_center;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_slopeLimit = 45.0f;
    float m_stepOffset = 0.3f;
    float m_skinWidth = 0.08f;
    float m_minMoveDistance = 0.001f;

    bool m_isGrounded = false;
    Vector3 m_velocity;
    CollisionFlags m_collisionFlags = CollisionFlags::None;
};

} // namespace engine
