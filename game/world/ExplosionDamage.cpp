/*
 * Answers a receiver's questions about an explosion's blow: where it landed, from which direction,
 * and how it pushes. The collider and aggressor are held as references and checked at each call,
 * so the answers fall back to zero vectors when either is gone.
 */
#include "game/world/ExplosionDamage.h"

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/core/DamageUtility.h"
#include "game/core/IMortal.h"
#include "game/core/Script.h"

namespace Vexmoor {

ExplosionDamage::ExplosionDamage(float damageAmount, float forceAmount, float explosionRadius,
                                 const engine::Vector3& centre, engine::Collider* found, Script* source)
    : damage(damageAmount), force(forceAmount), radius(explosionRadius), position(centre), collider(found),
      aggressor(source)
{
}

const engine::Vector3& ExplosionDamage::FORCE_ROTATION()
{
    // The static is initialised on the first call only, so later explosions share one lift.
    // Turning up by angle a gives (0, cos a, sin a), and since a stays within 50 degrees the
    // upward part never drops below about 0.64.
    static const engine::Vector3 lift = [] {
        const float angle = static_cast<float>(engine::Random::Range(MIN_LIFT_ANGLE, MAX_LIFT_ANGLE));
        return (engine::Quaternion::AngleAxis(angle, engine::Vector3::right()) * engine::Vector3::up())
            .normalized();
    }();
    return lift;
}

engine::Vector3 ExplosionDamage::GetPositon() const
{
    const engine::Collider* found = collider.get();
    return found != nullptr ? found->transform()->position() : engine::Vector3::zero();
}

engine::Vector3 ExplosionDamage::GetDirection() const
{
    const Script* source = aggressor.get();
    if (source == nullptr) return engine::Vector3::zero();
    const engine::Transform& place = *source->transform();
    // A source that is itself the centre, such as a bomb blowing up where it stands, has no offset
    // to take a direction from, so its backward axis stands in.
    if (place.position() == position) return -place.forward();
    return DamageUtility::CalculateDamageDirection(place.position(), position, 0.0f);
}

Force ExplosionDamage::GetForce(const IMortal& target) const
{
    // Normalising removes the distance from the push: a target 3 or 30 units along X gives (1, 0,
    // 0) either way, and a lift of (0, 1, 0) makes the sum (1, 1, 0).
    const engine::Vector3 away = (target.transform()->position() - position).normalized();
    return Force(ForceType::Position, force, away + FORCE_ROTATION(), position, engine::ForceMode::Impulse,
                 false);
}

} // namespace Vexmoor
