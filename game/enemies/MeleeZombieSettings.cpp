/*
 * Loads the shared melee zombie tuning by field name, preloads its blood effect, and checks the
 * result once loading is done.
 */
#include "game/enemies/MeleeZombieSettings.h"

#include "engine/core/FieldVisitor.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

MeleeZombieSettings::MeleeZombieSettings() = default;
MeleeZombieSettings::~MeleeZombieSettings() = default;

void MeleeZombieSettings::Preload()
{
    ParticleManager::Load(blood.get());
}

void MeleeZombieSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // The base visits its fields first, then this class adds its own.
    EnemySettings::VisitFields(visitor);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "attackDistance", attackDistance);
    engine::Field(visitor, "attackAngle", attackAngle);
    engine::Field(visitor, "attackDelay", attackDelay);
    engine::Field(visitor, "dissolverSpeed", dissolverSpeed);
    engine::Field(visitor, "blood", blood);
}

void MeleeZombieSettings::OnAfterLoad()
{
    EnemySettings::OnAfterLoad();
    // Only health is checked here; zero or negative values in the other fields pass through as
    // loaded.
    ZombieKindUtility::RequirePositive(*this, "health", health);
}

} // namespace Vexmoor
