/*
 * Exposes the settings to a field visitor: the exploding zombie's fields first, then the three
 * spray values, each under the name of its member.
 */
#include "game/enemies/ZombieSpecialFatSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

ZombieSpecialFatSettings::ZombieSpecialFatSettings() = default;
ZombieSpecialFatSettings::~ZombieSpecialFatSettings() = default;

void ZombieSpecialFatSettings::VisitFields(engine::FieldVisitor& visitor)
{
    ExplodingZombieSettings::VisitFields(visitor);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "attackRadius", attackRadius);
    engine::Field(visitor, "attackDelay", attackDelay);
}

} // namespace Vexmoor
