#include "game/services/local/SecuritySettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Services::Local {

void SecuritySettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "password", password);
    engine::Field(visitor, "salt", salt);
}

} // namespace Vexmoor::Services::Local
