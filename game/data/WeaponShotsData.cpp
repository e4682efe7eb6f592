/*
 * Counts a weapon's shots, successful shots and headshots, and visits the three counters by name.
 */
#include "game/data/WeaponShotsData.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

void WeaponShotsData::AddShot(bool isSuccesfull)
{
    ++count;
    if (isSuccesfull) ++succesfull;
}

void WeaponShotsData::AddHeadshot()
{
    // The shot itself is not counted here; that takes a separate AddShot call.
    ++headshots;
}

void WeaponShotsData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "count", count);
    engine::Field(visitor, "succesfull", succesfull);
    engine::Field(visitor, "headshots", headshots);
}

} // namespace Vexmoor::Data
