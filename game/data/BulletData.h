#pragma once

#include "game/core/SafeInt32.h"
#include "game/weapons/BulletType.h"

namespace Vexmoor::Data {

// The ammunition of one kind for one weapon.
class BulletData
{
public:
    Weapons::BulletType id = Weapons::BulletType::Default;
    bool isUnlock = false;
    SafeInt32 count;

    BulletData() = default;
    // The Default kind starts unlocked, every other kind locked; no ammunition.
    explicit BulletData(Weapons::BulletType type) : id(type), isUnlock(type == Weapons::BulletType::Default)
    {
    }

    Weapons::BulletType ID() const { return id; }
    int Count() const { return count.Value(); }
    bool IsUnlock() const { return isUnlock; }
    bool IsLock() const { return !isUnlock; }
    void Unlock() { isUnlock = true; }
    bool Equals(Weapons::BulletType other) const { return id == other; }

    // Adds |amount| / takes |amount| away, keeping the count within [0, max]. True when the count
    // changed. Throws LockBulletException for a locked kind and InvalidMaxBulletsException for
    // max <= 0, before any change.
    bool Add(int amount, int max);
    bool Discount(int amount, int max);

    void VisitFields(engine::FieldVisitor& visitor);

private:
    bool Change(long long amount, int max);
};

} // namespace Vexmoor::Data
