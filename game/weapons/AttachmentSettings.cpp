/*
 * Presents the fields of an attachment record and its blocks to a visitor, each under a text key
 * equal to the member's name. AttachmentSettings passes each block as one field, and the block's
 * own VisitFields lists what is inside. A member added to a struct stays unknown to visitors until
 * it gets a line here.
 */
#include "game/weapons/AttachmentSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

void MagazineSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "magazineCapacity", magazineCapacity);
}

void SightSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "recoilFall", recoilFall);
    engine::Field(visitor, "scopeWeaponFov", scopeWeaponFov);
    engine::Field(visitor, "scopePlayerFov", scopePlayerFov);
    // The key repeats the member's spelling. It is a plain string, so renaming the member leaves
    // the key as it was, and changing the key changes what visitors see.
    engine::Field(visitor, "sensivility", sensivility);
    engine::Field(visitor, "scopeImage", scopeImage);
    engine::Field(visitor, "scopeBackground", scopeBackground);
    engine::Field(visitor, "scopeHudRadius", scopeHudRadius);
    // The three secondary values below are visited even when this flag is false.
    engine::Field(visitor, "enableSecondaryScope", enableSecondaryScope);
    engine::Field(visitor, "secondaryScopeWeaponFov", secondaryScopeWeaponFov);
    engine::Field(visitor, "secondaryScopePlayerFov", secondaryScopePlayerFov);
    engine::Field(visitor, "secondarySensivility", secondarySensivility);
}

void LaserSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "childPrefab", childPrefab);
    // Same key as in SightSettings but a separate value; only the enclosing block tells them
    // apart.
    engine::Field(visitor, "recoilFall", recoilFall);
    engine::Field(visitor, "laserOrigin", laserOrigin);
}

void MeleeSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "force", force);
}

void BarrelSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "soundScaler", soundScaler);
}

void ThrowerSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "bullets", bullets);
    engine::Field(visitor, "impulse", impulse);
    engine::Field(visitor, "maxPowerTime", maxPowerTime);
    engine::Field(visitor, "launchAngle", launchAngle);
}

void DoubleSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "animatorController", animatorController);
    engine::Field(visitor, "shotsPerSecond", shotsPerSecond);
    engine::Field(visitor, "shotWaitTime", shotWaitTime);
}

void AttachmentSettings::IconData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "mainIcon", mainIcon);
    engine::Field(visitor, "previewIcon", previewIcon);
}

void AttachmentSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    // The type does not select what is visited: a Laser record still passes its magazine block,
    // with capacity 0 unless set.
    engine::Field(visitor, "type", type);
    // Records may share a slot; CreateDefaults then gathers their renderers in one list.
    engine::Field(visitor, "slot", slot);
    // Matched in two ways: as a name ending by AttachmentUtility::Load, as a contained text by
    // LoadDefault.
    engine::Field(visitor, "objectName", objectName);
    // Order matters, since the parts take their material from the first skin only.
    engine::Field(visitor, "skins", skins);
    engine::Field(visitor, "enable", enable);
    engine::Field(visitor, "icon", icon);
    engine::Field(visitor, "magazineSettings", magazineSettings);
    engine::Field(visitor, "sightSettings", sightSettings);
    engine::Field(visitor, "laserSettings", laserSettings);
    engine::Field(visitor, "meleeSettings", meleeSettings);
    engine::Field(visitor, "barrelSettings", barrelSettings);
    engine::Field(visitor, "throwerSettings", throwerSettings);
    engine::Field(visitor, "doubleSettings", doubleSettings);
    engine::Field(visitor, "infoText", infoText);
    engine::Field(visitor, "propertyInfoText", propertyInfoText);
}

} // namespace Vexmoor::Weapons
