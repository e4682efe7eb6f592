#pragma once

#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/LanguageKey.h"

namespace Vexmoor {

// One objective posted in the running level, kept so that the HUD can show it again after a scene
// change.
struct ObjectiveHistoryItem
{
    ObjectiveHistoryItem(std::string objectiveId, LanguageKey* text, int max)
        : id(std::move(objectiveId)), objective(text), maxCounter(max)
    {
    }

    std::string id;
    engine::Ref<LanguageKey> objective;
    // -1 when the objective shows no counter.
    int maxCounter = -1;
    bool isComplete = false;

    bool IsUnComplete() const { return !isComplete; }
};

} // namespace Vexmoor
