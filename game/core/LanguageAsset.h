#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Ref.h"
#include "game/core/LanguageKey.h"

namespace Vexmoor {

// A settings asset that groups language keys for authoring; the game reads the keys themselves.
class LanguageAsset : public engine::ScriptableAsset
{
public:
    std::vector<engine::Ref<LanguageKey>> keys;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
