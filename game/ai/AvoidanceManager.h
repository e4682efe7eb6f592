#pragma once

#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeArray.h"
#include "engine/math/Vector3.h"
#include "game/ai/AvoidanceData.h"
#include "game/ai/IAvoidanceElement.h"
#include "game/core/DontDestroy.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonIsNullException.h"

namespace Vexmoor {

// The crowd-avoidance registry: the persistent object that keeps every avoidance element and, each
// frame, runs the avoidance job over a snapshot of them on the job scheduler.
//
// Frame (whatever the game status): complete the job scheduled last frame; hand each element of the
// table its push, by its position in the table (elements registered since the snapshot get zero);
// apply the queued removals (and drop elements whose objects are gone); snapshot every element in
// table order; schedule the job over the snapshot in batches of 32 entries. Pushes therefore reach the
// characters one frame after the snapshot they were computed from (two when a character's frame hook
// runs before the manager's in the same frame).
//
// The arrays hold m_bufferSize entries, made when the manager is created and released when it is
// destroyed; when more elements are registered the arrays grow (doubling) at the next snapshot, so a
// steady frame allocates nothing. The snapshot also files the entries in the job's neighbour grid
// (see AvoidanceJob), so a frame costs about linear time in the crowd. Only the main thread touches
// the arrays outside the job, and only after completing it.
class AvoidanceManager final : public Singleton<AvoidanceManager>
{
public:
    using RequiredComponents = engine::Requires<DontDestroy>;

    static constexpr int DEFAULT_BUFFER_SIZE = 100;
    static constexpr int JOB_BATCH_SIZE = 32;
    // The narrowest grid cell of the job's neighbour search (for crowds of tiny or zero radii).
    static constexpr float MIN_CELL_SIZE = 0.5f;

    AvoidanceManager();
    ~AvoidanceManager() override;

    // Registers the element under its instance id when a manager lives and the element is alive (a
    // second registration of an id is ignored); otherwise nothing.
    template <class T>
    requires std::is_base_of_v<IAvoidanceElement, T>
    static void Add(T* script)
    {
        AvoidanceManager* manager = Instance();
        if (manager == nullptr || !engine::IsAlive(script)) return;
        manager->InternalAdd(script->GetInstanceID(), script);
    }
    // Queues the element's removal when a manager lives and the element is not null; otherwise nothing.
    template <class T>
    requires std::is_base_of_v<IAvoidanceElement, T>
    static void Remove(T* script)
    {
        AvoidanceManager* manager = Instance();
        if (manager == nullptr || script == nullptr) return;
        manager->InternalRemove(script->GetInstanceID());
    }

    void InternalAdd(std::int32_t id, IAvoidanceElement* element);
    void InternalRemove(std::int32_t id);

    // Elements in the table, and the capacity of the arrays.
    int Count() const { return static_cast<int>(m_elements.size()); }
    int Capacity() const { return m_avoidances.IsCreated() ? m_avoidances.Length() : 0; }
    bool Contains(std::int32_t id) const { return m_index.count(id) != 0; }
    // Completes the job scheduled last (tests and tools read the results after it).
    void CompleteJob() const { m_jobHandle.Complete(); }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    struct Entry
    {
        std::int32_t id;
        engine::Ref<IAvoidanceElement> element;
    };

    void HandBack();
    void ApplyRemovals();
    void Snapshot();
    void EnsureCapacity(int count);
    void Allocate(int capacity);
    void Release();

    int m_bufferSize = DEFAULT_BUFFER_SIZE;
    engine::NativeArray<AvoidanceData> m_avoidances;
    engine::NativeArray<engine::Vector3> m_result;
    engine::NativeArray<std::int32_t> m_heads;
    engine::NativeArray<std::int32_t> m_next;
    engine::JobHandle m_jobHandle;
    std::vector<Entry> m_elements;
    std::unordered_map<std::int32_t, std::size_t> m_index;
    std::vector<std::int32_t> m_removeElements;
    // Entries of the last snapshot: the ones that have a push waiting.
    int m_snapshotCount = 0;
};

// Declared for reporting a missing AvoidanceManager; nothing raises it (Add and Remove ignore the call).
class AvoidanceManagerNullException final : public SingletonIsNullException<AvoidanceManager>
{
public:
    AvoidanceManagerNullException() = default;
};

} // namespace Vexmoor
