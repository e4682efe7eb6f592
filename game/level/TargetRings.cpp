/*
 * Sorts a target's rings once and scores each hit by the first ring that contains it, reporting
 * the result to PracticeScore.
 */
#include "game/level/TargetRings.h"

#include <algorithm>

#include "game/core/IDamage.h"
#include "game/level/PracticeScore.h"

namespace Vexmoor {

TargetRings::TargetRings(const std::vector<TargetPoints>& rings) : m_rings(rings)
{
    // HitRing depends on this order: its first match is then the smallest ring around the hit.
    std::stable_sort(m_rings.begin(), m_rings.end(),
                     [](const TargetPoints& a, const TargetPoints& b) { return a.distance < b.distance; });
}

int TargetRings::HitRing(float distance) const
{
    // With diameters 1, 2 and 4, a hit at 0.8 gives index 1. The comparison is strict, so a hit at
    // exactly 0.5 also falls to index 1.
    for (std::size_t i = 0; i < m_rings.size(); ++i)
        if (m_rings[i].distance * 0.5f > distance) return static_cast<int>(i);
    return -1;
}

bool TargetRings::Score(const engine::Vector3& center, const IDamage& damage, float textLift) const
{
    const int ring = HitRing(engine::Vector3::Distance(center, damage.GetPositon()));
    // This must come before the lookup, where -1 cast to size_t would index far outside the list.
    if (ring < 0) return false;
    const int points = m_rings[static_cast<std::size_t>(ring)].points;
    PracticeScore::AddPoints(points);
    PracticeScore::ShowPoints(center + engine::Vector3::up() * textLift, damage.GetDirection(), points);
    if (IsCenter(ring)) PracticeScore::AddSpecialPoints(1);
    return true;
}

} // namespace Vexmoor
