/*
 * Applies coin and experience changes to the player's stored counters. The coin ceiling and the
 * rank table come in with each call and are not kept here. Sums are made in 64 bits and clamped
 * before they are stored, so they cannot overflow an int. Earnings and purchases store the balance
 * first, then report it, then raise OnChangeMoney, so listeners read the new value.
 */
#include "game/data/PlayerData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Runtime.h"
#include "game/core/GameAnalytics.h"
#include "game/core/Script.h"
#include "game/data/InvalidExperienceException.h"
#include "game/data/InvalidPriceException.h"

namespace Vexmoor::Data {

namespace {

constexpr std::int64_t INT_MAX_VALUE = std::numeric_limits<int>::max();

// The analytics service's standard events, in release builds only. A failure to report is logged and
// never undoes the change it reports.
void Report(std::string_view event, std::vector<engine::AnalyticsParameter> parameters)
{
    // Whether the build is a release one is the runtime's to say: without one nothing is reported.
    if (engine::Runtime::TryCurrent() != nullptr && Script::IsReleaseBuild())
        GameAnalytics::Report(event, std::move(parameters));
}

int ClampToInt(std::int64_t value, std::int64_t max)
{
    // std::clamp needs its low bound not above its high one, so a negative max is raised to 0. The
    // cast is exact as long as max itself fits an int.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::max<std::int64_t>(max, 0)));
}

// The rank a total of experience reaches in the table: 1 below table[0], i + 1 below table[i], the
// table's length from its last threshold on.
int RankOf(std::int64_t total, std::span<const int> table)
{
    // With thresholds 500 and 545, a total of 499 gives 1, and 500 gives 2 because a threshold
    // counts as reached when equalled.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] > total) return static_cast<int>(i) + 1;
    return static_cast<int>(std::min<std::size_t>(table.size(), INT_MAX_VALUE));
}

} // namespace

void PlayerData::EarnCoins(int count, int maxMoney)
{
    if (count < 0) return;
    const int before = money.Value();
    const int gain = Clamp(count, maxMoney);
    // With 90 coins, a gain of 20 and a ceiling of 100, the sum 110 is stored as 100 and 10 is
    // credited.
    money.Set(ClampToInt(static_cast<std::int64_t>(before) + gain, maxMoney));
    const std::int64_t credited = static_cast<std::int64_t>(money.Value()) - before;
    Report("earn_virtual_currency", {{"virtual_currency_name", std::string(COINS_NAME)},
                                     {"value", std::max<std::int64_t>(credited, 0)}});
    OnChangeMoney.Invoke(money.Value());
}

PurhcaseResult PlayerData::Purchase(std::string_view itemName, int price, int maxMoney)
{
    // Both refusals come before the first write, so neither leaves a half-made purchase.
    if (price <= 0 || price > maxMoney) throw InvalidPriceException(itemName);
    if (money.Value() < price) return PurhcaseResult::InsuficienteMoney;
    money.Set(ClampToInt(static_cast<std::int64_t>(money.Value()) - price, maxMoney));
    // The spent total stops at the largest int instead of wrapping to a negative number.
    spentMoney.Set(ClampToInt(static_cast<std::int64_t>(spentMoney.Value()) + price, INT_MAX_VALUE));
    Report("spend_virtual_currency", {{"item_name", std::string(itemName)},
                                      {"virtual_currency_name", std::string(COINS_NAME)},
                                      {"value", static_cast<std::int64_t>(price)}});
    OnChangeMoney.Invoke(money.Value());
    return PurhcaseResult::Succesfull;
}

void PlayerData::EarnExperience(int count, std::span<const int> table)
{
    if (count < 0) throw InvalidExperienceException();
    if (count == 0) return;
    const int total = ClampToInt(static_cast<std::int64_t>(totalExperience.Value()) + count, INT_MAX_VALUE);
    totalExperience.Set(total);
    const int before = level.Value();
    // An empty table gives rank 0, and taking the larger value keeps the current rank. A jump over
    // several ranks makes one report, carrying the final rank.
    const int rank = std::max(before, RankOf(total, table));
    if (rank > before) Report("level_up", {{"level", static_cast<std::int64_t>(rank)}});
    level.Set(rank);
}

float PlayerData::GetNormalizeExperience(std::span<const int> table) const
{
    const int rank = std::max(level.Value(), 1);
    // This also covers an empty table and keeps both lookups below inside the table.
    if (static_cast<std::size_t>(rank) >= table.size()) return 1.0f;
    const double from = rank >= 2 ? table[static_cast<std::size_t>(rank) - 2] : 0.0;
    const double to = table[static_cast<std::size_t>(rank) - 1];
    if (to <= from) return 1.0f;
    // At rank 2 with thresholds 500 and 545, a total of 520 gives 20 / 45, about 0.44.
    const double fill = (static_cast<double>(totalExperience.Value()) - from) / (to - from);
    return static_cast<float>(std::clamp(fill, 0.0, 1.0));
}

void PlayerData::SetForceLevelAndMoney(int newMoney, int newLevel, int maxMoney, int maxLevel)
{
    money.Set(Clamp(newMoney, maxMoney));
    // The experience total stays as it was, and a later EarnExperience cannot pull a forced rank
    // back down.
    level.Set(std::clamp(newLevel, 1, std::max(maxLevel, 1)));
}

int PlayerData::Clamp(int value, int max)
{
    return ClampToInt(value, max);
}

void PlayerData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "money", money);
    engine::Field(visitor, "level", level);
    engine::Field(visitor, "experience", experience);
    engine::Field(visitor, "spentMoney", spentMoney);
    engine::Field(visitor, "totalExperience", totalExperience);
}

} // namespace Vexmoor::Data
