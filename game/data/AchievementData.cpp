/*
 * Stamps an achievement's reward with the current ticks, whose positive value is what marks it
 * delivered, and passes both fields to a visitor by name.
 */
#include "game/data/AchievementData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Application.h"

namespace Vexmoor::Data {

void AchievementData::Delivered()
{
    deliveredTime = engine::Calendar::NowTicks();
}

void AchievementData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "deliveredTime", deliveredTime);
}

} // namespace Vexmoor::Data
