#pragma once

#include "game/core/SafeInt32.h"

namespace Vexmoor::Data {

// Shot counters of one weapon.
class WeaponShotsData
{
public:
    SafeInt32 count;      // shots fired
    SafeInt32 succesfull; // shots that hit
    SafeInt32 headshots;

    // One more shot, and one more hit when it hit.
    void AddShot(bool isSuccesfull);
    void AddHeadshot();
    int Count() const { return count.Value(); }
    int Succesfull() const { return succesfull.Value(); }
    int Headshots() const { return headshots.Value(); }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
