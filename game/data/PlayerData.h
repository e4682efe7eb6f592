#pragma once

#include <span>
#include <string_view>

#include "game/core/SafeInt32.h"
#include "game/data/PurhcaseResult.h"
#include "game/data/RecordEvent.h"

namespace Vexmoor::Data {

// The player's wallet, rank and experience. Every coin in and out passes through it: it keeps the
// wallet within its ceiling, refuses purchases the player cannot afford, keeps the total spent,
// reports the currency and level-up analytics events in release builds, and raises OnChangeMoney
// after each change of the balance (synchronously).
//
// The rank is found in an experience table of thresholds: a total below table[0] is rank 1, from
// table[0] up to below table[1] rank 2, and so on; from the last threshold on, the rank is the table's
// length. The rank never falls.
class PlayerData
{
public:
    static constexpr std::string_view COINS_NAME = "Coins";

    SafeInt32 money;
    SafeInt32 level = 1;
    SafeInt32 experience;
    SafeInt32 spentMoney;
    SafeInt32 totalExperience;

    // The new balance, after every earning and every successful purchase.
    RecordEvent<int> OnChangeMoney;

    int Money() const { return money.Value(); }
    int SpentMoney() const { return spentMoney.Value(); }
    int Level() const { return level.Value(); }
    float TotalExperience() const { return static_cast<float>(totalExperience.Value()); }

    // Adds `count` coins within [0, maxMoney] (a negative count changes nothing and raises nothing);
    // reports the amount actually credited; raises OnChangeMoney also when the balance did not change.
    void EarnCoins(int count, int maxMoney);
    // Pays `price` for the named item. Throws InvalidPriceException for a price <= 0 or above
    // maxMoney; InsuficienteMoney (nothing changes) when the coins do not reach it; else takes it, adds
    // it to the spent coins, reports it, raises OnChangeMoney and answers Succesfull.
    PurhcaseResult Purchase(std::string_view itemName, int price, int maxMoney);
    // Adds to the total experience and moves the rank up the table. Throws InvalidExperienceException
    // for a negative count; 0 changes nothing.
    void EarnExperience(int count, std::span<const int> table);
    // The fill of the experience bar: the total's place between the current rank's threshold and the
    // next one, in [0, 1]; 1 from the table's last rank on.
    float GetNormalizeExperience(std::span<const int> table) const;
    // Overwrites coins and rank: money within [0, maxMoney], level within [1, maxLevel]. No event.
    void SetForceLevelAndMoney(int newMoney, int newLevel, int maxMoney, int maxLevel);

    // value within [0, max] (0 when max is negative).
    static int Clamp(int value, int max);
    static SafeInt32 Clamp(const SafeInt32& value, int max) { return SafeInt32(Clamp(value.Value(), max)); }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
