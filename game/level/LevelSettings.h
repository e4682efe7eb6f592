#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Ref.h"

namespace Vexmoor::Weapons {
class WeaponSettings;
}

namespace Vexmoor {

class Scoreboard;

// One level. Only the fields that the weapons read are declared here; the level itself is built with
// the level flow.
class LevelSettings : public engine::ScriptableAsset
{
public:
    // The weapons usable in the level; the first is equipped at game start when the list is not empty.
    std::vector<engine::Ref<Weapons::WeaponSettings>> weapons;
    // No saved ammunition is spent while the level runs.
    bool unlimitedAmmo = false;
    // The running level's statistics (may be unset).
    engine::Ref<Scoreboard> scoreboard;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
