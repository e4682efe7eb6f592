/*
 * Loads the hit effect on preload and, once the base class has finished its own after-load step,
 * requires a positive health and dissolve speed.
 */
#include "game/enemies/ZombiePoliceSettings.h"

#include "game/enemies/ZombieKindUtility.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

ZombiePoliceSettings::ZombiePoliceSettings() = default;
ZombiePoliceSettings::~ZombiePoliceSettings() = default;

void ZombiePoliceSettings::Preload()
{
    ParticleManager::Load(blood.get());
}

void ZombiePoliceSettings::OnAfterLoad()
{
    EnemySettings::OnAfterLoad();
    ZombieKindUtility::RequirePositive(*this, "health", health);
    ZombieKindUtility::RequirePositive(*this, "dissolverSpeed", dissolverSpeed);
}

} // namespace Vexmoor
