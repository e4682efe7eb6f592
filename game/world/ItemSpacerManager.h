#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeArray.h"
#include "engine/jobs/TransformAccessArray.h"
#include "engine/math/Vector3.h"
#include "game/core/DontDestroy.h"
#include "game/core/Singleton.h"
#include "game/world/ItemSpacerJobs.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ItemSpacer;

// Keeps resting pickups apart: every frame it takes the registered spacers (up to m_maxItems, in
// registration order) and schedules a chain of jobs that reads their positions, works out each one's
// push out of the others' radii on the horizontal plane (ItemSpacerJob) and adds it to its position.
// The chain scheduled in one frame is completed at the start of the next frame's pass, so a push shows
// one frame after the positions were read, and passes repeat until no pickup overlaps another.
//
// Registrations and withdrawals (Add, Remove) wait for the next pass. The arrays hold m_maxItems
// entries, made at creation and released at destruction (read then), so a frame allocates nothing.
// Lives on a persistent object. Main thread only (the job bodies excepted).
class ItemSpacerManager final : public Singleton<ItemSpacerManager>
{
public:
    using RequiredComponents = engine::Requires<DontDestroy>;

    static constexpr int DEFAULT_MAX_ITEMS = 1000;

    ItemSpacerManager();
    ~ItemSpacerManager() override;

    // Queue the spacer's registration or withdrawal for the next pass when a manager exists;
    // otherwise nothing (pickups are then not spaced).
    static void Add(ItemSpacer* spacer);
    static void Remove(ItemSpacer* spacer);

    // The registered spacers (as of the last pass) and the capacity of a pass.
    int Count() const { return static_cast<int>(m_instances.size()); }
    int MaxItems() const { return m_maxItems; }
    // Completes the chain scheduled last, its moves applied.
    void Complete() { m_handle.Complete(); }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void ApplyRegistrations();

    int m_maxItems = DEFAULT_MAX_ITEMS;
    std::vector<engine::Ref<ItemSpacer>> m_instances;
    std::vector<engine::Ref<ItemSpacer>> m_adds;
    std::vector<engine::Ref<ItemSpacer>> m_removes;
    engine::TransformAccessArray m_transforms;
    engine::NativeArray<engine::Vector3> m_positions;
    engine::NativeArray<engine::Vector3> m_results;
    engine::NativeArray<float> m_radiuses;
    ItemSpacerReadJob m_readJob;
    ItemSpacerClearJob m_clearJob;
    ItemSpacerJob m_spacerJob;
    ItemSpacerWriteJob m_writerJob;
    engine::JobHandle m_handle;
    bool m_allocated = false;
};

} // namespace Vexmoor
