#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/level/Target.h"

namespace Vexmoor {

class IDamage;

// The scoring rings of a target's hit zone, in ascending order of diameter (equal ones in authored
// order): a hit lands in the first ring whose half diameter exceeds its distance from the zone's
// centre, and the first ring of that order is the centre, worth a special point as well.
class TargetRings
{
public:
    TargetRings() = default;
    explicit TargetRings(const std::vector<TargetPoints>& rings);

    // The ring of a hit at `distance` from the centre (an index of Rings()); -1 outside every ring.
    int HitRing(float distance) const;
    bool IsCenter(int ring) const { return ring == CENTER; }
    const std::vector<TargetPoints>& Rings() const { return m_rings; }

    // Scores a hit of the zone at `center`: nothing outside every ring; else the ring's points, the
    // damage number raised by `textLift` along the world's up in the damage's direction, and a special
    // point for the centre ring. True when a ring was hit.
    bool Score(const engine::Vector3& center, const IDamage& damage, float textLift) const;

private:
    static constexpr int CENTER = 0;

    std::vector<TargetPoints> m_rings;
};

} // namespace Vexmoor
