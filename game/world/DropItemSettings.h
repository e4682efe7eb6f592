#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Ref.h"
#include "game/core/IRate.h"
#include "game/world/ItemSettings.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// The table of pickups a level drops (dying enemies, supply crates): rows of an item kind and a weight.
// Loading refuses a weight that is negative or not a number (a content error naming the asset and the row).
class DropItemSettings : public engine::ScriptableAsset
{
public:
    // One row: offered while enabled (and, for an ammunition box, while its weapon is enabled in the
    // level), chosen in proportion to its rate among the rows offered.
    struct ItemData final : public IRate
    {
        bool enable = false;
        engine::Ref<ItemSettings> item;
        float rate = 0.0f;

        void EnableRate() override {}
        void DisableRate() override {}
        bool IsRateEnabled() const override { return enable; }
        float GetRate() const override { return rate; }

        void VisitFields(engine::FieldVisitor& visitor);
    };

    DropItemSettings();
    ~DropItemSettings() override;

    std::vector<ItemData> items;

    void OnAfterLoad() override;
    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
