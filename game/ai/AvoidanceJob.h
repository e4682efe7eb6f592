#pragma once

#include "engine/jobs/NativeArray.h"
#include "engine/math/Vector3.h"
#include "game/ai/AvoidanceData.h"

namespace Vexmoor {

// The crowd-avoidance job, run as a parallel-for over the snapshot: entry a gets a horizontal push
// away from the first other entry (in array order) that overlaps it, of an active element whose mask
// shares a bit with a's. Two entries overlap when the horizontal distance of their centres is below
// the sum of their radii and the vertical gap below the sum of their heights (both strict). The push
// is the horizontal direction away from the neighbour × clamp01(centre distance / own radius) ×
// own speed × 1.3; coincident centres push along a's own facing. Entries with nothing to push away
// from (no overlap, or no horizontal separation and no facing) get zero. Execute(a) reads the snapshot
// and writes only result[a], so it runs on any worker.
struct AvoidanceJob
{
    static constexpr float PUSH_SCALE = 1.3f;

    engine::NativeArray<AvoidanceData> avoidances;
    int count = 0;
    engine::NativeArray<engine::Vector3> result;

    void Execute(int a);

    // The push of one entry against the `count` entries of `data`, as Execute computes it.
    static engine::Vector3 Push(const AvoidanceData* data, int count, int a);
};

} // namespace Vexmoor
