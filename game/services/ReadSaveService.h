#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/core/TimeSpan.h"
#include "game/services/BaseSaveServices.h"
#include "game/services/ISaveData.h"

namespace Vexmoor::Services {

// Reads the saved game at start-up: which slots the back ends hold, and one slot, either from the first
// back end (in list order) that can deliver it (`Load`) or as the copy with the longest played time of
// all those that hold it (`LoadLongestPlayed`). Each back-end call waits at most the back end's call
// time-out; a back end that timed out counts as holding or delivering nothing.
class ReadSaveService final : public BaseSaveServices
{
public:
    // Answers the played time of a saved-game text; throws when the text is not a saved game.
    using SaveInspector = std::function<TimeSpan(std::string_view text)>;

    // Every back end in turn adds the slot names it holds to `files` (which must outlive the routine).
    // Which back end reported which names is kept for LoadLongestPlayed.
    engine::Routine Fetch(std::unordered_set<std::string>& files);
    // Asks the back ends in turn to load the slot into `save`, stopping at the first after which
    // save->IsLoaded() is true. When none loads it, every back end keeps its copy of the slot aside
    // (KeepAside: nothing later overwrites it, and the failure is logged with its reason); the data is
    // left unloaded. Ends at once when `save` is gone.
    engine::Routine Load(std::string fileName, engine::Ref<ISaveData> save);
    // Reads the slot from every back end that reported it at the last Fetch (every back end when there
    // was none), each copy on its own, checked by `inspect`; then loads into `save` the readable copy
    // with the longest played time (of equal times, the first in list order) and logs which one it
    // was. When no copy is readable, every back end keeps its copy aside as `Load` does. `loaded`
    // tells whether a copy was loaded; it must outlive the routine. Ends at once when `save` is gone.
    engine::Routine LoadLongestPlayed(std::string fileName, engine::Ref<ISaveData> save,
                                      SaveInspector inspect, bool& loaded);

    // Compares one back end's copy with the data at hand, late (a copy that could not be compared at
    // start-up): the back end lists its slots again and the first of `slots` it holds is read and
    // checked by `inspect`; it is loaded into `save` when it was played longer than the data at hand
    // (which stays on equal times), and the outcome is logged. A copy that does not read is kept aside
    // by that back end. `loaded` tells whether the copy was loaded; it must outlive the routine.
    engine::Routine CompareWith(engine::Ref<BaseSaveController> backEnd, std::vector<std::string> slots,
                                engine::Ref<ISaveData> save, SaveInspector inspect, bool& loaded);

    // Whether the back end reported the slot at the last Fetch.
    bool Reported(const BaseSaveController& controller, const std::string& fileName) const;

private:
    // Per back end (by instance id): the names it reported at the last Fetch.
    std::unordered_map<std::int32_t, std::unordered_set<std::string>> m_reported;
    bool m_fetched = false;
};

} // namespace Vexmoor::Services
