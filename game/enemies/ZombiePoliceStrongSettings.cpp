/*
 * Hands the settings' fields to a visitor by name, those of EnemySettings first and the police
 * ones after.
 */
#include "game/enemies/ZombiePoliceStrongSettings.h"

namespace Vexmoor {

ZombiePoliceStrongSettings::ZombiePoliceStrongSettings() = default;
ZombiePoliceStrongSettings::~ZombiePoliceStrongSettings() = default;

// The police kinds' fields and the kind's own, in the asset's order.
void ZombiePoliceStrongSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // Goes past ZombiePoliceSettings to EnemySettings because this kind's defenseDuration and
    // walkShielduration sit between the shared attackDelay and furyDuration. A field added to
    // ZombiePoliceSettings therefore reaches the visitor only if it is listed here too.
    EnemySettings::VisitFields(visitor);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "force", force);
    engine::Field(visitor, "shieldAbsorgExplosiveDamage", shieldAbsorgExplosiveDamage);
    engine::Field(visitor, "attackDistance", attackDistance);
    engine::Field(visitor, "attackAngle", attackAngle);
    engine::Field(visitor, "shieldHealth", shieldHealth);
    engine::Field(visitor, "helmetHealth", helmetHealth);
    engine::Field(visitor, "attackDelay", attackDelay);
    engine::Field(visitor, "defenseDuration", defenseDuration);
    engine::Field(visitor, "walkShielduration", walkShielduration);
    engine::Field(visitor, "furyDuration", furyDuration);
    engine::Field(visitor, "dissolverSpeed", dissolverSpeed);
    engine::Field(visitor, "blood", blood);
}

} // namespace Vexmoor
