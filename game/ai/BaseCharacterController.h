#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/Script.h"

namespace engine {
class Collider;
}

namespace Vexmoor {

// A character motor: moves and turns a non-player character's body and answers where the body is and
// whether it stands on ground. The character's controller moves the body only through it; the
// avoidance element reads the body's centre, radius and height from it. Enabling and disabling the
// motor switches the body's movement on and off.
class BaseCharacterController : public Script
{
public:
    ~BaseCharacterController() override;

    // Displaces the body by a world vector.
    virtual void Move(const engine::Vector3& motion) = 0;
    // Turns the body.
    virtual void Rotate(const engine::Quaternion& rotation) = 0;
    virtual bool IsGrounded() const = 0;
    virtual float Radius() const = 0;
    // Body centre in world space.
    virtual engine::Vector3 Center() const = 0;
    // Body centre in the body's local space.
    virtual engine::Vector3 LocalCenter() const = 0;
    virtual float Height() const = 0;
    virtual engine::Vector3 Velocity() const = 0;
    // The body's collider (null when it has none).
    virtual engine::Collider* Collider() const = 0;

    explicit operator engine::Collider*() const { return Collider(); }

protected:
    BaseCharacterController();
};

} // namespace Vexmoor
