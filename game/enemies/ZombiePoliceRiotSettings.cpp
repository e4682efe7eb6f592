#include "game/enemies/ZombiePoliceRiotSettings.h"

#include "game/enemies/ZombieKindUtility.h"
#include "game/enemies/ZombiePoliceBody.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

ZombiePoliceRiotSettings::ZombiePoliceRiotSettings() = default;
ZombiePoliceRiotSettings::~ZombiePoliceRiotSettings() = default;

void ZombiePoliceRiotSettings::Preload()
{
    ParticleManager::Load(blood.get());
}

void ZombiePoliceRiotSettings::VisitFields(engine::FieldVisitor& visitor)
{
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

void ZombiePoliceRiotSettings::OnAfterLoad()
{
    EnemySettings::OnAfterLoad();
    ZombieKindUtility::RequirePositive(*this, "health", health);
    ZombieKindUtility::RequirePositive(*this, "dissolverSpeed", dissolverSpeed);
}

} // namespace Vexmoor
