#pragma once

#include <cstdint>
#include <span>

namespace engine {

namespace detail {
struct JobRecord;
} // namespace detail

// Names one scheduled job (or a combination of jobs). A handle is a small value: copy it freely.
// A default handle stands for "nothing": it is always complete.
// Complete, IsCompleted and CombineDependencies are called from the main thread.
class JobHandle
{
public:
    JobHandle() = default;

    // Waits until the job and everything it depends on have run. The calling thread helps run
    // jobs while it waits. Completing a default or an already completed handle does nothing.
    void Complete() const;

    // True once the job has run (always true for a default handle).
    bool IsCompleted() const;

    // A handle that completes once all the given handles have completed.
    static JobHandle CombineDependencies(JobHandle first, JobHandle second);
    static JobHandle CombineDependencies(JobHandle first, JobHandle second, JobHandle third);
    static JobHandle CombineDependencies(std::span<const JobHandle> handles);

private:
    friend class JobScheduler;

    JobHandle(detail::JobRecord* record, std::uint32_t generation)
        : m_record(record), m_generation(generation)
    {
    }

    // The record is pooled: once its job has run the record's generation moves on, so a stale
    // handle reads as completed.
    detail::JobRecord* m_record = nullptr;
    std::uint32_t m_generation = 0;
};

} // namespace engine
