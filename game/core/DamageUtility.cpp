/*
 * Derives a hit direction from two positions by flattening their offset to the ground plane and
 * then tilting it; the object overload checks that both objects are alive and passes their
 * positions on.
 */
#include "game/core/DamageUtility.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/core/Script.h"

namespace Vexmoor {

engine::Vector3 DamageUtility::CalculateDamageDirection(const engine::Collider* collider,
                                                        const Script* aggressor, float rotationOffset)
{
    if (!engine::IsAlive(collider) || !engine::IsAlive(aggressor)) return engine::Vector3::zero();
    return CalculateDamageDirection(collider->transform()->position(), aggressor->transform()->position(),
                                    rotationOffset);
}

engine::Vector3 DamageUtility::CalculateDamageDirection(const engine::Vector3& a, const engine::Vector3& b,
                                                        float rotationOffset)
{
    const engine::Vector3 d(a.x - b.x, 0.0f, a.z - b.z);
    // Stops the division below from running on a length of zero or nearly zero.
    if (d.magnitude() < 0.00001f) return engine::Vector3::zero();
    const engine::Vector3 n = d / d.magnitude();
    const float theta = rotationOffset * engine::Mathf::Deg2Rad;
    // As n is horizontal and at right angles to up, the tilt keeps unit length: n = (1, 0, 0) at
    // 30 degrees gives about (0.866, 0.5, 0).
    return (n * std::cos(theta) + engine::Vector3::up() * std::sin(theta)).normalized();
}

} // namespace Vexmoor
