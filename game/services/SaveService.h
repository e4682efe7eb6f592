#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/Routine.h"
#include "game/core/TimeSpan.h"
#include "game/services/BaseSaveServices.h"
#include "game/services/ISaveData.h"

namespace Vexmoor::Services {

// The save queue. `Save` takes a snapshot of the saved game at once and queues it; a routine started at
// OnStart writes the snapshots one at a time, in the order taken, each to every back end in list order
// (waiting for each back end before the next, at most its call time-out), with a frame between
// snapshots. A failure of one back end is its own business: the pass goes on with the next back end and
// the next snapshots; a back end that timed out does not count as holding the snapshot.
//
// Before the process can end (the engine's application events: the application quits, goes to the
// background or loses the focus), the newest snapshot not yet written is written at once to every back
// end that can write at once (the local ones); a back end that already holds a newer snapshot is not
// given an older one afterwards. The same happens when this object deactivates (an inactive component
// hears no application event and its queue stops) and when it goes (its queue goes with it).
class SaveService final : public BaseSaveServices
{
public:
    struct SaveInstance
    {
        std::string fileName;
        std::string buffer;
        std::string description;
        TimeSpan playedTime{};
    };

    // Takes a snapshot now and queues it; returns at once. An exception while taking it is logged; what
    // was obtained before it stays in the snapshot. A snapshot without text is not queued.
    void Save(std::string_view fileName, std::string_view description, ISaveData& saveData);
    // Queues a snapshot when the slot name and the text are both valid (not empty, not only blanks).
    void EnqueueSave(std::string_view fileName, std::string_view buffer, std::string_view description,
                     TimeSpan playedTime);

    // Snapshots waiting, the one being written included.
    std::size_t pendingCount() const;

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

protected:
    void OnStart() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    struct Queued
    {
        SaveInstance instance;
        std::uint64_t sequence;
    };

    engine::Routine WriteQueue();
    engine::Routine WritePass(Queued snapshot);
    // Writes the newest snapshot not yet written to the back ends that can write at once. When the back
    // end being written to got it, its older write in progress is dropped (the pass starts again from
    // the queue, where back ends holding the newer snapshot skip the older one).
    void WritePendingNow();
    void RestartQueue();
    bool HasWritten(const BaseSaveController& controller, std::uint64_t sequence) const;

    std::deque<Queued> m_saves;
    std::optional<Queued> m_current;
    std::uint64_t m_nextSequence = 1;
    // Per back end (by instance id): the newest snapshot it holds.
    std::unordered_map<std::int32_t, std::uint64_t> m_written;
    engine::RoutineHandle m_queue;
    std::int32_t m_inFlight = 0; // instance id of the back end writing now; 0 for none
    bool m_queueRunning = false;
};

} // namespace Vexmoor::Services
