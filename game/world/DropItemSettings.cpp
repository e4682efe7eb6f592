/*
 * Reads the drop table's rows and checks their weights once the asset has loaded. A bad weight in
 * any row, enabled or not, stops the load with an exception.
 */
#include "game/world/DropItemSettings.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"
#include "game/world/ItemSettings.h"

namespace Vexmoor {

DropItemSettings::DropItemSettings() = default;
DropItemSettings::~DropItemSettings() = default;

void DropItemSettings::ItemData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "enable", enable);
    engine::Field(visitor, "item", item);
    engine::Field(visitor, "rate", rate);
}

void DropItemSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "items", items);
}

void DropItemSettings::OnAfterLoad()
{
    engine::ScriptableAsset::OnAfterLoad();
    // The negated comparison also catches NaN, which a plain "rate < 0" would let through. A third
    // row with rate -0.5 is reported as "items[2].rate" with "must be 0 or more, got -0.5"; a rate
    // of 0 passes.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!(items[i].rate >= 0.0f))
            throw engine::ContentException(assetPath(), "items[" + std::to_string(i) + "].rate",
                                           fmt::format("must be 0 or more, got {}", items[i].rate));
}

} // namespace Vexmoor
