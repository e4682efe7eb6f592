/*
 * Presents the fields of an ammunition kind to a visitor, each as a name and a reference to the
 * member, so one list serves whatever visitor is passed in. A member left out of the list stays
 * invisible to visitors and keeps its default or assigned value.
 */
#include "game/weapons/BulletSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

void BulletSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // The names are plain strings, independent of the member identifiers: renaming a member does
    // not change them, and changing a string breaks any data matched by the old name.
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "attachment", attachment);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "dispersion", dispersion);
    engine::Field(visitor, "penetration", penetration);
    engine::Field(visitor, "pelletsCount", pelletsCount);
    engine::Field(visitor, "maxAmmo", maxAmmo);
    engine::Field(visitor, "criticalHitDamageMultiplier", criticalHitDamageMultiplier);
    engine::Field(visitor, "force", force);
    engine::Field(visitor, "forceRotationOffset", forceRotationOffset);
    engine::Field(visitor, "criticalHitForceMultiplier", criticalHitForceMultiplier);
    engine::Field(visitor, "maxDistanceForce", maxDistanceForce);
    engine::Field(visitor, "bulletPrefab", bulletPrefab);
    engine::Field(visitor, "throwForce", throwForce);
    engine::Field(visitor, "throwTime", throwTime);
    engine::Field(visitor, "icon", icon);
    engine::Field(visitor, "bulletsCountForBuy", bulletsCountForBuy);
    engine::Field(visitor, "hudBulletIcon", hudBulletIcon);
    engine::Field(visitor, "shellParticle", shellParticle);
    engine::Field(visitor, "missingShotParticle", missingShotParticle);
    engine::Field(visitor, "shotParticle", shotParticle);
    engine::Field(visitor, "bulletParticle", bulletParticle);
    engine::Field(visitor, "muzzleLight", muzzleLight);
}

} // namespace Vexmoor::Weapons
