#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "game/core/MinMax.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// One series of parachute drops of a level (LevelSettingsDrops::parachute): how many parachutes it drops
// (drawn once from `count`, unless `unlimited`), the seconds before each (drawn anew from `time`), and the
// parachute templates, one chosen at random per drop. Loading refuses a series without templates or with an
// empty entry (a content error naming the asset and the field).
class ParachuteSettings : public engine::ScriptableAsset
{
public:
    bool unlimited = false;
    MinMax count{2.0f, 10.0f};
    MinMax time{10.0f, 160.0f};
    std::vector<engine::Ref<engine::Template>> drops;

    ParachuteSettings();
    ~ParachuteSettings() override;

    void OnAfterLoad() override;
    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
