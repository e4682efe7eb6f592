/*
 * Queues snapshots of saved games and writes them to the registered back ends, one snapshot and
 * one back end at a time, in a routine spread over frames. Each snapshot gets a rising sequence
 * number, and m_written keeps the highest number each back end holds, so work already covered is
 * skipped. When the game may stop running, WritePendingNow bypasses the routine and hands over the
 * newest snapshot directly.
 */
#include "game/services/SaveService.h"

#include <exception>
#include <vector>

#include <fmt/format.h>

#include "engine/core/TypeName.h"
#include "game/core/Log.h"
#include "game/core/StringUtility.h"

namespace Vexmoor::Services {

void SaveService::Save(std::string_view fileName, std::string_view description, ISaveData& saveData)
{
    std::string buffer;
    TimeSpan playedTime = TimeSpan::zero();
    try {
        // If no update is needed, or collecting the data throws, the buffer stays empty and
        // EnqueueSave drops the request. If only GetPlayedTime throws, the buffer is already
        // filled and is queued with a played time of zero.
        if (saveData.SaveRequiredUpdate("")) {
            buffer = saveData.GetSaveData();
            playedTime = saveData.GetPlayedTime();
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    EnqueueSave(fileName, buffer, description, playedTime);
}

void SaveService::EnqueueSave(std::string_view fileName, std::string_view buffer,
                              std::string_view description, TimeSpan playedTime)
{
    if (!StringUtility::IsValid(fileName) || !StringUtility::IsValid(buffer)) return;
    m_saves.push_back(
        Queued{SaveInstance{std::string(fileName), std::string(buffer), std::string(description), playedTime},
               m_nextSequence++});
}

// The snapshot being written has left m_saves, so it is counted separately.
std::size_t SaveService::pendingCount() const
{
    return m_saves.size() + (m_current ? 1 : 0);
}

void SaveService::OnStart()
{
    BaseSaveServices::OnStart();
    m_queue = StartRoutine(WriteQueue());
}

void SaveService::OnActivate()
{
    BaseSaveServices::OnActivate();
    // Deactivation stops the queue's routine; it starts again when the object comes back.
    if (isStarted() && !m_queueRunning) m_queue = StartRoutine(WriteQueue());
}

void SaveService::OnDeactivate()
{
    // Comes before RestartQueue, so the newest snapshot is offered to the back ends before the
    // routine is stopped.
    WritePendingNow();
    // The routine stops here: the snapshot it was writing goes back to the head of the queue (back ends
    // that already hold it skip it).
    RestartQueue();
    BaseSaveServices::OnDeactivate();
}

void SaveService::OnDestroyed()
{
    WritePendingNow();
    BaseSaveServices::OnDestroyed();
}

void SaveService::OnApplicationPause(bool paused)
{
    if (paused) WritePendingNow();
}

void SaveService::OnApplicationFocus(bool focused)
{
    if (!focused) WritePendingNow();
}

void SaveService::OnApplicationQuit()
{
    WritePendingNow();
}

engine::Routine SaveService::WriteQueue()
{
    m_queueRunning = true;
    while (true) {
        if (!m_saves.empty()) {
            m_current = std::move(m_saves.front());
            m_saves.pop_front();
            engine::Routine pass = WritePass(*m_current);
            co_await pass;
            m_current.reset();
        }
        // Waits even when the queue is empty; without this the loop would never give control back.
        co_await engine::NextFrame();
    }
}

// Takes the snapshot by value, so the pass keeps its own data while m_current is moved or reset.
engine::Routine SaveService::WritePass(Queued snapshot)
{
    // A copy of the list: the back ends are asked in the order they had when the pass began.
    const std::vector<engine::Ref<BaseSaveController>> controllers = m_controllers;
    for (const engine::Ref<BaseSaveController>& entry : controllers) {
        BaseSaveController* controller = entry.get();
        if (controller == nullptr || HasWritten(*controller, snapshot.sequence)) continue;
        const std::int32_t id = controller->GetInstanceID();
        const SaveInstance& instance = snapshot.instance;
        engine::Routine write =
            controller->Save(instance.fileName, instance.description, instance.buffer, instance.playedTime);
        m_inFlight = id;
        bool timedOut = false;
        engine::Routine timed = RunTimed(std::move(write), controller->callTimeout(), timedOut);
        co_await timed;
        // Zero means that no back end is writing; WritePendingNow relies on it.
        m_inFlight = 0;
        if (timedOut) {
            Log::Warning(fmt::format("Save {} to {} timed out after {:g} s; going on with the next back end",
                                     instance.fileName, engine::ShortTypeName(typeid(*controller)),
                                     controller->callTimeout()));
            // Leaves m_written alone, so this back end does not count as holding the snapshot.
            continue;
        }
        std::uint64_t& written = m_written[id];
        // Only ever raises the mark: if SaveNow stored number 5 while number 3 was in flight, 5
        // must stay.
        if (written < snapshot.sequence) written = snapshot.sequence;
    }
}

void SaveService::WritePendingNow()
{
    // New snapshots join at the back and the current one came from the front, so the back of the
    // queue is newer than m_current.
    const Queued* newest = !m_saves.empty() ? &m_saves.back() : (m_current ? &*m_current : nullptr);
    if (newest == nullptr) return;
    for (const engine::Ref<BaseSaveController>& entry : m_controllers) {
        BaseSaveController* controller = entry.get();
        if (controller == nullptr || HasWritten(*controller, newest->sequence)) continue;
        const SaveInstance& instance = newest->instance;
        if (controller->SaveNow(instance.fileName, instance.description, instance.buffer,
                                instance.playedTime))
            m_written[controller->GetInstanceID()] = newest->sequence;
    }
    const auto inFlight = m_written.find(m_inFlight);
    // The in-flight back end now holds something newer than the snapshot it is still writing, so
    // that write is stopped before it can land on top. With equal numbers the write may finish.
    if (m_current && m_inFlight != 0 && inFlight != m_written.end() && inFlight->second > m_current->sequence)
        RestartQueue();
}

void SaveService::RestartQueue()
{
    if (m_queueRunning) StopRoutine(m_queue);
    // WriteQueue sets this flag and never ends by itself, so it has to be cleared here or
    // OnActivate would not start the routine again.
    m_queueRunning = false;
    m_inFlight = 0;
    if (m_current) {
        // Back to the front, which keeps the sequence numbers in rising order.
        m_saves.push_front(std::move(*m_current));
        m_current.reset();
    }
    if (isActiveAndEnabled() && isStarted()) m_queue = StartRoutine(WriteQueue());
}

bool SaveService::HasWritten(const BaseSaveController& controller, std::uint64_t sequence) const
{
    const auto found = m_written.find(controller.GetInstanceID());
    // A newer snapshot covers older ones: with 6 recorded, 4 and 5 count as written. A back end
    // without an entry has written nothing.
    return found != m_written.end() && found->second >= sequence;
}

} // namespace Vexmoor::Services
