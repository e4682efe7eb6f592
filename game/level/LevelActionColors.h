#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Color.h"
#include "game/level/ActionType.h"

namespace Vexmoor {

// The colours of the steps of a level script in the authoring tools.
class LevelActionColors : public engine::ScriptableAsset
{
public:
    struct ColorData
    {
        ActionType type = ActionType::ConfigSpawner;
        engine::Color color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

        void VisitFields(engine::FieldVisitor& visitor);
    };

    std::vector<ColorData> actionColors;

    // The colour of the first entry of that kind and true; white and false when there is none.
    bool GetColor(ActionType type, engine::Color& color) const;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
