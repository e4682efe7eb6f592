#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "game/core/IScript.h"

namespace Vexmoor {

// Which crowds an avoidance element belongs to (bit flags): two elements interact only when their
// masks share a bit.
enum class AvoidanceMask : std::int32_t
{
    None = 0,
    Character = 1,
};

// A body taking part in crowd avoidance: what the avoidance job reads of it each frame, and where it
// hands back the push.
class IAvoidanceElement : public virtual IScript
{
public:
    virtual engine::Vector3 GetVelocity() const = 0;
    // World centre of the body.
    virtual engine::Vector3 GetCenter() const = 0;
    virtual engine::Vector3 GetForward() const = 0;
    virtual float GetRadius() const = 0;
    virtual float GetHeight() const = 0;
    virtual std::int32_t GetMask() const = 0;
    // Whether it pushes others.
    virtual bool IsAvoidanceActive() const = 0;
    // The push computed for it.
    virtual void SetAvoidance(const engine::Vector3& push) = 0;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::AvoidanceMask>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Character", 1}};
    static constexpr bool flags = true;
};
