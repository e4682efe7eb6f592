/*
 * Hands the ten store fields of a weapon definition to a visitor, each under a quoted name that
 * stays the same when the C++ member is renamed.
 */
#include "game/weapons/WeaponStoreSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

void WeaponStoreSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // A member added to the struct stays unseen by visitors until it gets a call here.
    engine::Field(visitor, "unlockPlayerLevel", unlockPlayerLevel);
    engine::Field(visitor, "logo", logo);
    engine::Field(visitor, "displayName", displayName);
    engine::Field(visitor, "bulletsAtBuy", bulletsAtBuy);
    engine::Field(visitor, "defaultAttachmentSlot", defaultAttachmentSlot);
    engine::Field(visitor, "statsDamage", statsDamage);
    engine::Field(visitor, "statsRecoil", statsRecoil);
    engine::Field(visitor, "statsSpeed", statsSpeed);
    engine::Field(visitor, "weaponInfoText", weaponInfoText);
    engine::Field(visitor, "weaponInfoTitleText", weaponInfoTitleText);
}

} // namespace Vexmoor::Weapons
