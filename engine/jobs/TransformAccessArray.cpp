/*
 * Runs jobs over copied transform poses and applies the results on the main thread. Scheduling
 * begins by copying the poses if no job is pending, or by chaining onto the last job otherwise;
 * once the job is submitted, it is counted and a completion step is attached. The step that brings
 * the count to zero writes changed poses back. Jobs hold raw pointers into the pose buffers, and
 * poses match transforms by index, so every edit of the list completes the pending jobs first.
 * Handles compare their version with the registry slot before they touch the shared state.
 */
#include "engine/jobs/TransformAccessArray.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {

namespace {
// A transform job is cut into about this many batches per thread, so that uneven batches still spread.
constexpr int BATCHES_PER_THREAD = 4;
} // namespace

// Shared by all copies of one array and owned by the registry slot, which deletes it through
// Release. Neither poses nor details may be resized while pendingJobs is above zero.
struct TransformArrayState
{
    std::vector<Ref<Transform>> transforms;
    // The poses the pending jobs read and write; only touched on the main thread while no job of
    // this array is pending.
    std::vector<TransformAccess> poses;
    // The local transforms of the last copy, when a job asked for them (read-only for the jobs).
    std::vector<TransformDetails> details;
    // Tells whether the current snapshot filled details. BeginTransformJob checks it before a job
    // that needs them may join the pending ones.
    bool detailsCopied = false;
    JobHandle lastJob;
    // Jobs that have passed EndTransformJob but whose Finish has not run yet.
    int pendingJobs = 0;

    void Snapshot(bool withDetails)
    {
        poses.resize(transforms.size());
        detailsCopied = withDetails;
        if (withDetails) details.resize(transforms.size());
        for (std::size_t i = 0; i < transforms.size(); ++i) {
            TransformAccess& pose = poses[i];
            // The reset clears old change flags and leaves a destroyed or null entry with the
            // default pose, marked invalid.
            pose = TransformAccess();
            if (withDetails) details[i] = TransformDetails();
            const Transform* transform = transforms[i].get();
            if (transform == nullptr) continue;
            pose.m_valid = true;
            pose.m_position = transform->position();
            pose.m_rotation = transform->rotation();
            pose.m_activeWhenScheduled = transform->gameObject()->activeInHierarchy();
            if (withDetails)
                details[i] = TransformDetails{transform->localPosition(), transform->localRotation(),
                                              transform->localScale(), transform->localToWorldMatrix()};
        }
    }

    void WriteBack()
    {
        for (std::size_t i = 0; i < poses.size(); ++i) {
            TransformAccess& pose = poses[i];
            const std::uint8_t changed = pose.m_changed;
            // Cleared before any skip below, so a change that is not applied now cannot be applied
            // by a later write-back.
            pose.m_changed = 0;
            if (changed == 0) continue;
            Transform* transform = transforms[i].get();
            if (transform == nullptr) continue;
            // Only a change from active to inactive drops the write. A transform that was already
            // inactive at the snapshot still receives it.
            if (pose.m_activeWhenScheduled && !transform->gameObject()->activeInHierarchy()) continue;
            // The flags combine as bits: 1 is position only, 2 is rotation only, and 3 sets both
            // in one call.
            const bool position = (changed & TransformAccess::POSITION_CHANGED) != 0;
            const bool rotation = (changed & TransformAccess::ROTATION_CHANGED) != 0;
            if (position && rotation)
                transform->SetPositionAndRotation(pose.m_position, pose.m_rotation);
            else if (position)
                transform->SetPosition(pose.m_position);
            else
                transform->SetRotation(pose.m_rotation);
        }
    }

    // Runs on the main thread once a job of this array has completed.
    static void Finish(void* context)
    {
        TransformArrayState& state = *static_cast<TransformArrayState*>(context);
        // With two jobs pending, the first completion lowers the count to 1 and writes nothing,
        // because the second job still uses the buffer. The second completion reaches 0 and writes
        // for both.
        if (--state.pendingJobs == 0) {
            state.lastJob = {};
            state.WriteBack();
        }
    }

    // Before the list changes or goes: runs the pending jobs and applies their writes.
    void CompletePending()
    {
        // Each job depends on the one before it, so completing the last completes the whole chain.
        if (pendingJobs > 0) lastJob.Complete();
    }

    static void Release(void* state) { delete static_cast<TransformArrayState*>(state); }
};

TransformJobBinding BeginTransformJob(TransformArrayState& state, JobHandle dependsOn,
                                      bool readsLocalTransform)
{
    // The pending jobs were scheduled without the local transforms: they finish first.
    if (readsLocalTransform && state.pendingJobs > 0 && !state.detailsCopied) state.CompletePending();
    // This test comes after the possible completion above, which brings the count to zero and so
    // leads to a fresh snapshot. A job that joins pending ones reuses the buffer and must wait for
    // the last of them.
    if (state.pendingJobs == 0)
        state.Snapshot(readsLocalTransform);
    else
        dependsOn = JobHandle::CombineDependencies(dependsOn, state.lastJob);
    const int length = static_cast<int>(state.poses.size());
    const int batches = BATCHES_PER_THREAD * JobScheduler::Instance().threadCount();
    // Rounds up so that the batch count stays within the target. With 8 threads the target is 32,
    // and 100 entries give (100 + 31) / 32 = 4 per batch, or 25 batches. An empty list would give
    // 0, which max raises to 1.
    const int batchSize = std::max(1, (length + batches - 1) / batches);
    return {state.poses.data(), readsLocalTransform ? state.details.data() : nullptr, length, batchSize,
            dependsOn};
}

void EndTransformJob(TransformArrayState& state, JobHandle scheduled)
{
    // Counted before the step is attached, so Finish finds this job in the count whenever it runs.
    ++state.pendingJobs;
    state.lastJob = scheduled;
    JobScheduler::Instance().AddMainThreadStep(scheduled, &TransformArrayState::Finish, &state);
}

} // namespace detail

namespace {

// The registry slot stores this pointer, not a copy of the text, so it has to be a static string.
constexpr const char* CLASS_NAME = "TransformAccessArray";

// The local transform of the entry being executed on this thread, while a job that reads it runs.
thread_local const detail::TransformDetails* t_currentDetails = nullptr;

} // namespace

namespace detail {

TransformDetailsScope::TransformDetailsScope(const TransformDetails* details)
{
    t_currentDetails = details;
}

TransformDetailsScope::~TransformDetailsScope()
{
    // Resets to null instead of an earlier value, so a thread can hold just one scope at a time.
    // As a destructor, it also runs when Execute throws.
    t_currentDetails = nullptr;
}

const TransformDetails* TransformDetailsScope::Current()
{
    return t_currentDetails;
}

} // namespace detail

// The result depends on the calling thread, not on a particular TransformAccess: it is the entry
// whose Execute is running here.
const detail::TransformDetails& TransformAccess::Details()
{
    const detail::TransformDetails* current = detail::TransformDetailsScope::Current();
    if (current == nullptr)
        throw InvalidOperationException(
            "TransformAccess: the job reads the local transform without declaring "
            "READS_LOCAL_TRANSFORM, so it was not copied");
    return *current;
}

namespace {

[[noreturn]] void ThrowIndex(int index, int length)
{
    throw IndexOutOfRangeException(
        fmt::format("Index {} is out of range of the TransformAccessArray's length {}", index, length));
}

} // namespace

TransformAccessArray::TransformAccessArray(int capacity, Allocator allocator)
{
    if (capacity < 0)
        throw ArgumentOutOfRangeException(
            fmt::format("TransformAccessArray capacity must be >= 0 (was {})", capacity));
    auto state = std::make_unique<detail::TransformArrayState>();
    state->transforms.reserve(static_cast<std::size_t>(capacity));
    state->poses.reserve(static_cast<std::size_t>(capacity));
    // The pointer is saved before release() gives up ownership. RegisterNativeObject deletes the
    // state itself if it throws, so the unique_ptr must no longer own it by then.
    m_state = state.get();
    const detail::NativeBlock block = detail::RegisterNativeObject(
        state.release(), &detail::TransformArrayState::Release, CLASS_NAME, capacity, allocator);
    m_allocation = block.allocation;
    m_version = block.version;
}

bool TransformAccessArray::isCreated() const noexcept
{
    return m_allocation != nullptr && m_allocation->version.load(std::memory_order_relaxed) == m_version;
}

// After disposal m_state points to freed memory, while the slot remains readable. The version
// check must therefore come before m_state is used.
detail::TransformArrayState& TransformAccessArray::State() const
{
    if (m_allocation == nullptr)
        throw InvalidOperationException("The TransformAccessArray was never created");
    if (!isCreated())
        throw InvalidOperationException(
            "The TransformAccessArray has been disposed; it can no longer be used");
    return *m_state;
}

int TransformAccessArray::length() const
{
    if (m_allocation == nullptr) return 0;
    return static_cast<int>(State().transforms.size());
}

int TransformAccessArray::capacity() const
{
    if (m_allocation == nullptr) return 0;
    return static_cast<int>(State().transforms.capacity());
}

void TransformAccessArray::Add(Transform* transform)
{
    detail::TransformArrayState& state = State();
    state.CompletePending();
    state.transforms.emplace_back(transform);
}

Transform* TransformAccessArray::operator[](int index) const
{
    // Does not wait for pending jobs, so the returned transform may not have their writes yet.
    const detail::TransformArrayState& state = State();
    if (index < 0 || index >= static_cast<int>(state.transforms.size()))
        ThrowIndex(index, static_cast<int>(state.transforms.size()));
    return state.transforms[static_cast<std::size_t>(index)].get();
}

void TransformAccessArray::RemoveAtSwapBack(int index)
{
    detail::TransformArrayState& state = State();
    if (index < 0 || index >= static_cast<int>(state.transforms.size()))
        ThrowIndex(index, static_cast<int>(state.transforms.size()));
    // Removing index 0 from A, B, C leaves C, B. A pending write-back would then put A's pose on C
    // and look for a third transform that is gone. The index is checked first, so a bad one leaves
    // the jobs pending.
    state.CompletePending();
    // The last entry needs no move, and skipping it avoids moving an element onto itself.
    if (index != static_cast<int>(state.transforms.size()) - 1)
        state.transforms[static_cast<std::size_t>(index)] = std::move(state.transforms.back());
    state.transforms.pop_back();
}

void TransformAccessArray::Clear()
{
    detail::TransformArrayState& state = State();
    state.CompletePending();
    state.transforms.clear();
}

void TransformAccessArray::Dispose()
{
    if (m_allocation == nullptr)
        throw InvalidOperationException("The TransformAccessArray cannot be disposed: it was never created");
    // Jobs still point into the state, so they finish before it is deleted. For a disposed handle
    // this is skipped, and ReleaseNative throws.
    if (isCreated()) m_state->CompletePending();
    detail::ReleaseNative(m_allocation, m_version);
}

} // namespace engine
