#pragma once

#include <concepts>
#include <cstdint>

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/JobScheduler.h"
#include "engine/jobs/Jobs.h"
#include "engine/jobs/NativeArray.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

namespace detail {
struct TransformArrayState;

// A transform's local pose and local-to-world matrix, copied for the jobs that read them.
struct TransformDetails
{
    Vector3 localPosition = Vector3::zero();
    Quaternion localRotation = Quaternion::identity();
    Vector3 localScale = Vector3::one();
    Matrix4x4 localToWorld;
};
} // namespace detail

// One transform as a transform job sees it: a copy of its world pose taken on the main thread when
// the job was scheduled. What the job sets here is applied to the transform when the job completes.
//
// A job that also reads the local pose and the matrices declares so:
//   static constexpr bool READS_LOCAL_TRANSFORM = true;
// and they are copied for it as well, as they were when it was scheduled (they do not follow
// SetPosition or SetRotation); it reads them during its Execute, from the access it was given. For
// other jobs they are not copied (so that transform jobs stay as cheap as their world poses), and
// reading them throws InvalidOperationException.
class TransformAccess
{
public:
    Vector3 position() const { return m_position; }
    void SetPosition(const Vector3& position)
    {
        m_position = position;
        m_changed |= POSITION_CHANGED;
    }

    Quaternion rotation() const { return m_rotation; }
    void SetRotation(const Quaternion& rotation)
    {
        m_rotation = rotation;
        m_changed |= ROTATION_CHANGED;
    }

    // For jobs that read the local transform (see above).
    Vector3 localPosition() const { return Details().localPosition; }
    Quaternion localRotation() const { return Details().localRotation; }
    Vector3 localScale() const { return Details().localScale; }
    const Matrix4x4& localToWorldMatrix() const { return Details().localToWorld; }
    // The inverse of localToWorldMatrix, as the transform's own worldToLocalMatrix.
    Matrix4x4 worldToLocalMatrix() const { return Details().localToWorld.inverse(); }

    // False when the entry's transform was already destroyed when the job was scheduled (its pose
    // then reads as the origin with no rotation and unit scale, and writes to it go nowhere).
    bool isValid() const { return m_valid; }

private:
    friend struct detail::TransformArrayState;

    static constexpr std::uint8_t POSITION_CHANGED = 1;
    static constexpr std::uint8_t ROTATION_CHANGED = 2;

    // The copied local transform of the entry being executed; throws when the job did not ask for it.
    static const detail::TransformDetails& Details();

    Vector3 m_position = Vector3::zero();
    Quaternion m_rotation = Quaternion::identity();
    bool m_valid = false;
    bool m_activeWhenScheduled = false;
    std::uint8_t m_changed = 0;
};

// A job runs once per transform of a TransformAccessArray: a copyable struct with
// `void Execute(int index, TransformAccess& transform)`.
template <class J>
concept IJobParallelForTransform = std::copy_constructible<J> &&
    requires(J& job, int index, TransformAccess& access)
{
    job.Execute(index, access);
};

// True for a transform job that declares `static constexpr bool READS_LOCAL_TRANSFORM = true;`.
template <class J> inline constexpr bool READS_LOCAL_TRANSFORM = requires
{
    requires J::READS_LOCAL_TRANSFORM;
};

class TransformAccessArray;

// Schedules a copy of `job` to run Execute(i, access of transform i) for every entry of `transforms`,
// spread over the workers, after `dependsOn` and after the jobs already scheduled on `transforms`.
// Throws InvalidOperationException when `transforms` is not created.
template <IJobParallelForTransform J>
JobHandle ScheduleParallel(const J& job, TransformAccessArray& transforms, JobHandle dependsOn = {});

// A list of transforms for jobs with `Execute(int index, TransformAccess& transform)`.
//
// Scheduling a transform job copies each transform's world pose into a buffer the job reads and
// writes; when the job has completed, the main thread sets the position and rotation it changed on
// the transforms (in list order), skipping transforms destroyed since and transforms active at
// scheduling that have been deactivated since. The writes land in the first JobHandle::Complete (of
// any handle) that finds the job done, or at the end of the frame when nobody completes it.
//
// Jobs scheduled on the same array run one after the other in schedule order (each depends on the
// one before), share the one buffer, and see each other's writes: the poses are copied when a job
// is scheduled while no earlier job of the array is still pending, and written back once the last
// one has completed. (A job that reads the local transform, scheduled while jobs that did not are
// pending, first completes them, so that the copy it needs is taken.)
//
// Like NativeArray this is a handle: copies share the list, disposing any copy disposes it for all,
// using a disposed array throws InvalidOperationException, and an array never disposed is reported
// as a leak. Changing the list (Add, RemoveAtSwapBack, Clear) or disposing it first completes the
// jobs scheduled on it. Main thread only.
class TransformAccessArray
{
public:
    TransformAccessArray() = default;

    // An empty list with room for `capacity` transforms (it grows beyond). Throws
    // ArgumentOutOfRangeException for a negative capacity, ArgumentException for an unknown allocator.
    explicit TransformAccessArray(int capacity, Allocator allocator = Allocator::Persistent);

    // False for a default array and once the array has been disposed (through any copy).
    bool isCreated() const noexcept;
    // 0 for a default array; throws once disposed.
    int length() const;
    int capacity() const;

    // Appends a transform (null is allowed: its entry is invalid).
    void Add(Transform* transform);
    // The transform at `index`, or null once it has been destroyed. Throws IndexOutOfRangeException.
    Transform* operator[](int index) const;
    // Removes the entry at `index`, moving the last entry into its place.
    void RemoveAtSwapBack(int index);
    // Removes every entry, keeping the capacity.
    void Clear();

    // Completes the jobs scheduled on the array (applying their writes) and frees it. Throws
    // InvalidOperationException for a default array and for one already disposed.
    void Dispose();

private:
    template <IJobParallelForTransform J>
    friend JobHandle ScheduleParallel(const J& job, TransformAccessArray& transforms, JobHandle dependsOn);

    // The state of a live array, or throws.
    detail::TransformArrayState& State() const;

    detail::NativeAllocation* m_allocation = nullptr;
    std::uint32_t m_version = 0;
    detail::TransformArrayState* m_state = nullptr;
};

namespace detail {

// What a transform job is scheduled with: the pose buffer, the local transforms (null unless the
// job reads them), its length, a batch size, and the dependency that also orders it after the
// array's pending jobs.
struct TransformJobBinding
{
    TransformAccess* poses;
    const TransformDetails* details;
    int length;
    int batchSize;
    JobHandle dependsOn;
};

// The local transform of the entry whose Execute runs on this thread, for the jobs that read it; set
// for the duration of one Execute.
class TransformDetailsScope
{
public:
    explicit TransformDetailsScope(const TransformDetails* details);
    ~TransformDetailsScope();
    TransformDetailsScope(const TransformDetailsScope&) = delete;
    TransformDetailsScope& operator=(const TransformDetailsScope&) = delete;

    // Null outside the Execute of a job that reads the local transform.
    static const TransformDetails* Current();
};

TransformJobBinding BeginTransformJob(TransformArrayState& state, JobHandle dependsOn,
                                      bool readsLocalTransform);
void EndTransformJob(TransformArrayState& state, JobHandle scheduled);

template <class J> struct TransformJob
{
    J job;
    TransformAccess* poses;
    const TransformDetails* details;

    void Execute(int index)
    {
        if constexpr (READS_LOCAL_TRANSFORM<J>) {
            const TransformDetailsScope scope(details + index);
            job.Execute(index, poses[index]);
        } else {
            job.Execute(index, poses[index]);
        }
    }
};

} // namespace detail

template <IJobParallelForTransform J>
JobHandle ScheduleParallel(const J& job, TransformAccessArray& transforms, JobHandle dependsOn)
{
    detail::TransformArrayState& state = transforms.State();
    const detail::TransformJobBinding binding =
        detail::BeginTransformJob(state, dependsOn, READS_LOCAL_TRANSFORM<J>);
    const detail::TransformJob<J> wrapped{job, binding.poses, binding.details};
    const JobHandle handle = JobScheduler::Instance().Submit(
        detail::JOB_OPS<detail::TransformJob<J>>, &wrapped, detail::JobKind::Parallel, binding.length,
        binding.batchSize, binding.dependsOn);
    detail::EndTransformJob(state, handle);
    return handle;
}

} // namespace engine
