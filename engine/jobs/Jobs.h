#pragma once

#include <concepts>
#include <memory>
#include <new>
#include <typeinfo>

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/JobScheduler.h"
#include "engine/jobs/NativeArray.h"

namespace engine {

// A job runs once: a copyable struct with `void Execute()`.
template <class J>
concept IJob = std::copy_constructible<J> && requires(J& job)
{
    job.Execute();
};

// A job runs once per index: a copyable struct with `void Execute(int index)`.
template <class J>
concept IJobFor = std::copy_constructible<J> && requires(J& job, int index)
{
    job.Execute(index);
};

namespace detail {

template <class J> void CopyJob(void* destination, const void* source)
{
    ::new (destination) J(*static_cast<const J*>(source));
}

template <class J> void DestroyJob(void* job) noexcept
{
    std::destroy_at(static_cast<J*>(job));
}

template <class J> void ExecuteJob(void* job)
{
    static_cast<J*>(job)->Execute();
}

template <class J> void ExecuteJobRange(void* job, int begin, int end)
{
    J& typed = *static_cast<J*>(job);
    for (int index = begin; index < end; ++index)
        typed.Execute(index);
}

template <class J> constexpr void (*ExecutePointer())(void*)
{
    if constexpr (IJob<J>)
        return &ExecuteJob<J>;
    else
        return nullptr;
}

template <class J> constexpr void (*ExecuteRangePointer())(void*, int, int)
{
    if constexpr (IJobFor<J>)
        return &ExecuteJobRange<J>;
    else
        return nullptr;
}

template <class J>
inline const JobOps JOB_OPS = {
    sizeof(J),
    alignof(J),
    &typeid(J),
    &CopyJob<J>,
    &DestroyJob<J>,
    ExecutePointer<J>(),
    ExecuteRangePointer<J>(),
};

} // namespace detail

// Schedules a copy of `job` to run once, after `dependsOn` has completed.
template <IJob J> JobHandle Schedule(const J& job, JobHandle dependsOn = {})
{
    return JobScheduler::Instance().Submit(detail::JOB_OPS<J>, &job, detail::JobKind::Single, 0, 1,
                                           dependsOn);
}

// Schedules a copy of `job` to run Execute(i) for i in [0, arrayLength), in order, on one worker.
template <IJobFor J> JobHandle Schedule(const J& job, int arrayLength, JobHandle dependsOn = {})
{
    return JobScheduler::Instance().Submit(detail::JOB_OPS<J>, &job, detail::JobKind::Sequential, arrayLength,
                                           1, dependsOn);
}

// Schedules a copy of `job` to run Execute(i) for i in [0, arrayLength) on the workers, in batches of
// `innerBatchSize` consecutive indices (each batch runs on one thread, in order). All batches share
// the one copy: Execute(i) should write only what belongs to index i.
template <IJobFor J>
JobHandle ScheduleParallel(const J& job, int arrayLength, int innerBatchSize, JobHandle dependsOn = {})
{
    return JobScheduler::Instance().Submit(detail::JOB_OPS<J>, &job, detail::JobKind::Parallel, arrayLength,
                                           innerBatchSize, dependsOn);
}

} // namespace engine
