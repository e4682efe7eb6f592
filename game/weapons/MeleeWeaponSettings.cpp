/*
 * Hands the fields of the melee and chainsaw blocks to a visitor, each under a fixed name.
 */
#include "game/weapons/MeleeWeaponSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

// The visitor receives the quoted names, so a member can be renamed without changing them. A
// number the visitor leaves alone keeps its default, such as 0 damage.
void MeleeWeaponSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "force", force);
    engine::Field(visitor, "breakThrought", breakThrought);
    engine::Field(visitor, "hitBoxCenter", hitBoxCenter);
    engine::Field(visitor, "hitBoxSize", hitBoxSize);
    engine::Field(visitor, "hitBoxDirection", hitBoxDirection);
    engine::Field(visitor, "hitBoxClampSize", hitBoxClampSize);
    engine::Field(visitor, "ragdoll", ragdoll);
    engine::Field(visitor, "attackWaitTime", attackWaitTime);
}

void ChainsawSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // These names are separate from the melee block's, which this method does not visit.
    engine::Field(visitor, "fuelConsumptionMinute", fuelConsumptionMinute);
    engine::Field(visitor, "bloodHitParticle", bloodHitParticle);
    engine::Field(visitor, "bloodHitParticleCount", bloodHitParticleCount);
}

} // namespace Vexmoor::Weapons
