/*
 * Visits, checks and preloads the tuning shared by the zombies that die in a blast. VisitFields
 * and OnAfterLoad run the EnemySettings version first and then add their own part, while Preload
 * handles just the two particle effects.
 */
#include "game/enemies/ExplodingZombieSettings.h"

#include "engine/core/FieldVisitor.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

ExplodingZombieSettings::ExplodingZombieSettings() = default;
ExplodingZombieSettings::~ExplodingZombieSettings() = default;

void ExplodingZombieSettings::Preload()
{
    ParticleManager::Load(explosionParticle.get());
    ParticleManager::Load(blood.get());
}

// The strings name the fields for the visitor, separately from the C++ members, so renaming a
// member leaves its field name as it was. A new member has to be added here for the visitor to see
// it.
void ExplodingZombieSettings::VisitFields(engine::FieldVisitor& visitor)
{
    EnemySettings::VisitFields(visitor);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "explosionRadius", explosionRadius);
    engine::Field(visitor, "explosionForce", explosionForce);
    engine::Field(visitor, "explosionDamage", explosionDamage);
    engine::Field(visitor, "explosionParticle", explosionParticle);
    engine::Field(visitor, "explosionAudio", explosionAudio);
    engine::Field(visitor, "bloodBrushs", bloodBrushs);
    engine::Field(visitor, "bloodAngle", bloodAngle);
    engine::Field(visitor, "bloodDistance", bloodDistance);
    engine::Field(visitor, "bloodBrushScale", bloodBrushScale);
    engine::Field(visitor, "blood", blood);
    engine::Field(visitor, "dropProbability", dropProbability);
    engine::Field(visitor, "dropCount", dropCount);
}

void ExplodingZombieSettings::OnAfterLoad()
{
    EnemySettings::OnAfterLoad();
    ZombieKindUtility::RequirePositive(*this, "health", health);
}

} // namespace Vexmoor
