#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>

#include "engine/jobs/JobHandle.h"

namespace engine {

namespace detail {

enum class JobKind
{
    Single,     // Execute() once
    Sequential, // Execute(i) for every index, in order, on one thread
    Parallel,   // Execute(i) for every index, in batches spread over the workers
};

// What the scheduler needs to know about a job type to keep a copy of it and run it.
struct JobOps
{
    std::size_t size;
    std::size_t alignment;
    const std::type_info* type;
    void (*copy)(void* destination, const void* source);
    void (*destroy)(void* job) noexcept;
    void (*execute)(void* job);
    void (*executeRange)(void* job, int begin, int end);
};

} // namespace detail

// The process's job scheduler over a oneTBB arena. Jobs are value structs copied into pooled
// records, so scheduling allocates nothing once the pool has grown to the frame's needs.
//
// Multi-threaded mode (the default): a job starts on a worker as soon as its dependency has
// completed. Single-threaded mode (for tests): nothing runs until a handle is completed; then the
// jobs run on the calling thread, one after the other in the order they were scheduled (indices of
// a parallel-for in increasing order), up to the completed one.
//
// Schedule, Complete and the settings below are main-thread operations; job bodies run on the
// workers and must not schedule or complete jobs themselves.
class JobScheduler
{
public:
    static JobScheduler& Instance();

    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Threads that run jobs in multi-threaded mode, the waiting main thread included
    // (default: the machine's concurrency).
    int threadCount() const;
    // Completes every scheduled job, then uses `count` threads (at least 1).
    void SetThreadCount(int count);

    bool singleThreaded() const;
    // Completes every scheduled job, then switches mode.
    void SetSingleThreaded(bool singleThreaded);

    // Completes every scheduled job, reports every NativeArray that was never disposed (and frees
    // it) and stops the worker threads. The next schedule starts them again with the same settings.
    void Shutdown();

    // The type-erased entry of Schedule and ScheduleParallel: copies `job` into a record and
    // schedules it after `dependsOn`.
    JobHandle Submit(const detail::JobOps& ops, const void* job, detail::JobKind kind, int length,
                     int batchSize, JobHandle dependsOn);

    // Registers `step(context)` to run on the main thread once `handle` has completed: for work that
    // must not run on a worker, such as applying a job's writes to engine objects. Complete runs the
    // steps of every completed job after its wait; the current Runtime runs them at the end of each
    // frame for jobs nobody completes; switching mode, shutdown and the scheduler's end run them too.
    void AddMainThreadStep(JobHandle handle, void (*step)(void* context), void* context);

    // Runs the main-thread steps of every job that has completed, in the order they were added.
    void RunCompletedMainThreadSteps();

private:
    friend class JobHandle;

    JobScheduler();
    ~JobScheduler();

    void Complete(JobHandle handle);
    bool IsCompleted(JobHandle handle) const;
    JobHandle Combine(std::span<const JobHandle> handles);

    static detail::JobRecord* RecordOf(JobHandle handle) { return handle.m_record; }
    static std::uint32_t GenerationOf(JobHandle handle) { return handle.m_generation; }

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
