#include "game/world/ParticleSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

void ParticleSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "instanceCount", instanceCount);
    engine::Field(visitor, "particleSystem", particleSystem);
}

} // namespace Vexmoor
