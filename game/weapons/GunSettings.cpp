/*
 * Passes the fields of the weapon settings blocks, each with its name, to an engine::FieldVisitor,
 * which decides what is done with them. Values are not checked or clamped here.
 */
#include "game/weapons/GunSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

void GunSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // The string is the key the visitor receives. It repeats the member's spelling, so correcting
    // only one of them would make the two differ.
    engine::Field(visitor, "doubleWeaponSepareteShotAngle", doubleWeaponSepareteShotAngle);
    engine::Field(visitor, "shotWaitTime", shotWaitTime);
    engine::Field(visitor, "recoil", recoil);
    engine::Field(visitor, "recoilRecoveryTime", recoilRecoveryTime);
    engine::Field(visitor, "shotRecoil", shotRecoil);
    engine::Field(visitor, "defaultMagazineCapacity", defaultMagazineCapacity);
    // From here on the fields start at non-zero defaults, such as 0.2 for criticalChance; those
    // above start at 0.
    engine::Field(visitor, "criticalChance", criticalChance);
    engine::Field(visitor, "criticalCooldown", criticalCooldown);
    engine::Field(visitor, "brutalChance", brutalChance);
    engine::Field(visitor, "brutalCooldown", brutalCooldown);
    engine::Field(visitor, "ragdollChance", ragdollChance);
}

void AutoGunSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "enableShotEventAnimation", enableShotEventAnimation);
    engine::Field(visitor, "shotsPerSecond", shotsPerSecond);
}

void MinigunSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "bulletCanvasPrefab", bulletCanvasPrefab);
    engine::Field(visitor, "maxRotateVelocity", maxRotateVelocity);
    engine::Field(visitor, "startRotateTime", startRotateTime);
    engine::Field(visitor, "endRotateTime", endRotateTime);
}

void PlasmaSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // Stays at 0.5 unless the visitor writes it.
    engine::Field(visitor, "reloadPerSecond", reloadPerSecond);
}

} // namespace Vexmoor::Weapons
