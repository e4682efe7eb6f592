/*
 * Hands the fields of both settings blocks to a field visitor under their member names, with no
 * range checks.
 */
#include "game/weapons/ThrowableWeaponSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

void ThrowableWeaponSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "throwablePrefab", throwablePrefab);
    engine::Field(visitor, "throwImpulse", throwImpulse);
    // Zero or less gives Throwable::ThrowPower full charge at once.
    engine::Field(visitor, "maxPowerTime", maxPowerTime);
    // Degrees above the weapon's forward axis; a negative value throws downwards.
    engine::Field(visitor, "launchAngle", launchAngle);
    engine::Field(visitor, "throwObjectName", throwObjectName);
}

void TurretSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "disarmedTime", disarmedTime);
    engine::Field(visitor, "explosionDamage", explosionDamage);
    engine::Field(visitor, "explosionForce", explosionForce);
}

} // namespace Vexmoor::Weapons
