#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class AsyncOperation;
class RoutineScheduler;
struct RoutineRecord;

// Names a started routine, for StopRoutine. A default handle names nothing.
struct RoutineHandle
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A routine: a coroutine that waits across frames. Start it with Behaviour::StartRoutine, or
// `co_await` it from another routine (which then resumes in the same frame in which it ends).
//
// Inside `co_await`, do not build temporaries that own memory (a lambda capturing a std::string or a
// shared_ptr, a brace-initialised struct with such members): g++ 12 destroys them twice. Store such a
// lambda in a named local first; the engine's waits take lvalue predicates by reference.
class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type
    {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset()
    {
        if (m_handle) {
            Handle handle = std::exchange(m_handle, {});
            handle.destroy();
        }
    }

    Handle m_handle;
};

enum class WaitKind : std::uint8_t
{
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    EndOfFrame,
    PhysicsStep,
    Condition,
};

// The scheduler's record of one started routine (and the chain of routines it awaits).
struct RoutineRecord
{
    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    // The owner's life block: the routine may outlive its owner inside the call that destroys it.
    std::shared_ptr<detail::ObjectLife> ownerLife;
    Routine::Handle top;
    std::coroutine_handle<> leaf;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool inUse = false;
    bool finished = false;
    bool stopRequested = false;
    int running = 0;
    WaitKind wait = WaitKind::None;
    std::int64_t entryFrame = 0;
    double until = 0.0;
    void* condition = nullptr;
    bool (*check)(void*) = nullptr; // true when the wait is over
    // What the condition threw when the scheduler checked it; rethrown inside the routine.
    std::exception_ptr conditionError;
};

// Waits. Each is checked on entry where it can be over at once; see the frame-loop rules.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds
{
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime
{
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

struct WaitForPhysicsStep
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// The part every condition wait shares (predicates, wait objects, async operations). The scheduler
// checks the condition once per frame; when the check throws, the exception is thrown again inside
// the waiting routine, at its `co_await`: it ends that routine (logged with its object), the routine
// waiting on it resumes as if it had ended, and the frame goes on.
class ConditionWait
{
public:
    void await_resume() const { RethrowError(); }

protected:
    void Suspend(Routine::Handle handle, void* condition, bool (*check)(void*));

private:
    void RethrowError() const;
    Routine::Handle m_waiting;
};

// Waits until the predicate is true. An lvalue predicate is held by reference, an rvalue by value.
template <class F> class WaitUntil : public ConditionWait
{
public:
    explicit WaitUntil(F&& predicate) : m_predicate(std::forward<F>(predicate)) {}
    bool await_ready() { return static_cast<bool>(m_predicate()); }
    void await_suspend(Routine::Handle handle) { Suspend(handle, this, &Check); }

private:
    static bool Check(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->m_predicate()); }
    F m_predicate;
};
template <class F> WaitUntil(F&&) -> WaitUntil<F>;

// Waits while the predicate is true.
template <class F> class WaitWhile : public ConditionWait
{
public:
    explicit WaitWhile(F&& predicate) : m_predicate(std::forward<F>(predicate)) {}
    bool await_ready() { return !static_cast<bool>(m_predicate()); }
    void await_suspend(Routine::Handle handle) { Suspend(handle, this, &Check); }

private:
    static bool Check(void* self) { return !static_cast<bool>(static_cast<WaitWhile*>(self)->m_predicate()); }
    F m_predicate;
};
template <class F> WaitWhile(F&&) -> WaitWhile<F>;

// A wait object: `co_await object` waits while KeepWaiting() is true (checked on entry).
class WaitObject
{
public:
    virtual ~WaitObject() = default;
    virtual bool KeepWaiting() = 0;
};

class WaitObjectAwaiter : public ConditionWait
{
public:
    explicit WaitObjectAwaiter(WaitObject& object) : m_object(&object) {}
    bool await_ready() { return !m_object->KeepWaiting(); }
    void await_suspend(Routine::Handle handle);

private:
    WaitObject* m_object;
};
inline WaitObjectAwaiter operator co_await(WaitObject& object)
{
    return WaitObjectAwaiter(object);
}

// Runs routines and their waits. One per world.
class RoutineScheduler
{
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;

    // The frame loop's resumption points.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    void ResumePhysicsStep();

    // The clocks that waits are measured against; set by the frame loop.
    void SetClock(std::int64_t frame, double scaledTime, double realTime);
    std::int64_t frame() const { return m_frame; }
    double scaledTime() const { return m_scaledTime; }
    double realTime() const { return m_realTime; }

    std::size_t activeCount() const { return m_active; }

    // Used by the waits.
    void Enter(RoutineRecord& record, WaitKind kind, double until = 0.0, void* condition = nullptr,
               bool (*check)(void*) = nullptr);
    static void ReportException(RoutineRecord* record, std::exception_ptr exception);

private:
    struct WaitEntry
    {
        std::uint32_t index;
        std::uint32_t generation;
    };

    RoutineRecord* Lookup(const WaitEntry& entry);
    // Runs the condition's check; a throwing check counts as over, its exception kept for the routine.
    bool CheckCondition(RoutineRecord& record);
    void Resume(RoutineRecord& record);
    void Release(RoutineRecord& record);
    void ResumeList(std::vector<WaitEntry>& list, std::vector<WaitEntry>& next, WaitKind kind);

    std::vector<std::unique_ptr<RoutineRecord>> m_records;
    std::vector<std::uint32_t> m_free;
    std::vector<WaitEntry> m_frameWaits, m_frameWaitsNext;
    std::vector<WaitEntry> m_endOfFrame, m_endOfFrameNext;
    std::vector<WaitEntry> m_physicsStep, m_physicsStepNext;
    std::size_t m_active = 0;
    std::int64_t m_frame = 0;
    double m_scaledTime = 0.0;
    double m_realTime = 0.0;
};

} // namespace engine
