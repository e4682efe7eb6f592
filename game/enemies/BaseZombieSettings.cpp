/*
 * Passes the zombie settings to a field visitor by name, checks them after loading and preloads
 * their particle effects. VisitFields covers the base class first and then this class, with
 * BoneSettings and HitSettings listing their own parts. OnAfterLoad follows the same order and
 * throws at the first bad value, so later code can rely on a filled skin list and a positive
 * health.
 */
#include "game/enemies/BaseZombieSettings.h"

#include <string>

#include <fmt/format.h>

#include "engine/content/ContentException.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

void BaseZombieSettings::BoneSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "isDestroy", isDestroy);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "bonusDamage", bonusDamage);
}

void BaseZombieSettings::HitSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "enabled", enabled);
    engine::Field(visitor, "disableHitTime", disableHitTime);
    engine::Field(visitor, "maxDamage", maxDamage);
    engine::Field(visitor, "backwardDamage", backwardDamage);
}

BaseZombieSettings::BaseZombieSettings() = default;
BaseZombieSettings::~BaseZombieSettings() = default;

void BaseZombieSettings::Preload()
{
    // Effects are named one by one here, so one added to the settings needs its own call to be
    // loaded ahead of use.
    ParticleManager::Load(blood.get());
    ParticleManager::Load(desintegrateExplosion.get());
}

void BaseZombieSettings::VisitFields(engine::FieldVisitor& visitor)
{
    EnemySettings::VisitFields(visitor);
    // The strings are separate from the member names: renaming a member alone leaves the visitor
    // with the old name, so odd spellings such as "dropHeadProvavility" have to be kept in step
    // with the data.
    engine::Field(visitor, "scale", scale);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "viewDistance", viewDistance);
    engine::Field(visitor, "stopViewDistance", stopViewDistance);
    engine::Field(visitor, "attackDelay", attackDelay);
    engine::Field(visitor, "attackForce", attackForce);
    engine::Field(visitor, "soundListenRadio", soundListenRadio);
    engine::Field(visitor, "dropHeadProvavility", dropHeadProvavility);
    engine::Field(visitor, "idleTime", idleTime);
    engine::Field(visitor, "travelDistance", travelDistance);
    engine::Field(visitor, "attackDistance", attackDistance);
    engine::Field(visitor, "attackAngle", attackAngle);
    engine::Field(visitor, "dissolverSpeed", dissolverSpeed);
    engine::Field(visitor, "minHitDuration", minHitDuration);
    engine::Field(visitor, "hitSettings", hitSettings);
    engine::Field(visitor, "desintegrateProvavility", desintegrateProvavility);
    engine::Field(visitor, "mass", mass);
    engine::Field(visitor, "drag", drag);
    engine::Field(visitor, "heightToEnableRagdoll", heightToEnableRagdoll);
    engine::Field(visitor, "disablePhysicDamage", disablePhysicDamage);
    engine::Field(visitor, "isDesintegrateExplosion", isDesintegrateExplosion);
    engine::Field(visitor, "material", material);
    engine::Field(visitor, "blood", blood);
    engine::Field(visitor, "desintegrateExplosion", desintegrateExplosion);
    engine::Field(visitor, "dropsCount", dropsCount);
    engine::Field(visitor, "footstepClip", footstepClip);
    engine::Field(visitor, "attackClip", attackClip);
    engine::Field(visitor, "chaseClip", chaseClip);
    engine::Field(visitor, "deathClip", deathClip);
}

// The health test is a negated comparison on purpose of range: 0 and negatives fail it, and so
// does NaN, for which every ordering comparison is false and which a plain "health <= 0" would let
// through.
void BaseZombieSettings::OnAfterLoad()
{
    EnemySettings::OnAfterLoad();
    // One skin is drawn per spawn, so an empty list would leave nothing to draw from.
    if (material.empty())
        throw engine::ContentException(assetPath(), "material", "a zombie needs at least one skin");
    // Stops at the first empty slot and puts its index in the field name: with slots 0 and 1
    // filled and 2 empty, the error names "material[2]".
    for (std::size_t i = 0; i < material.size(); ++i)
        if (!material[i])
            throw engine::ContentException(assetPath(), "material[" + std::to_string(i) + "]",
                                           "no skin material");
    // A zombie of no health would spawn dead.
    if (!(health > 0.0f))
        throw engine::ContentException(assetPath(), "health", fmt::format("must be above 0, got {}", health));
}

} // namespace Vexmoor
