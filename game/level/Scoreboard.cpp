/*
 * Counts the events of a running level and turns the counts into score rows and rewards. The Add
 * methods raise counters in m_stats; Points picks the counter for a slot kind, and both GetScores
 * and GetMoneyAndExperience feed it through CalculateExperienceAndMoney, so the rows and the
 * totals follow the same arithmetic. The enemy databases must be set before kills are added,
 * because an enemy found in neither makes AddKill throw.
 */
#include "game/level/Scoreboard.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/ui/Sprite.h"
#include "game/core/LanguageKey.h"
#include "game/data/PlayerSettings.h"
#include "game/enemies/EnemyDatabase.h"
#include "game/enemies/EnemySettings.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"

namespace Vexmoor {

namespace {
// The difficulty of a scoreboard without a level director: every multiplier 1.
constexpr Data::GameDifficultyStats NEUTRAL_DIFFICULTY(1.0f, 1.0f, 1.0f, 1.0f);

// Single-precision products, as the rewards are computed.
int FloorProduct(float difficulty, float level, float points)
{
    // The level product is rounded to float before the difficulty is applied. Grouping the factors
    // differently can change the last bit, which the floor below may turn into a whole unit.
    const float scaled = level * points;
    // With difficulty 1.5, level 1 and 3 points the product 4.5 gives 4. For negative points floor
    // goes down, -4.5 to -5, where the cast alone would give -4.
    return static_cast<int>(std::floor(difficulty * scaled));
}
} // namespace

// The pair holds money first and experience second, the reverse of the order in the method's name.
// Callers unpack it by position and both are int, so a swap would still compile.
std::pair<int, int> Scoreboard::Slot::CalculateExperienceAndMoney(const LevelSettings& level,
                                                                  const Data::GameDifficultyStats& difficulty,
                                                                  float points)
{
    const int money = FloorProduct(difficulty.money, level.moneyMultiplier, points);
    const int experience = FloorProduct(difficulty.experience, level.experienceMultiplier, points);
    return {money, experience};
}

void Scoreboard::Slot::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "m_type", m_type);
    engine::Field(visitor, "m_icon", m_icon);
    engine::Field(visitor, "m_infoText", m_infoText);
}

// The message carries the enemy's name, while the failed lookup in AddKill went by its id.
Scoreboard::InvalidEnemyException::InvalidEnemyException(const EnemySettings& enemy)
    : std::runtime_error(enemy.name() + " is not in the database.")
{
}

Scoreboard::Scoreboard() = default;
Scoreboard::~Scoreboard() = default;

bool Scoreboard::IsSpecial(std::string_view enemyID) const
{
    // An unset database lists nothing, so the answer is false rather than an error.
    const EnemyDatabase* database = m_specialEnemies.get();
    return database != nullptr && database->Contains(enemyID);
}

bool Scoreboard::IsNormal(std::string_view enemyID) const
{
    const EnemyDatabase* database = m_normalEnemies.get();
    return database != nullptr && database->Contains(enemyID);
}

void Scoreboard::AddKill(const EnemySettings& enemy, bool isHeadshot)
{
    // The special database is asked first, so an enemy listed in both counts as special only and
    // its headshot flag is ignored.
    if (IsSpecial(enemy.id)) {
        ++m_stats.specialKills;
    } else if (IsNormal(enemy.id)) {
        ++m_stats.kills;
        if (isHeadshot) ++m_stats.headshots;
    } else {
        // Throwing here leaves every counter as it was and skips OnKill.
        throw InvalidEnemyException(enemy);
    }
    // Raised after the counters change, so a listener that reads stats() sees this kill included;
    // 4 kills and 1 special kill give 5.
    OnKill.Invoke(m_stats.kills + m_stats.specialKills);
}

void Scoreboard::AddShot(bool isSuccesfull)
{
    ++m_stats.shots;
    if (isSuccesfull) ++m_stats.succesfulshots;
}

void Scoreboard::AddCoins(int count)
{
    const Data::PlayerSettings* player = m_playerSettings.get();
    // The cap is kept at 0 or more because std::clamp needs its upper bound not below its lower
    // one. Without player settings the cap is the count itself, so a positive count passes whole
    // and a negative one adds 0.
    const int cap = player != nullptr ? std::max(player->maxMoney, 0) : std::max(count, 0);
    // The clamp bounds this one addition, not the sum: with maxMoney 30, a count of 50 adds 30.
    m_stats.coins += std::clamp(count, 0, cap);
}

float Scoreboard::Points(Slot::Type type) const
{
    switch (type) {
    case Slot::Type::KillNormals:
        return static_cast<float>(m_stats.kills);
    case Slot::Type::KillSpecials:
        return static_cast<float>(m_stats.specialKills);
    case Slot::Type::Headshot:
        return static_cast<float>(m_stats.headshots);
    case Slot::Type::PickCoins:
        return static_cast<float>(m_stats.coins);
    case Slot::Type::PickAmmoBox:
        return static_cast<float>(m_stats.ammoBox);
    // The integer quotient: 1 only when every shot hit.
    case Slot::Type::SuccesfulShots:
        // 9 hits of 10 give 0 and 10 of 10 give 1. The max keeps a level without shots from
        // dividing by zero.
        return static_cast<float>(m_stats.succesfulshots / std::max(m_stats.shots, 1));
    case Slot::Type::ArcheryPoints:
    case Slot::Type::PipePoints:
    case Slot::Type::TacticalPoints:
        // These three kinds read one shared counter, so a level with slots for two of them is paid
        // for the same points in both.
        return static_cast<float>(m_stats.practicePoints);
    case Slot::Type::ArcheryCenter:
    case Slot::Type::TacticalHead:
        return static_cast<float>(m_stats.practiceSpecialPoints);
    case Slot::Type::ArcheryTime:
    case Slot::Type::PipeTime:
    case Slot::Type::TacticalTime:
        return m_stats.time;
    }
    return 0.0f;
}

std::string Scoreboard::PointsText(Slot::Type type) const
{
    // Accuracy is written from the counters themselves, since Points gives 0 for anything short of
    // a full score.
    if (type == Slot::Type::SuccesfulShots) {
        const double ratio =
            static_cast<double>(m_stats.succesfulshots) / static_cast<double>(std::max(m_stats.shots, 1));
        // Rounding down keeps 100 for a full score: 199 hits of 200 show 99. With no shots the
        // ratio is 0 / 1, so the text shows 0 percent.
        const int percent = static_cast<int>(std::floor(ratio * 100.0));
        return fmt::format(
            "{0}<voffset=4><size=65%>/</size></voffset>{1} {2}<voffset=5><size=65%>%</size></voffset>",
            m_stats.succesfulshots, m_stats.shots, percent);
    }
    return fmt::format("{0}", static_cast<long long>(std::floor(Points(type))));
}

Data::GameDifficultyStats Scoreboard::CurrentDifficulty()
{
    const GameManager* director = GameManager::Instance();
    // Without a GameManager the rewards depend on the level multipliers alone.
    return director != nullptr ? director->GetDifficultyStats() : NEUTRAL_DIFFICULTY;
}

std::vector<Scoreboard::Score> Scoreboard::GetScores(const LevelSettings& level) const
{
    const Data::GameDifficultyStats difficulty = CurrentDifficulty();
    std::vector<Score> scores;
    scores.reserve(m_slots.size());
    for (const Slot& slot : m_slots) {
        const auto [money, experience] =
            Slot::CalculateExperienceAndMoney(level, difficulty, Points(slot.m_type));
        // The binding has to name both halves of the pair; the cast marks the money as
        // deliberately unused.
        static_cast<void>(money);
        Score score;
        score.sprite = slot.m_icon;
        score.info = slot.m_infoText;
        score.points = PointsText(slot.m_type);
        score.experience = experience > 0 ? fmt::format("xp {0}", experience) : std::string();
        scores.push_back(std::move(score));
    }
    return scores;
}

std::pair<int, int> Scoreboard::GetMoneyAndExperience(const LevelSettings& level) const
{
    const Data::GameDifficultyStats difficulty = CurrentDifficulty();
    int money = 0;
    int experience = 0;
    for (const Slot& slot : m_slots) {
        const auto [slotMoney, slotExperience] =
            Slot::CalculateExperienceAndMoney(level, difficulty, Points(slot.m_type));
        // Each slot is floored before it is added, so two slots worth 1.5 each give 2, not 3.
        // Summing first would make the experience total disagree with the figures shown in the
        // rows.
        money += slotMoney;
        experience += slotExperience;
    }
    return {money, experience};
}

void Scoreboard::VisitFields(engine::FieldVisitor& visitor)
{
    // The base fields go first. m_stats is not visited, so the running counts stay out of the
    // asset's fields.
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "m_specialEnemies", m_specialEnemies);
    engine::Field(visitor, "m_normalEnemies", m_normalEnemies);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_slots", m_slots);
}

} // namespace Vexmoor
