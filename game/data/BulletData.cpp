/*
 * Changes an ammunition count within its limits: Add and Discount only settle the sign, and Change
 * does the checks, clamping and storing for both.
 */
#include "game/data/BulletData.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/FieldVisitor.h"
#include "game/data/InvalidMaxBulletsException.h"
#include "game/data/LockBulletException.h"

namespace Vexmoor::Data {

bool BulletData::Add(int amount, int max)
{
    // Widened first, since the magnitude of INT_MIN does not fit an int.
    return Change(std::llabs(static_cast<long long>(amount)), max);
}

bool BulletData::Discount(int amount, int max)
{
    return Change(-std::llabs(static_cast<long long>(amount)), max);
}

bool BulletData::Change(long long amount, int max)
{
    if (!isUnlock) throw LockBulletException(id);
    if (max <= 0) throw InvalidMaxBulletsException();
    const long long current = count.Value();
    // The 64-bit sum cannot overflow, and the clamped value fits an int: 95 + 10 with a max of 100
    // gives 100. A count already above max drops to it, even when adding.
    const auto changed = static_cast<int>(std::clamp(current + amount, 0LL, static_cast<long long>(max)));
    if (changed == current) return false;
    count.Set(changed);
    return true;
}

void BulletData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "isUnlock", isUnlock);
    engine::Field(visitor, "count", count);
}

} // namespace Vexmoor::Data
