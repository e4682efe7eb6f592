/*
 * Reads the two content fields of a pooled effect and refuses bad values as soon as they are
 * loaded, so the error names the asset instead of turning up when the effect is first spawned.
 */
#include "game/world/ParticleSettings.h"

#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

void ParticleSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "instanceCount", instanceCount);
    engine::Field(visitor, "particleSystem", particleSystem);
}

void ParticleSettings::OnAfterLoad()
{
    engine::ScriptableAsset::OnAfterLoad();
    if (instanceCount < 0)
        throw engine::ContentException(assetPath(), "instanceCount",
                                       "must be 0 or more, got " + std::to_string(instanceCount));
    // An empty list passes, as there is nothing to test; with three variants and the second unset,
    // the error names particleSystem[1].
    for (std::size_t i = 0; i < particleSystem.size(); ++i)
        if (!particleSystem[i])
            throw engine::ContentException(assetPath(), "particleSystem[" + std::to_string(i) + "]",
                                           "no particle system template");
}

} // namespace Vexmoor
