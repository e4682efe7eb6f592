/*
 * Runs the spacing pass for registered pickups. Activation and deactivation only fill two queues;
 * OnFrame merges them into the list, waits for the previous job chain, refills the transforms and
 * radii and schedules read, clear, push and write, each waiting on the one before. The arrays are
 * shared between the jobs and the main thread, so they may be touched only once the chain is
 * complete.
 */
#include "game/world/ItemSpacerManager.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/jobs/Jobs.h"
#include "game/core/Log.h"
#include "game/world/ItemSpacer.h"

namespace Vexmoor {

ItemSpacerManager::ItemSpacerManager() = default;
ItemSpacerManager::~ItemSpacerManager() = default;

void ItemSpacerManager::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton<ItemSpacerManager>::VisitFields(visitor);
    engine::Field(visitor, "m_maxItems", m_maxItems);
}

void ItemSpacerManager::OnCreate()
{
    Singleton<ItemSpacerManager>::OnCreate();
    if (m_maxItems < 0) {
        Log::Error("ItemSpacerManager '", name(), "': m_maxItems must be 0 or more, not ",
                   std::to_string(m_maxItems), "; no pickup is spaced");
        // Zero capacity keeps the allocations below valid and makes a pass stop before its first
        // spacer.
        m_maxItems = 0;
    }
    const auto capacity = static_cast<std::size_t>(m_maxItems);
    m_instances.reserve(capacity);
    m_adds.reserve(capacity);
    m_removes.reserve(capacity);
    m_transforms = engine::TransformAccessArray(m_maxItems);
    m_positions = engine::NativeArray<engine::Vector3>(m_maxItems, engine::Allocator::Persistent);
    m_results = engine::NativeArray<engine::Vector3>(m_maxItems, engine::Allocator::Persistent);
    m_radiuses = engine::NativeArray<float>(m_maxItems, engine::Allocator::Persistent);
    m_readJob.positions = m_positions;
    m_clearJob.results = m_results;
    m_spacerJob.positions = m_positions;
    m_spacerJob.radiuses = m_radiuses;
    m_spacerJob.results = m_results;
    // The write job's positions are the pushes, not places.
    m_writerJob.positions = m_results;
    m_allocated = true;
}

void ItemSpacerManager::OnDestroyed()
{
    // Scheduled jobs still use the arrays, so the chain has to end before they are disposed.
    m_handle.Complete();
    if (m_allocated) {
        m_transforms.Dispose();
        m_positions.Dispose();
        m_results.Dispose();
        m_radiuses.Dispose();
        m_allocated = false;
    }
    Singleton<ItemSpacerManager>::OnDestroyed();
}

void ItemSpacerManager::Add(ItemSpacer* spacer)
{
    if (ItemSpacerManager* manager = Instance()) manager->m_adds.emplace_back(spacer);
}

void ItemSpacerManager::Remove(ItemSpacer* spacer)
{
    if (ItemSpacerManager* manager = Instance()) manager->m_removes.emplace_back(spacer);
}

void ItemSpacerManager::ApplyRegistrations()
{
    // Additions go in before withdrawals, so a spacer enabled and then disabled between two passes
    // ends up out; one disabled and enabled again has two entries for a moment and keeps one.
    m_instances.insert(m_instances.end(), m_adds.begin(), m_adds.end());
    for (const engine::Ref<ItemSpacer>& removed : m_removes) {
        // One occurrence per withdrawal, matched by identity (the life block), dead or alive.
        auto found = std::find(m_instances.begin(), m_instances.end(), removed);
        if (found != m_instances.end()) m_instances.erase(found);
    }
    m_adds.clear();
    m_removes.clear();
}

void ItemSpacerManager::OnFrame()
{
    if (!m_allocated) return;
    ApplyRegistrations();
    m_handle.Complete();

    m_transforms.Clear();
    int count = 0;
    for (const engine::Ref<ItemSpacer>& spacer : m_instances) {
        if (count >= m_maxItems) break;
        const ItemSpacer* alive = spacer.get();
        if (alive == nullptr) continue;
        m_transforms.Add(alive->transform());
        // Counting only live spacers keeps radius i beside transform i.
        m_radiuses[count++] = alive->GetRadius();
    }

    m_spacerJob.count = count;
    const engine::JobHandle read = engine::ScheduleParallel(m_readJob, m_transforms);
    // ItemSpacerJob writes only on an overlap, so without clearing, last frame's push would be
    // applied again.
    const engine::JobHandle cleared = engine::ScheduleParallel(m_clearJob, count, 1, read);
    const engine::JobHandle spaced = engine::ScheduleParallel(m_spacerJob, count, 1, cleared);
    m_handle = engine::ScheduleParallel(m_writerJob, m_transforms, spaced);
}

} // namespace Vexmoor
