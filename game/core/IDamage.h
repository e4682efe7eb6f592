#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "game/core/Force.h"

namespace Vexmoor {

class IMortal;
class Script;

enum class DamageType : int
{
    Explosion = 0,
    Raycast = 1,
    Hit = 2,
    Particle = 3,
    Buff = 4,
};

// A blow as the receiver sees it. The dealer builds one per hit and hands it over by reference for
// the duration of the call; the receiver passes itself to the two questions whose answers may depend
// on the target.
class IDamage
{
public:
    virtual ~IDamage() = default;

    virtual DamageType GetDamageType() const = 0;
    // The health to take from this target.
    virtual float GetDamage(const IMortal& target) const = 0;
    // The world point of the hit.
    virtual engine::Vector3 GetPositon() const = 0;
    // The direction in which the blow travels.
    virtual engine::Vector3 GetDirection() const = 0;
    // The physical push on this target.
    virtual Force GetForce(const IMortal& target) const = 0;
    // Who dealt the blow; null when nobody (or when the dealer is gone).
    virtual Script* GetAggressor() const = 0;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::DamageType>
{
    static constexpr EnumEntry entries[] = {
        {"Explosion", 0}, {"Raycast", 1}, {"Hit", 2}, {"Particle", 3}, {"Buff", 4}};
};
