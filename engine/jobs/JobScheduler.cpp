/*
 * Runs jobs on a oneTBB arena, or one by one on the calling thread. Submit copies the job into a
 * pooled record and LinkLocked counts its unfinished dependencies; at zero MakeReadyLocked hands
 * it to the arena. Run executes it, then FinishLocked moves the generation on, releases the
 * successors and returns the record to the pool. Complete waits for a handle's record and then
 * runs the main-thread steps that have become due. One mutex guards the pool, the generations and
 * the dependency links, while the step list and the settings belong to the main thread.
 */
#include "engine/jobs/JobScheduler.h"

#include <cassert>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/jobs/NativeArray.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

namespace detail {

// One scheduled job (or combination of handles). Records are pooled and reused; `generation`
// moves on when the job completes, which is what makes older handles read as completed.
struct JobRecord
{
    // Jobs up to this many bytes are stored inside the record; Submit puts larger or over-aligned
    // ones on the heap.
    static constexpr std::size_t INLINE_SIZE = 256;

    // Guarded by the scheduler's mutex.
    std::uint32_t generation = 0;
    // True from LinkLocked to FinishLocked. CompleteAll uses it to skip records that are in the
    // pool.
    bool inFlight = false;
    int pendingDependencies = 0;
    std::vector<JobRecord*> successors;

    // Written by the main thread when scheduling; read by the thread that runs the job.
    bool combined = false;
    const JobOps* ops = nullptr;
    JobKind kind = JobKind::Single;
    int length = 0;
    int batchSize = 1;
    void* job = nullptr;
    bool jobOnHeap = false;
    // Kept after the job completes and replaced on reuse; by then the generations in it may be
    // stale, so each entry is checked before use.
    std::vector<JobHandle> dependencies; // main thread only

    // Tracks the task that runs this record, so a waiter can tell when the task itself has
    // returned, which is later than the generation change.
    tbb::task_group group;
    alignas(std::max_align_t) std::byte storage[INLINE_SIZE];
};

} // namespace detail

using detail::JobRecord;

namespace {

// Runs the main-thread steps of the jobs that nobody completes, once per frame.
class JobStepsSubsystem : public Subsystem
{
public:
    void OnEndOfFrame() override { JobScheduler::Instance().RunCompletedMainThreadSteps(); }
};

// The context is a raw pointer that is not owned here: it must stay valid until the step has run.
struct MainThreadStep
{
    JobHandle handle;
    void (*step)(void*);
    void* context;
};

} // namespace

// Methods ending in Locked expect the caller to hold the mutex. It is not recursive, so they must
// not call Run or Complete, which take it themselves.
struct JobScheduler::Impl
{
    mutable std::mutex mutex;
    // Owns every record and only grows until the scheduler ends. Each record has its own
    // allocation, so the raw pointers in handles, successors and the free list survive growth of
    // the vector.
    std::vector<std::unique_ptr<JobRecord>> records;
    std::vector<JobRecord*> freeRecords;
    // Single-threaded mode: every scheduled job in schedule order, which is a valid run order
    // because a job can only depend on jobs scheduled before it.
    std::vector<JobRecord*> serialQueue;
    // Index of the next job to run. Entries before it have been taken already; moving an index
    // avoids erasing from the front.
    std::size_t serialHead = 0;
    std::unique_ptr<tbb::task_arena> arena;
    std::vector<MainThreadStep> mainThreadSteps; // main thread only
    int threadCount = tbb::info::default_concurrency();
    bool singleThreaded = false;

    // Created on first use and again after a settings change has reset it. With threadCount 8 the
    // arena has 7 places for workers and one kept for the waiting main thread.
    tbb::task_arena& Arena()
    {
        if (!arena) {
            if (singleThreaded)
                arena = std::make_unique<tbb::task_arena>(1, 1); // no workers: jobs run in Complete
            else if (threadCount > 1)
                arena = std::make_unique<tbb::task_arena>(threadCount, 1); // one slot for the waiting thread
            else
                arena = std::make_unique<tbb::task_arena>(1, 0); // one worker
            arena->initialize();
        }
        return *arena;
    }

    // A reused record still holds values from its last job, so the caller must set the fields it
    // relies on before linking it.
    JobRecord& AcquireLocked()
    {
        if (freeRecords.empty()) {
            records.push_back(std::make_unique<JobRecord>());
            return *records.back();
        }
        JobRecord* record = freeRecords.back();
        freeRecords.pop_back();
        return *record;
    }

    // A handle matches its record only while the generations agree. A handle made at generation 4
    // is done once FinishLocked moves the record to 5, and the next job in that record gets a
    // handle with 5.
    static bool IsDoneLocked(const JobRecord& record, std::uint32_t generation)
    {
        return record.generation != generation;
    }

    // Makes `record` wait for every unfinished one of its dependencies; starts it when there are none.
    void LinkLocked(JobRecord& record)
    {
        record.inFlight = true;
        record.pendingDependencies = 0;
        for (const JobHandle& dependency : record.dependencies) {
            JobRecord* other = RecordOf(dependency);
            if (other == nullptr || IsDoneLocked(*other, GenerationOf(dependency))) continue;
            // The mutex is held from the check above to here, so the dependency cannot finish in
            // between and leave this record waiting forever. A handle listed twice is added and
            // counted twice, and FinishLocked also decrements twice, so the count still reaches
            // zero.
            other->successors.push_back(&record);
            ++record.pendingDependencies;
        }
        // Combinations have no work to run, so they stay out of the queue and finish along with
        // their last dependency.
        if (!record.combined && singleThreaded) serialQueue.push_back(&record);
        if (record.pendingDependencies == 0) MakeReadyLocked(record);
    }

    // A combination finishes on the spot, which may release further records recursively. A real
    // job is only enqueued, never run here, so Run does not try to take the mutex this thread
    // already holds. In single-threaded mode the job is already in serialQueue and nothing more is
    // needed.
    void MakeReadyLocked(JobRecord& record)
    {
        if (record.combined)
            FinishLocked(record);
        else if (!singleThreaded)
            arena->enqueue(record.group.defer([this, &record] { Run(record); }));
    }

    void FinishLocked(JobRecord& record)
    {
        ++record.generation;
        record.inFlight = false;
        for (JobRecord* successor : record.successors)
            if (--successor->pendingDependencies == 0) MakeReadyLocked(*successor);
        record.successors.clear();
        // From here the record can be given to a new job, so nothing of the old job may be used
        // after this.
        freeRecords.push_back(&record);
    }

    void Execute(JobRecord& record)
    {
        const detail::JobOps& ops = *record.ops;
        switch (record.kind) {
        case detail::JobKind::Single:
            ops.execute(record.job);
            break;
        case detail::JobKind::Sequential:
            ops.executeRange(record.job, 0, record.length);
            break;
        case detail::JobKind::Parallel:
            // One batch needs no splitting. A length of 0 also ends here, since batchSize is at
            // least 1, and runs no index.
            if (singleThreaded || record.length <= record.batchSize) {
                ops.executeRange(record.job, 0, record.length);
                break;
            }
            {
                const int length = record.length;
                const int batchSize = record.batchSize;
                // Rounds up without the overflow that adding batchSize to length first could
                // cause. Length 10 with batchSize 4 gives 9 / 4 + 1 = 3 batches: 0 to 4, 4 to 8
                // and 8 to 10, ends excluded.
                const int batches = (length - 1) / batchSize + 1;
                void* job = record.job;
                // Isolated, so that this thread only helps with its own batches while it waits.
                tbb::this_task_arena::isolate([&] {
                    tbb::parallel_for(
                        tbb::blocked_range<int>(0, batches, 1),
                        [&](const tbb::blocked_range<int>& range) {
                            for (int batch = range.begin(); batch != range.end(); ++batch) {
                                const int begin = batch * batchSize;
                                // Compares the remaining length instead of begin + batchSize,
                                // which could overflow near the largest int. In the example above
                                // the last batch has 2 indices left, so it ends at 10.
                                const int end = length - begin > batchSize ? begin + batchSize : length;
                                ops.executeRange(job, begin, end);
                            }
                        },
                        tbb::simple_partitioner());
                });
            }
            break;
        }
    }

    // An exception is logged and goes no further: the job still counts as completed and its
    // successors run. In a parallel job, an exception may keep batches that have not started from
    // running.
    void Run(JobRecord& record)
    {
        try {
            Execute(record);
        } catch (const std::exception& exception) {
            Debug::LogException(exception, fmt::format("Job {}", DemangledName(*record.ops->type)));
        } catch (...) {
            Debug::LogError(
                fmt::format("Job {}: an exception of unknown type", DemangledName(*record.ops->type)));
        }
        // Must come before FinishLocked, after which the main thread may place another job in the
        // same storage. It runs outside the mutex, so a job's destructor does not hold up other
        // threads.
        ReleaseJob(record);
        std::lock_guard lock(mutex);
        FinishLocked(record);
    }

    static void ReleaseJob(JobRecord& record)
    {
        if (record.job == nullptr) return;
        record.ops->destroy(record.job);
        if (record.jobOnHeap) ::operator delete(record.job, std::align_val_t(record.ops->alignment));
        record.job = nullptr;
        record.jobOnHeap = false;
    }

    // Runs queued jobs in schedule order until the wanted one is done, related to it or not. With
    // A, B and C queued, completing B runs A and B and leaves C with serialHead at 2.
    void CompleteSerial(JobRecord& record, std::uint32_t generation)
    {
        Arena().execute([&] {
            for (;;) {
                JobRecord* next = nullptr;
                {
                    std::lock_guard lock(mutex);
                    if (IsDoneLocked(record, generation) || serialHead == serialQueue.size()) return;
                    next = serialQueue[serialHead++];
                    // An emptied queue starts over at index 0, so its storage is reused instead of
                    // growing with each job.
                    if (serialHead == serialQueue.size()) {
                        serialQueue.clear();
                        serialHead = 0;
                    }
                    assert(next->pendingDependencies == 0);
                }
                Run(*next);
            }
        });
    }

    void CompleteParallel(JobRecord& record, std::uint32_t generation)
    {
        {
            // A stale handle must stop here, because its record may already belong to a newer job.
            // The lock ends with this block, as the workers need it to finish the jobs waited for
            // below.
            std::lock_guard lock(mutex);
            if (IsDoneLocked(record, generation)) return;
        }
        // Once its dependencies have completed, the record has been handed to the arena (or, for
        // a combination, has completed): the thread that finished the last dependency did so
        // before that dependency's task returned.
        for (const JobHandle& dependency : record.dependencies)
            if (JobRecord* other = RecordOf(dependency)) CompleteParallel(*other, GenerationOf(dependency));
        // Waiting inside the arena lets this thread take on its tasks in the meantime.
        Arena().execute([&] { record.group.wait(); });
        assert(IsCompleted(record, generation));
    }

    bool IsCompleted(const JobRecord& record, std::uint32_t generation) const
    {
        std::lock_guard lock(mutex);
        return IsDoneLocked(record, generation);
    }

    void Complete(JobRecord& record, std::uint32_t generation)
    {
        if (singleThreaded)
            CompleteSerial(record, generation);
        else
            CompleteParallel(record, generation);
    }

    void CompleteAll()
    {
        if (singleThreaded) {
            while (serialHead < serialQueue.size()) {
                // Completing the last queued job first runs everything queued before it.
                JobRecord& last = *serialQueue.back();
                Complete(last, last.generation);
            }
        }
        for (const std::unique_ptr<JobRecord>& record : records) {
            std::uint32_t generation = 0;
            {
                std::lock_guard lock(mutex);
                if (!record->inFlight) continue;
                generation = record->generation;
            }
            Complete(*record, generation);
        }
        // Let the tasks that have finished their jobs return before the arena goes.
        if (arena && !singleThreaded)
            arena->execute([&] {
                for (const std::unique_ptr<JobRecord>& record : records)
                    record->group.wait();
            });
    }

    static JobRecord* RecordOf(JobHandle handle) { return JobScheduler::RecordOf(handle); }
    static std::uint32_t GenerationOf(JobHandle handle) { return JobScheduler::GenerationOf(handle); }
};

JobScheduler& JobScheduler::Instance()
{
    static JobScheduler s_instance;
    return s_instance;
}

JobScheduler::JobScheduler() : m_impl(std::make_unique<Impl>())
{
    // The registry then outlives the scheduler, whose last steps may still touch registered objects.
    detail::EnsureNativeRegistry();
}

JobScheduler::~JobScheduler()
{
    m_impl->CompleteAll();
    RunCompletedMainThreadSteps();
    m_impl->arena.reset();
}

int JobScheduler::threadCount() const
{
    return m_impl->threadCount;
}

// The count is checked first, so a bad value changes nothing. An arena keeps the size it was
// created with, so it is dropped and the next Arena call builds one with the new count. In
// single-threaded mode the count is only stored for later.
void JobScheduler::SetThreadCount(int count)
{
    if (count < 1)
        throw ArgumentOutOfRangeException(fmt::format("Job thread count must be at least 1 (was {})", count));
    m_impl->CompleteAll();
    RunCompletedMainThreadSteps();
    m_impl->threadCount = count;
    m_impl->arena.reset();
}

bool JobScheduler::singleThreaded() const
{
    return m_impl->singleThreaded;
}

// Jobs are drained first because the two modes keep waiting work in different places: a job left
// in serialQueue would not be run by CompleteParallel.
void JobScheduler::SetSingleThreaded(bool singleThreaded)
{
    m_impl->CompleteAll();
    RunCompletedMainThreadSteps();
    m_impl->singleThreaded = singleThreaded;
    m_impl->arena.reset();
}

void JobScheduler::Shutdown()
{
    // Jobs and their steps may still use native arrays, so both finish before the leak check and
    // the release.
    m_impl->CompleteAll();
    RunCompletedMainThreadSteps();
    m_impl->arena.reset();
    NativeArrayLeakCheck();
    detail::ReleaseAllNative();
}

JobHandle JobScheduler::Submit(const detail::JobOps& ops, const void* job, detail::JobKind kind, int length,
                               int batchSize, JobHandle dependsOn)
{
    if (length < 0)
        throw ArgumentOutOfRangeException(fmt::format("Job array length must be >= 0 (was {})", length));
    if (batchSize < 1)
        throw ArgumentOutOfRangeException(
            fmt::format("Job inner batch size must be at least 1 (was {})", batchSize));

    Impl& impl = *m_impl;
    // The arena must exist before linking, because MakeReadyLocked uses the pointer directly and
    // may do so on a worker.
    impl.Arena();
    JobRecord* record = nullptr;
    {
        std::lock_guard lock(impl.mutex);
        record = &impl.AcquireLocked();
    }

    const bool onHeap = ops.size > JobRecord::INLINE_SIZE || ops.alignment > alignof(std::max_align_t);
    void* storage = onHeap ? ::operator new(ops.size, std::align_val_t(ops.alignment)) : record->storage;
    try {
        ops.copy(storage, job);
    } catch (...) {
        if (onHeap) ::operator delete(storage, std::align_val_t(ops.alignment));
        std::lock_guard lock(impl.mutex);
        // The record was never linked, so its generation is unchanged and it can go straight back
        // to the pool.
        impl.freeRecords.push_back(record);
        throw;
    }

    record->combined = false;
    record->ops = &ops;
    record->kind = kind;
    record->length = length;
    record->batchSize = batchSize;
    record->job = storage;
    record->jobOnHeap = onHeap;
    record->dependencies.clear();
    if (dependsOn.m_record != nullptr) record->dependencies.push_back(dependsOn);

    std::lock_guard lock(impl.mutex);
    // Read under the same lock as the linking. Once the lock is released a worker may finish the
    // job, and a generation read then would belong to the record's next use.
    const std::uint32_t generation = record->generation;
    impl.LinkLocked(*record);
    return JobHandle(record, generation);
}

void JobScheduler::Complete(JobHandle handle)
{
    if (handle.m_record != nullptr) m_impl->Complete(*handle.m_record, handle.m_generation);
    RunCompletedMainThreadSteps();
}

void JobScheduler::AddMainThreadStep(JobHandle handle, void (*step)(void* context), void* context)
{
    // The step does not run here even if the handle has already completed; it waits for the next
    // RunCompletedMainThreadSteps.
    m_impl->mainThreadSteps.push_back({handle, step, context});
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->Get<JobStepsSubsystem>();
}

void JobScheduler::RunCompletedMainThreadSteps()
{
    std::vector<MainThreadStep>& steps = m_impl->mainThreadSteps;
    // Each step leaves the list before it runs, so a step may add steps of its own.
    for (std::size_t i = 0; i < steps.size();) {
        if (!IsCompleted(steps[i].handle)) {
            ++i;
            continue;
        }
        // Copied because erasing moves the later entries down. The index stays put for the same
        // reason: the next step is now at i.
        const MainThreadStep step = steps[i];
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i));
        step.step(step.context);
    }
}

bool JobScheduler::IsCompleted(JobHandle handle) const
{
    return handle.m_record == nullptr || m_impl->IsCompleted(*handle.m_record, handle.m_generation);
}

JobHandle JobScheduler::Combine(std::span<const JobHandle> handles)
{
    Impl& impl = *m_impl;
    std::lock_guard lock(impl.mutex);
    int pending = 0;
    JobHandle single;
    for (const JobHandle& handle : handles)
        if (handle.m_record != nullptr && !Impl::IsDoneLocked(*handle.m_record, handle.m_generation)) {
            ++pending;
            single = handle;
        }
    // With nothing unfinished this is a default handle, and with one unfinished job it is that
    // job's own handle, so neither case uses a record.
    if (pending <= 1) return single;

    JobRecord& record = impl.AcquireLocked();
    record.combined = true;
    record.ops = nullptr;
    record.job = nullptr;
    record.jobOnHeap = false;
    // Finished and default handles are copied too; LinkLocked skips them.
    record.dependencies.assign(handles.begin(), handles.end());
    const std::uint32_t generation = record.generation;
    impl.LinkLocked(record);
    return JobHandle(&record, generation);
}

void JobHandle::Complete() const
{
    // A default handle returns without running main-thread steps, while an already completed one
    // still runs those that are due.
    if (m_record != nullptr) JobScheduler::Instance().Complete(*this);
}

bool JobHandle::IsCompleted() const
{
    return m_record == nullptr || JobScheduler::Instance().IsCompleted(*this);
}

JobHandle JobHandle::CombineDependencies(JobHandle first, JobHandle second)
{
    const JobHandle handles[] = {first, second};
    return JobScheduler::Instance().Combine(handles);
}

JobHandle JobHandle::CombineDependencies(JobHandle first, JobHandle second, JobHandle third)
{
    const JobHandle handles[] = {first, second, third};
    return JobScheduler::Instance().Combine(handles);
}

JobHandle JobHandle::CombineDependencies(std::span<const JobHandle> handles)
{
    return JobScheduler::Instance().Combine(handles);
}

} // namespace engine
