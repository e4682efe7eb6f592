#pragma once

#include <string>
#include <unordered_set>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/services/BaseSaveServices.h"
#include "game/services/ISaveData.h"

namespace Vexmoor::Services {

// Reads the saved game at start-up: which slots the back ends hold, and one slot from the first back end
// (in list order) that can deliver it.
class ReadSaveService final : public BaseSaveServices
{
public:
    // Every back end in turn adds the slot names it holds to `files` (which must outlive the routine).
    engine::Routine Fetch(std::unordered_set<std::string>& files);
    // Asks the back ends in turn to load the slot into `save`, stopping at the first after which
    // save->IsLoaded() is true. When none loads it, every back end keeps its copy of the slot aside
    // (KeepAside: nothing later overwrites it, and the failure is logged with its reason); the data is
    // left unloaded, and the start-up then starts a new game. Ends at once when `save` is gone.
    engine::Routine Load(std::string fileName, engine::Ref<ISaveData> save);
};

} // namespace Vexmoor::Services
