/*
 * Reads one series of drops from content and refuses it at load time when its template list could
 * not serve a draw, so code that picks from the list starts with at least one entry.
 */
#include "game/world/ParachuteSettings.h"

#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

ParachuteSettings::ParachuteSettings() = default;
ParachuteSettings::~ParachuteSettings() = default;

void ParachuteSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "unlimited", unlimited);
    engine::Field(visitor, "count", count);
    engine::Field(visitor, "time", time);
    engine::Field(visitor, "drops", drops);
}

void ParachuteSettings::OnAfterLoad()
{
    engine::ScriptableAsset::OnAfterLoad();
    if (drops.empty())
        throw engine::ContentException(assetPath(), "drops", "a series needs at least one parachute");
    // The first empty entry ends the load, and its index goes into the field name: an empty third
    // entry is reported as "drops[2]".
    for (std::size_t i = 0; i < drops.size(); ++i)
        if (!drops[i])
            throw engine::ContentException(assetPath(), "drops[" + std::to_string(i) + "]",
                                           "no parachute template");
}

} // namespace Vexmoor
