#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}

namespace Vexmoor {

class Script;

class DamageUtility
{
public:
    DamageUtility() = delete;

    // The direction from the aggressor's position to the collider's; zero when either is missing.
    static engine::Vector3 CalculateDamageDirection(const engine::Collider* collider, const Script* aggressor,
                                                    float rotationOffset);
    // The horizontal unit direction from b towards a, tilted upwards by rotationOffset degrees
    // (downwards when negative); zero when a lies straight above or below b.
    static engine::Vector3 CalculateDamageDirection(const engine::Vector3& a, const engine::Vector3& b,
                                                    float rotationOffset);
};

} // namespace Vexmoor
