/*
 * Turns a snapshot of the crowd into one push per entry. BuildGrid must run before Execute, which
 * searches the nine cells around its entry and hands the neighbour it picks to PushAway. Push
 * finds the same neighbour by a plain scan; both share Pushes and PushAway, so a change of rule
 * belongs there.
 */
#include "game/ai/AvoidanceJob.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "game/ai/IAvoidanceElement.h"

namespace Vexmoor {

AvoidanceData::AvoidanceData(const IAvoidanceElement& element)
    : position(element.GetCenter()), velocity(element.GetVelocity()), forward(element.GetForward()),
      radius(element.GetRadius()), heigth(element.GetHeight()), mask(element.GetMask()),
      isAvoidanceActive(element.IsAvoidanceActive())
{
}

namespace {
// Compares squares to spare a square root. With radii of 0.5 each and centres 1 apart along x, 1 <
// 1 fails, so bodies that just touch do not overlap.
bool Overlaps(const AvoidanceData& a, const AvoidanceData& b)
{
    const float dx = a.position.x - b.position.x;
    const float dz = a.position.z - b.position.z;
    const float reach = a.radius + b.radius;
    return dx * dx + dz * dz < reach * reach && std::fabs(a.position.y - b.position.y) < a.heigth + b.heigth;
}

engine::Vector3 PushAway(const AvoidanceData& a, const AvoidanceData& b)
{
    engine::Vector3 v = a.position - b.position;
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) v = {a.forward.x * a.radius, 0.0f, a.forward.z * a.radius};
    const float d = v.magnitude();
    // Without any separation or facing there is no direction to push along.
    if (!(d > 0.0f)) return engine::Vector3::zero();
    // The distance d includes height, so the direction is normalised again once y is dropped.
    // Level centres 0.3 apart, own radius 0.5 and speed 2 give 0.6 × 2 × 1.3 = 1.56.
    engine::Vector3 h = v / d;
    h.y = 0.0f;
    h = h.normalized();
    return h * engine::Mathf::Clamp01(d / a.radius) * a.velocity.magnitude() * AvoidanceJob::PUSH_SCALE;
}

// Only the other entry has to be active: an inactive one pushes nobody but can still be pushed.
bool Pushes(const AvoidanceData& self, const AvoidanceData& other)
{
    return other.isAvoidanceActive && (other.mask & self.mask) != 0 && Overlaps(self, other);
}

// Cell coordinates are kept within this range, so that any position gives a valid cell.
constexpr float CELL_LIMIT = 1.0e9f;
} // namespace

engine::Vector3 AvoidanceJob::Push(const AvoidanceData* data, int count, int a)
{
    const AvoidanceData& self = data[a];
    for (int b = 0; b < count; ++b)
        if (b != a && Pushes(self, data[b])) return PushAway(self, data[b]);
    return engine::Vector3::zero();
}

std::int32_t AvoidanceJob::CellOf(float coordinate, float cellSize)
{
    // Rounds down rather than towards zero: with cells 1 wide, -0.3 belongs to cell -1, while
    // truncation would put it in cell 0 and make that cell twice as wide.
    const float cell = std::floor(coordinate / cellSize);
    // NaN lands in cell 0; clamping keeps neighbouring positions in neighbouring cells.
    if (!(cell == cell)) return 0;
    return static_cast<std::int32_t>(std::clamp(cell, -CELL_LIMIT, CELL_LIMIT));
}

std::int32_t AvoidanceJob::BucketOf(std::int32_t x, std::int32_t z, std::int32_t bucketMask)
{
    // Unsigned products wrap, where signed ones could overflow. Cell (1, 0) with mask 255 gives
    // 73856093 & 255 = 93.
    const std::uint32_t hash =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    return static_cast<std::int32_t>(hash & static_cast<std::uint32_t>(bucketMask));
}

float AvoidanceJob::BuildGrid(const engine::NativeArray<AvoidanceData>& data, int count, float minCellSize,
                              engine::NativeArray<std::int32_t>& heads,
                              engine::NativeArray<std::int32_t>& next)
{
    float largest = 0.0f;
    for (int i = 0; i < count; ++i)
        if (data[i].radius > largest) largest = data[i].radius;
    // A largest radius of 0.4 gives cells 0.8 wide; with a minimum of 0.5, a radius of 0.1 gives
    // 0.5 instead of 0.2.
    const float cellSize = std::max(2.0f * largest, minCellSize);
    const int buckets = heads.Length();
    for (int i = 0; i < buckets; ++i)
        heads[i] = -1;
    const std::int32_t mask = buckets - 1;
    // Filed from the last entry to the first, so that every bucket lists its entries in increasing order.
    for (int i = count - 1; i >= 0; --i) {
        const std::int32_t bucket =
            BucketOf(CellOf(data[i].position.x, cellSize), CellOf(data[i].position.z, cellSize), mask);
        next[i] = heads[bucket];
        heads[bucket] = i;
    }
    return cellSize;
}

void AvoidanceJob::Execute(int a)
{
    const AvoidanceData& self = avoidances[a];
    const std::int32_t cx = CellOf(self.position.x, cellSize);
    const std::int32_t cz = CellOf(self.position.z, cellSize);
    // Each bucket lists its entries in increasing order: its first pushing entry is its lowest.
    int first = count;
    // Cells that share a bucket bring in distant entries, which Pushes rejects, or the same list
    // twice, which can't change the lowest index found.
    for (std::int32_t dx = -1; dx <= 1; ++dx)
        for (std::int32_t dz = -1; dz <= 1; ++dz)
            for (std::int32_t b = heads[BucketOf(cx + dx, cz + dz, bucketMask)]; b >= 0 && b < first;
                 b = next[b])
                if (b != a && Pushes(self, avoidances[b])) {
                    first = b;
                    break;
                }
    result[a] = first < count ? PushAway(self, avoidances[first]) : engine::Vector3::zero();
}

} // namespace Vexmoor
