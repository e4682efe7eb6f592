#pragma once

#include <cstdint>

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
// from (no overlap, or no horizontal separation and no facing) get zero.
//
// Push() states the rule as a scan of every entry. Execute() gives the same result without the
// all-pairs scan: the snapshot also files every entry in a grid of square cells at least as wide as the
// largest reach between two entries (twice the largest radius), hashed into `heads` (the first entry
// of each bucket, -1 when empty) and `next` (the next entry of the same bucket, in increasing order),
// so the neighbours that can overlap an entry are in the 3 x 3 cells around its own; among those the
// lowest index wins, and each bucket is walked only up to its first pushing entry.
// Execute(a) reads the snapshot and the grid and writes only result[a], so it runs on any worker.
struct AvoidanceJob
{
    static constexpr float PUSH_SCALE = 1.3f;

    engine::NativeArray<AvoidanceData> avoidances;
    int count = 0;
    engine::NativeArray<engine::Vector3> result;
    engine::NativeArray<std::int32_t> heads;
    engine::NativeArray<std::int32_t> next;
    // Bucket count - 1 (a power of two minus one).
    std::int32_t bucketMask = 0;
    float cellSize = 1.0f;

    void Execute(int a);

    // The push of one entry against the `count` entries of `data`, by the rule above.
    static engine::Vector3 Push(const AvoidanceData* data, int count, int a);

    // Files the first `count` entries of `data` in the grid (`heads` of a power-of-two length, `next` of
    // at least `count`), with cells twice the largest radius wide and at least `minCellSize`; the cell
    // size for the job.
    static float BuildGrid(const engine::NativeArray<AvoidanceData>& data, int count, float minCellSize,
                           engine::NativeArray<std::int32_t>& heads, engine::NativeArray<std::int32_t>& next);

    // The grid's cell coordinate of a position coordinate (finite for any input).
    static std::int32_t CellOf(float coordinate, float cellSize);
    // The bucket of a cell.
    static std::int32_t BucketOf(std::int32_t x, std::int32_t z, std::int32_t bucketMask);
};

} // namespace Vexmoor
