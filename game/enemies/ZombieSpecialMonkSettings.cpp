/*
 * Exposes the monk's aura values to a field visitor by name, after those of the base melee
 * settings.
 */
#include "game/enemies/ZombieSpecialMonkSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

ZombieSpecialMonkSettings::ZombieSpecialMonkSettings() = default;
ZombieSpecialMonkSettings::~ZombieSpecialMonkSettings() = default;

void ZombieSpecialMonkSettings::VisitFields(engine::FieldVisitor& visitor)
{
    MeleeZombieSettings::VisitFields(visitor);
    // The quoted key is separate from the member, so renaming one does not rename the other.
    engine::Field(visitor, "effectDistance", effectDistance);
    engine::Field(visitor, "effectDuraction", effectDuraction);
    engine::Field(visitor, "effectSpeedMultiplier", effectSpeedMultiplier);
    engine::Field(visitor, "effectDamagePerScond", effectDamagePerScond);
}

} // namespace Vexmoor
