#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "game/level/LevelAction.h"

namespace Vexmoor {

// One level: its script of steps and the factors it applies. Only the fields that the enemy code
// reads are declared here.
class LevelSettings : public engine::ScriptableAsset
{
public:
    // Multiplies the health of every enemy spawned in the level.
    float healthMultiplier = 1.0f;
    // The level script, executed in array order.
    std::vector<LevelAction> actions;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
