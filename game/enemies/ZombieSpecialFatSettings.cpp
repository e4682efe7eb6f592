#include "game/enemies/ZombieSpecialFatSettings.h"

#include "engine/core/FieldVisitor.h"
#include "game/enemies/SpecialZombieUtility.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

ZombieSpecialFatSettings::ZombieSpecialFatSettings() = default;
ZombieSpecialFatSettings::~ZombieSpecialFatSettings() = default;

void ZombieSpecialFatSettings::Preload()
{
    ParticleManager::Load(explosionParticle.get());
    ParticleManager::Load(blood.get());
}

void ZombieSpecialFatSettings::VisitFields(engine::FieldVisitor& visitor)
{
    EnemySettings::VisitFields(visitor);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "attackRadius", attackRadius);
    engine::Field(visitor, "attackDelay", attackDelay);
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

void ZombieSpecialFatSettings::OnAfterLoad()
{
    EnemySettings::OnAfterLoad();
    SpecialZombieUtility::CheckHealth(*this, health);
}

} // namespace Vexmoor
