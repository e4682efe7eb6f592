/*
 * Passes the settings to a field visitor one by one, the inherited ones mixed with the dash's own.
 */
#include "game/enemies/ZombiePoliceRiotSettings.h"

namespace Vexmoor {

ZombiePoliceRiotSettings::ZombiePoliceRiotSettings() = default;
ZombiePoliceRiotSettings::~ZombiePoliceRiotSettings() = default;

// The police kinds' fields and the kind's own, in the asset's order.
void ZombiePoliceRiotSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // The call goes to EnemySettings because ZombiePoliceSettings declares no VisitFields of its
    // own. The shared fields are therefore listed here by hand, and a field added to
    // ZombiePoliceSettings is not visited for this kind until it is listed here too.
    EnemySettings::VisitFields(visitor);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "force", force);
    engine::Field(visitor, "damageDash", damageDash);
    engine::Field(visitor, "forceDash", forceDash);
    engine::Field(visitor, "shieldAbsorgExplosiveDamage", shieldAbsorgExplosiveDamage);
    engine::Field(visitor, "attackDistance", attackDistance);
    engine::Field(visitor, "attackAngle", attackAngle);
    engine::Field(visitor, "shieldHealth", shieldHealth);
    engine::Field(visitor, "helmetHealth", helmetHealth);
    engine::Field(visitor, "attackDelay", attackDelay);
    engine::Field(visitor, "furyDuration", furyDuration);
    engine::Field(visitor, "dissolverSpeed", dissolverSpeed);
    engine::Field(visitor, "dashReloadTime", dashReloadTime);
    engine::Field(visitor, "dashMaxDurationTime", dashMaxDurationTime);
    engine::Field(visitor, "dashMaxDistance", dashMaxDistance);
    engine::Field(visitor, "dashMinDamage", dashMinDamage);
    engine::Field(visitor, "blood", blood);
}

} // namespace Vexmoor
