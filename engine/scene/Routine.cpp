/*
 * Runs coroutines over many frames. Each started routine has a reusable record that owns its
 * outermost frame and tracks the innermost one, the leaf, which is what gets resumed. Awaiters
 * file the record in a wait list through Enter, and the Resume passes walk those lists and
 * continue the routines whose wait is over. SetClock has to come before the frame pass, which
 * compares against its values. List entries carry an index and a generation, so those of ended
 * routines are recognised and dropped.
 */
#include "engine/scene/Routine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A finished child hands control straight to the parent that awaited it, which becomes the leaf
// again. A finished top routine is only marked: its frame is released by Resume, once control has
// come back from it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept
{
    promise_type& promise = handle.promise();
    if (promise.continuation) {
        if (promise.record != nullptr) promise.record->leaf = promise.continuation;
        return promise.continuation;
    }
    if (promise.record != nullptr) promise.record->finished = true;
    return std::noop_coroutine();
}

// The exception is reported and goes no further; the coroutine then moves on to its final suspend
// point.
void Routine::promise_type::unhandled_exception() noexcept
{
    RoutineScheduler::ReportException(record, std::current_exception());
}

// The child joins the parent's record and starts at once, within the same resume, because its
// handle is returned.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept
{
    promise_type& child = m_handle.promise();
    child.record = parent.promise().record;
    child.continuation = parent;
    if (child.record != nullptr) child.record->leaf = m_handle;
    return m_handle;
}

namespace {
// Requires a routine that was started by a scheduler or awaited by one that was; the record is
// dereferenced unchecked.
RoutineRecord& RecordOf(Routine::Handle handle)
{
    return *handle.promise().record;
}
} // namespace

void NextFrame::await_suspend(Routine::Handle handle) const
{
    RoutineRecord& record = RecordOf(handle);
    record.scheduler->Enter(record, WaitKind::NextFrame);
}

void WaitForSeconds::await_suspend(Routine::Handle handle) const
{
    RoutineRecord& record = RecordOf(handle);
    // The deadline is fixed when the wait begins: 2 seconds awaited at scaled time 12.5 end at
    // 14.5. Zero or negative seconds still wait for a later frame.
    record.scheduler->Enter(record, WaitKind::ScaledSeconds, record.scheduler->scaledTime() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle handle) const
{
    RoutineRecord& record = RecordOf(handle);
    record.scheduler->Enter(record, WaitKind::RealSeconds, record.scheduler->realTime() + seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle handle) const
{
    RoutineRecord& record = RecordOf(handle);
    record.scheduler->Enter(record, WaitKind::EndOfFrame);
}

void WaitForPhysicsStep::await_suspend(Routine::Handle handle) const
{
    RoutineRecord& record = RecordOf(handle);
    record.scheduler->Enter(record, WaitKind::PhysicsStep);
}

void ConditionWait::Suspend(Routine::Handle handle, void* condition, bool (*check)(void*))
{
    // Remembered so that RethrowError can find the record after the wait.
    m_waiting = handle;
    RoutineRecord& record = RecordOf(handle);
    record.scheduler->Enter(record, WaitKind::Condition, 0.0, condition, check);
}

void ConditionWait::RethrowError() const
{
    // Empty when the routine never had to suspend, so there is no stored error to look for.
    if (!m_waiting) return;
    RoutineRecord* record = m_waiting.promise().record;
    if (record == nullptr || !record->conditionError) return;
    // The exchange clears the stored error before throwing, so it surfaces once.
    std::rethrow_exception(std::exchange(record->conditionError, nullptr));
}

namespace {
// The sense is inverted: a check answers true when the wait is over.
bool CheckWaitObject(void* object)
{
    return !static_cast<WaitObject*>(object)->KeepWaiting();
}
} // namespace

void WaitObjectAwaiter::await_suspend(Routine::Handle handle)
{
    Suspend(handle, m_object, &CheckWaitObject);
}

namespace {
// Room made up front in the wait lists, so that steady-state frames with this many waiting routines
// do not allocate (the lists grow beyond it when they must).
constexpr std::size_t FRAME_WAITS_CAPACITY = 256;
constexpr std::size_t STEP_WAITS_CAPACITY = 64;
} // namespace

RoutineScheduler::RoutineScheduler()
{
    // Both lists of each pair get the room, because ResumeList swaps them on every pass.
    m_frameWaits.reserve(FRAME_WAITS_CAPACITY);
    m_frameWaitsNext.reserve(FRAME_WAITS_CAPACITY);
    m_endOfFrame.reserve(STEP_WAITS_CAPACITY);
    m_endOfFrameNext.reserve(STEP_WAITS_CAPACITY);
    m_physicsStep.reserve(STEP_WAITS_CAPACITY);
    m_physicsStepNext.reserve(STEP_WAITS_CAPACITY);
}

RoutineScheduler::~RoutineScheduler()
{
    StopEverything();
}

// Runs the routine up to its first wait before returning, so the handle may already refer to a
// finished one.
RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine)
{
    if (!routine.valid()) return {};
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_records.size());
        // Records are allocated singly, so references to them hold when a routine starts others
        // and this list grows.
        m_records.push_back(std::make_unique<RoutineRecord>());
    }
    RoutineRecord& record = *m_records[index];
    // Computed before the record is reset, which would lose it. After the largest value it wraps
    // to 0 and is moved on to 1, so no started routine has generation 0.
    std::uint32_t generation = record.generation + 1;
    if (generation == 0) generation = 1;
    record = RoutineRecord{};
    record.index = index;
    record.generation = generation;
    record.scheduler = this;
    record.owner = owner;
    if (owner != nullptr) record.ownerLife = owner->lifeBlock();
    record.inUse = true;
    record.top = routine.Release();
    record.leaf = record.top;
    record.top.promise().record = &record;
    ++m_active;
    RoutineHandle handle{index, generation};
    Resume(record);
    return handle;
}

// A stopped routine leaves its entries in the lists; the generation check rejects them even after
// the record has been reused.
RoutineRecord* RoutineScheduler::Lookup(const WaitEntry& entry)
{
    if (entry.index >= m_records.size()) return nullptr;
    RoutineRecord& record = *m_records[entry.index];
    if (!record.inUse || record.generation != entry.generation) return nullptr;
    return &record;
}

// A routine with a pending stop counts as ended, though its frame still exists.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    if (!handle || handle.index >= m_records.size()) return false;
    const RoutineRecord& record = *m_records[handle.index];
    return record.inUse && record.generation == handle.generation && !record.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    if (!handle) return;
    RoutineRecord* record = Lookup(WaitEntry{handle.index, handle.generation});
    if (record == nullptr) return;
    // A running count above zero means the routine or its condition check is on the call stack.
    // Destroying the frame there would pull it from under its own code, so the release waits until
    // control returns.
    if (record->running > 0) {
        record->stopRequested = true;
        record->wait = WaitKind::None;
    } else {
        Release(*record);
    }
}

void RoutineScheduler::StopAll(const Behaviour* owner)
{
    // Walked by index, since destroying a frame runs destructors that may start routines and make
    // the list grow.
    for (std::uint32_t i = 0; i < m_records.size(); ++i) {
        RoutineRecord& record = *m_records[i];
        if (record.inUse && record.owner == owner) Stop(RoutineHandle{i, record.generation});
    }
}

void RoutineScheduler::StopEverything()
{
    for (std::uint32_t i = 0; i < m_records.size(); ++i) {
        RoutineRecord& record = *m_records[i];
        if (record.inUse) Stop(RoutineHandle{i, record.generation});
    }
}

void RoutineScheduler::Release(RoutineRecord& record)
{
    if (!record.inUse) return;
    Routine::Handle top = record.top;
    // The record is cleared before the frame is destroyed, so destructors that call back into the
    // scheduler find the routine already gone.
    record.inUse = false;
    record.top = {};
    record.leaf = {};
    record.wait = WaitKind::None;
    record.owner = nullptr;
    record.ownerLife.reset();
    record.conditionError = nullptr;
    --m_active;
    // Destroying the top frame destroys the chain: each awaited child is owned by its parent.
    if (top) {
        top.promise().record = nullptr;
        top.destroy();
    }
    // Freed last, so that a routine started by one of those destructors cannot take this record
    // too early.
    m_free.push_back(record.index);
}

bool RoutineScheduler::CheckCondition(RoutineRecord& record)
{
    // Counted as running, so that a stop from inside the check leaves the frame (and the condition
    // it holds) alone until the check has returned.
    ++record.running;
    // Stays true when the check throws: the wait ends, and the stored error can be raised in the
    // resumed routine.
    bool over = true;
    try {
        over = record.check(record.condition);
    } catch (...) {
        record.conditionError = std::current_exception();
    }
    --record.running;
    return over;
}

void RoutineScheduler::Resume(RoutineRecord& record)
{
    record.wait = WaitKind::None;
    ++record.running;
    record.leaf.resume();
    --record.running;
    // The record may be released here, so callers must not use it afterwards.
    if (record.running == 0 && (record.finished || record.stopRequested)) Release(record);
}

void RoutineScheduler::Enter(RoutineRecord& record, WaitKind kind, double until, void* condition,
                             bool (*check)(void*))
{
    // The record holds the details of its current wait, while the list entry only points to it.
    // Next-frame, timed and condition waits share the default list.
    record.wait = kind;
    record.entryFrame = m_frame;
    record.until = until;
    record.condition = condition;
    record.check = check;
    WaitEntry entry{record.index, record.generation};
    switch (kind) {
    case WaitKind::EndOfFrame:
        m_endOfFrame.push_back(entry);
        break;
    case WaitKind::PhysicsStep:
        m_physicsStep.push_back(entry);
        break;
    default:
        m_frameWaits.push_back(entry);
        break;
    }
}

void RoutineScheduler::ResumeList(std::vector<WaitEntry>& list, std::vector<WaitEntry>& spare, WaitKind kind)
{
    // Entries made while this list is walked go to the fresh list and wait for the next pass.
    std::swap(list, spare);
    // Entries whose wait is not over are put back in their old order; stale ones are dropped.
    for (const WaitEntry& entry : spare) {
        RoutineRecord* record = Lookup(entry);
        if (record == nullptr || record->stopRequested) continue;
        bool over = false;
        switch (record->wait) {
        case WaitKind::NextFrame:
            // A wait begun in frame 7 ends in frame 8 at the earliest, even if a pass still runs
            // in frame 7.
            over = m_frame > record->entryFrame;
            break;
        case WaitKind::ScaledSeconds:
            over = m_frame > record->entryFrame && m_scaledTime >= record->until;
            break;
        case WaitKind::RealSeconds:
            over = m_frame > record->entryFrame && m_realTime >= record->until;
            break;
        case WaitKind::Condition:
            // The frame test comes first, so the condition is not evaluated in the frame where the
            // wait began.
            over = m_frame > record->entryFrame && CheckCondition(*record);
            // The check may have stopped its own routine (destroying the owner, say).
            if (record->stopRequested) {
                // A stop during the check could only set the flag, so the release happens here.
                if (record->running == 0) Release(*record);
                continue;
            }
            break;
        case WaitKind::EndOfFrame:
        case WaitKind::PhysicsStep:
            over = record->wait == kind;
            break;
        case WaitKind::None:
            continue;
        }
        if (over)
            Resume(*record);
        else
            list.push_back(entry);
    }
    spare.clear();
}

void RoutineScheduler::ResumeFrameWaits()
{
    // This list holds no end-of-frame or physics waits, so the kind is not consulted.
    ResumeList(m_frameWaits, m_frameWaitsNext, WaitKind::None);
}

void RoutineScheduler::ResumeEndOfFrame()
{
    ResumeList(m_endOfFrame, m_endOfFrameNext, WaitKind::EndOfFrame);
}

void RoutineScheduler::ResumePhysicsStep()
{
    ResumeList(m_physicsStep, m_physicsStepNext, WaitKind::PhysicsStep);
}

void RoutineScheduler::SetClock(std::int64_t frame, double scaledTime, double realTime)
{
    m_frame = frame;
    m_scaledTime = scaledTime;
    m_realTime = realTime;
}

void RoutineScheduler::ReportException(RoutineRecord* record, std::exception_ptr exception)
{
    std::string context = "routine";
    // Tested through the life block first, because the owner pointer may outlive its object.
    // Routines without an owner are logged simply as a routine.
    bool ownerAlive =
        record != nullptr && record->ownerLife != nullptr && record->ownerLife->object != nullptr;
    if (ownerAlive && record->owner->gameObject() != nullptr)
        context = "routine of '" + record->owner->gameObject()->name() + "'";
    try {
        // Rethrowing is how the stored exception's type is found out.
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        Debug::LogException(error, context);
    } catch (...) {
        Debug::Write(LogType::Exception, context + ": unknown exception");
    }
}

} // namespace engine
