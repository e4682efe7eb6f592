#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace Vexmoor {

enum class ForceType : std::int32_t
{
    Default = 0,  // through the centre of mass
    Position = 1, // at a world position
};

// A physical push: the value the damage values return and the force helpers apply. Every
// constructor stores the direction normalised (shorter than 0.00001 becomes the zero vector).
struct Force
{
    ForceType type = ForceType::Default;
    engine::ForceMode mode = engine::ForceMode::Force;
    bool clear = false; // stop the body before pushing
    float amount = 0.0f;
    engine::Vector3 direction;
    engine::Vector3 position; // the point of application of a Position push; zero otherwise

    Force() = default;
    Force(float forceAmount, const engine::Vector3& forceDirection, engine::ForceMode forceMode,
          bool clearFirst)
        : Force(ForceType::Default, forceAmount, forceDirection, engine::Vector3::zero(), forceMode,
                clearFirst)
    {
    }
    Force(float forceAmount, const engine::Vector3& forceDirection, const engine::Vector3& forcePosition,
          engine::ForceMode forceMode, bool clearFirst)
        : Force(ForceType::Position, forceAmount, forceDirection, forcePosition, forceMode, clearFirst)
    {
    }
    Force(ForceType forceType, float forceAmount, const engine::Vector3& forceDirection,
          const engine::Vector3& forcePosition, engine::ForceMode forceMode, bool clearFirst)
        : type(forceType), mode(forceMode), clear(clearFirst), amount(forceAmount),
          direction(forceDirection.normalized()), position(forcePosition)
    {
    }

    // direction × amount.
    explicit operator engine::Vector3() const { return direction * amount; }

    friend Force operator*(Force force, float k)
    {
        force.amount *= k;
        return force;
    }
    friend Force operator/(Force force, float k)
    {
        force.amount /= k;
        return force;
    }
};

class ForceExtensions
{
public:
    ForceExtensions() = delete;

    // Applies the push: stops the body first when `clear` is set, then adds direction × amount
    // with the force's mode, at `position` for a Position push. Throws InvalidOperationException
    // "Invalid force type in " + the body's object name for any other kind.
    static void AddForce(engine::Rigidbody& rigidbody, const Force& force);
};

} // namespace Vexmoor
