#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TimeSpan.h"
#include "game/data/WeaponKillData.h"
#include "game/data/WeaponShotsData.h"

namespace Vexmoor::Data {

// The statistics of one weapon: shots, kills per enemy kind (ids compared ignoring letter case) and
// the seconds it was held in hand. The time in hand runs from Rise to Lower by the local calendar
// clock; a weapon never lowered keeps its running time out of `time`.
class WeaponStatsData
{
public:
    WeaponShotsData shots;
    std::vector<WeaponKillData> kills;
    double time = 0.0;

    // Starts timing the weapon in hand.
    void Rise();
    // Adds the time since Rise (never a negative amount, should the clock have gone back) and stops.
    void Lower();
    // One more kill of the target, in the first record whose target equals it ignoring case (made
    // and appended when missing).
    void AddKill(std::string_view target);
    void AddShot(bool isSuccesfull) { shots.AddShot(isSuccesfull); }
    void AddHeadshot() { shots.AddHeadshot(); }
    // The summed kills of the listed targets (a target listed twice counts twice; one without a
    // record adds 0), held within the int range.
    int GetKills(std::span<const std::string> targets) const;
    int GetKills(std::span<const std::string_view> targets) const;
    // The target's record (valid until the next kill record is made), or false.
    bool TryGetKill(std::string_view target, WeaponKillData*& data);
    bool TryGetKill(std::string_view target, const WeaponKillData*& data) const;

    int Shots() const { return shots.Count(); }
    int Succesfull() const { return shots.Succesfull(); }
    int Headshots() const { return shots.Headshots(); }
    TimeSpan Time() const;
    bool IsRise() const { return m_isRise; }

    void VisitFields(engine::FieldVisitor& visitor);

private:
    bool m_isRise = false;
    std::int64_t m_startTime = 0; // calendar ticks of the last Rise
};

} // namespace Vexmoor::Data
