/*
 * Keeps a weapon's kills in a flat list searched by target name, and its time in hand as a sum of
 * clock differences. AddKill and both GetKills overloads find records through TryGetKill, so a
 * single rule of name matching decides where a kill is stored and where it is counted. Rise must
 * come before Lower for any time to be added, and VisitFields passes on the totals but not the
 * running timer.
 */
#include "game/data/WeaponStatsData.h"

#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "game/core/StringUtility.h"
#include "game/data/SavedTime.h"

namespace Vexmoor::Data {

namespace {

template <class Texts> int SumKills(const WeaponStatsData& stats, const Texts& targets)
{
    // Summed in 64 bits so that the clamp below sees the true total: two records of 2,000,000,000
    // make 4,000,000,000, returned as 2,147,483,647 instead of a wrapped value.
    std::int64_t total = 0;
    for (const auto& target : targets) {
        const WeaponKillData* record = nullptr;
        if (stats.TryGetKill(target, record)) total += record->Count();
    }
    if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(total);
}

} // namespace

void WeaponStatsData::Rise()
{
    // A second Rise without a Lower moves the start forward, so the stretch before it is not
    // counted.
    m_startTime = engine::Calendar::NowTicks();
    m_isRise = true;
}

void WeaponStatsData::Lower()
{
    if (m_isRise) {
        const std::int64_t elapsed = engine::Calendar::NowTicks() - m_startTime;
        // Both sides are doubles, so half a second's worth of ticks adds 0.5 where an integer
        // division would add 0.
        if (elapsed > 0) time += static_cast<double>(elapsed) / static_cast<double>(engine::TICKS_PER_SECOND);
    }
    // Cleared even when no time was added, which makes a repeated Lower add nothing.
    m_isRise = false;
}

void WeaponStatsData::AddKill(std::string_view target)
{
    WeaponKillData* record = nullptr;
    if (!TryGetKill(target, record)) record = &kills.emplace_back(std::string(target));
    record->Kill();
}

int WeaponStatsData::GetKills(std::span<const std::string> targets) const
{
    return SumKills(*this, targets);
}

int WeaponStatsData::GetKills(std::span<const std::string_view> targets) const
{
    return SumKills(*this, targets);
}

bool WeaponStatsData::TryGetKill(std::string_view target, WeaponKillData*& data)
{
    for (WeaponKillData& record : kills)
        if (StringUtility::Equals(record.target, target, StringComparison::OrdinalIgnoreCase)) {
            data = &record;
            return true;
        }
    // A miss also overwrites the caller's pointer, so nothing from an earlier lookup stays in it.
    data = nullptr;
    return false;
}

bool WeaponStatsData::TryGetKill(std::string_view target, const WeaponKillData*& data) const
{
    for (const WeaponKillData& record : kills)
        if (StringUtility::Equals(record.target, target, StringComparison::OrdinalIgnoreCase)) {
            data = &record;
            return true;
        }
    data = nullptr;
    return false;
}

TimeSpan WeaponStatsData::Time() const
{
    return TimeSpanOfSeconds(time);
}

void WeaponStatsData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "shots", shots);
    engine::Field(visitor, "kills", kills);
    engine::Field(visitor, "time", time);
}

} // namespace Vexmoor::Data
