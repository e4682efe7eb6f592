/*
 * Carries data between the live elements and the avoidance job. The element table, its index and
 * the job's arrays share positions: entry i of a snapshot gets result i. OnFrame therefore has to
 * finish the job and deliver its results before it removes entries or takes the next snapshot.
 */
#include "game/ai/AvoidanceManager.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/jobs/Jobs.h"
#include "game/ai/AvoidanceJob.h"

namespace Vexmoor {

AvoidanceManager::AvoidanceManager() = default;

AvoidanceManager::~AvoidanceManager()
{
    Release();
}

void AvoidanceManager::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton<AvoidanceManager>::VisitFields(visitor);
    engine::Field(visitor, "m_bufferSize", m_bufferSize);
}

void AvoidanceManager::OnCreate()
{
    Singleton<AvoidanceManager>::OnCreate();
    const int capacity = std::max(1, m_bufferSize);
    m_elements.reserve(static_cast<std::size_t>(capacity));
    m_index.reserve(static_cast<std::size_t>(capacity));
    m_removeElements.reserve(static_cast<std::size_t>(capacity));
    Allocate(capacity);
}

void AvoidanceManager::OnDestroyed()
{
    Singleton<AvoidanceManager>::OnDestroyed();
    Release();
}

namespace {
// The bucket count of the grid for a capacity: a power of two, at least twice the capacity.
int BucketsFor(int capacity)
{
    // A capacity of 100 gives 256, the first power of two not below 200. At least half the buckets
    // stay empty, which keeps their lists short, and 255 serves as the bit mask.
    int buckets = 1;
    while (buckets < 2 * capacity)
        buckets *= 2;
    return buckets;
}
} // namespace

void AvoidanceManager::Allocate(int capacity)
{
    m_avoidances = engine::NativeArray<AvoidanceData>(capacity, engine::Allocator::Persistent);
    m_result = engine::NativeArray<engine::Vector3>(capacity, engine::Allocator::Persistent);
    m_heads = engine::NativeArray<std::int32_t>(BucketsFor(capacity), engine::Allocator::Persistent);
    m_next = engine::NativeArray<std::int32_t>(capacity, engine::Allocator::Persistent);
}

void AvoidanceManager::Release()
{
    // Workers may still be using the arrays, so the job ends before they are disposed. The
    // IsCreated tests let both OnDestroyed and the destructor come through here.
    m_jobHandle.Complete();
    m_jobHandle = {};
    if (m_avoidances.IsCreated()) m_avoidances.Dispose();
    if (m_result.IsCreated()) m_result.Dispose();
    if (m_heads.IsCreated()) m_heads.Dispose();
    if (m_next.IsCreated()) m_next.Dispose();
    m_snapshotCount = 0;
}

void AvoidanceManager::InternalAdd(std::int32_t id, IAvoidanceElement* element)
{
    if (m_index.count(id) != 0) return;
    m_index.emplace(id, m_elements.size());
    m_elements.push_back({id, engine::Ref<IAvoidanceElement>(element)});
}

void AvoidanceManager::InternalRemove(std::int32_t id)
{
    // Erasing at once would shift later entries away from the results still waiting for them, so
    // the id is only queued until HandBack is done.
    m_removeElements.push_back(id);
}

void AvoidanceManager::OnFrame()
{
    m_jobHandle.Complete();
    HandBack();
    ApplyRemovals();
    Snapshot();
}

void AvoidanceManager::HandBack()
{
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        IAvoidanceElement* element = m_elements[i].element.get();
        if (element == nullptr) {
            m_removeElements.push_back(m_elements[i].id);
            continue;
        }
        const int position = static_cast<int>(i);
        element->SetAvoidance(position < m_snapshotCount ? m_result[position] : engine::Vector3::zero());
    }
}

void AvoidanceManager::ApplyRemovals()
{
    if (m_removeElements.empty()) return;
    for (std::int32_t id : m_removeElements) {
        auto found = m_index.find(id);
        if (found == m_index.end()) continue;
        // Later entries move down by one, so their positions are rebuilt before the next id is
        // looked up: A, B, C without A leaves B at 0 and C at 1. An id queued twice or not in the
        // table is skipped.
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(found->second));
        m_index.erase(found);
        for (std::size_t i = 0; i < m_elements.size(); ++i)
            m_index[m_elements[i].id] = i;
    }
    m_removeElements.clear();
}

void AvoidanceManager::EnsureCapacity(int count)
{
    if (count <= Capacity()) return;
    int capacity = std::max(1, Capacity());
    while (capacity < count)
        capacity *= 2;
    // Nothing is copied over, because HandBack has delivered the old results and Snapshot refills
    // the rest. From 100, a count of 250 leads to 400.
    Release();
    Allocate(capacity);
}

void AvoidanceManager::Snapshot()
{
    const int count = static_cast<int>(m_elements.size());
    EnsureCapacity(count);
    // HandBack has queued the entries whose objects are gone and ApplyRemovals has dropped them,
    // so the references can be followed without a test.
    for (int i = 0; i < count; ++i)
        m_avoidances[i] = AvoidanceData(*m_elements[static_cast<std::size_t>(i)].element);
    m_snapshotCount = count;
    if (count == 0) return;
    AvoidanceJob job;
    job.avoidances = m_avoidances;
    job.count = count;
    job.result = m_result;
    job.heads = m_heads;
    job.next = m_next;
    job.bucketMask = m_heads.Length() - 1;
    // The grid is filled after the job took its array copies, which relies on the copies sharing
    // storage with the members. It has to be complete before the job is scheduled.
    job.cellSize = AvoidanceJob::BuildGrid(m_avoidances, count, MIN_CELL_SIZE, m_heads, m_next);
    m_jobHandle = engine::ScheduleParallel(job, count, JOB_BATCH_SIZE);
}

} // namespace Vexmoor
