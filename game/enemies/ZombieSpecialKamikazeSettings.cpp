/*
 * Exposes the exploding zombie's fields to a visitor, then attackRadius, which the kamikaze
 * squares and compares with the squared distance to its target.
 */
#include "game/enemies/ZombieSpecialKamikazeSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Enemies::SpecialKamikaze {

ZombieSpecialKamikazeSettings::ZombieSpecialKamikazeSettings() = default;
ZombieSpecialKamikazeSettings::~ZombieSpecialKamikazeSettings() = default;

void ZombieSpecialKamikazeSettings::VisitFields(engine::FieldVisitor& visitor)
{
    ExplodingZombieSettings::VisitFields(visitor);
    engine::Field(visitor, "attackRadius", attackRadius);
}

} // namespace Vexmoor::Enemies::SpecialKamikaze
