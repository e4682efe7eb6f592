/*
 * Totals the per-weapon statistics from the player settings, ranks the weapons by use time and
 * writes the results into localized text labels. Open does this in one pass and also starts a
 * coroutine, which writes the achievements label once the achievement load has been waited for.
 * Every label goes through Write, so a translation that does not fit its values costs only its own
 * line. An unset reference or absent instance is replaced by an empty list, a zero or the "none"
 * text, so the remaining labels are still filled.
 */
#include "game/ui/results/StatsMenu.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>

#include "game/core/Log.h"
#include "game/core/Utility.h"
#include "game/data/GameData.h"
#include "game/data/WeaponStatsData.h"
#include "game/player/PlayerHandler.h"
#include "game/services/gamesservice/WaitForLoadAchievements.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/widgets/LocalizedText.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor {

// The format comes from translated text, so it is parsed at run time and a mismatch shows up as an
// exception instead of a compile error. A text with "{0} {1}" given one value throws, while a
// placeholder that is left out is no error, because fmt ignores surplus values.
template <class... Values>
void StatsMenu::Write(engine::Text* label, const LanguageKey* key, const Values&... values)
{
    // Returns before the lookup, so a label that is not set produces no warning either.
    if (label == nullptr) return;
    const std::string format = LocalizedText::TextOf(key);
    try {
        label->SetText(fmt::format(fmt::runtime(format), values...));
    } catch (const std::exception& error) {
        // The key may be null here as well, hence the substitute name in the message.
        Log::Warning("StatsMenu: the text of " + (key != nullptr ? key->name() : std::string("no key")) +
                     " is not a format of its values: " + error.what());
    }
}

// Scans once with a strict comparison. With recorded times 30, 50 and 50 and nothing ignored, the
// second entry wins and the equal third does not replace it; ignoring the second gives the third,
// and ignoring both gives the first.
Weapons::WeaponType StatsMenu::GetWeaponMostUsed(const UseTimes& times,
                                                 const std::vector<Weapons::WeaponType>& ignore)
{
    Weapons::WeaponType best = Weapons::WeaponType::None;
    // Starting at zero with a strict comparison keeps weapons that were never used out of the
    // ranking.
    double longest = 0.0;
    for (const auto& [type, time] : times) {
        if (std::find(ignore.begin(), ignore.end(), type) != ignore.end()) continue;
        if (time > longest) {
            longest = time;
            best = type;
        }
    }
    return best;
}

// Follows the chain from player handler to weapon to its settings. A break at any link, including
// type None, ends in the text of m_noneKey, so callers need not check first.
std::string StatsMenu::WeaponName(Weapons::WeaponType type) const
{
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    const Weapons::Weapon* weapon =
        player != nullptr && type != Weapons::WeaponType::None ? player->GetWeapon(type) : nullptr;
    const Weapons::WeaponSettings* settings = weapon != nullptr ? weapon->weaponSettings.get() : nullptr;
    if (settings == nullptr) return LocalizedText::TextOf(m_noneKey.get());
    return settings->storeSettings.displayName;
}

// Sums first, ranks next and writes last, because the ranking needs the use times of the whole
// weapon list.
void StatsMenu::Open()
{
    int normalKills = 0;
    int specialKills = 0;
    int shots = 0;
    int hits = 0;
    int headshots = 0;
    UseTimes times;
    const std::vector<std::string> normal =
        m_normalEnemies ? m_normalEnemies->GetEnemiesId() : std::vector<std::string>();
    const std::vector<std::string> special =
        m_specialEnemies ? m_specialEnemies->GetEnemiesId() : std::vector<std::string>();
    if (Data::PlayerSettings* settings = m_playerSettings.get())
        for (const engine::Ref<Weapons::WeaponSettings>& entry : settings->weapons) {
            Weapons::WeaponSettings* weapon = entry.get();
            if (weapon == nullptr) continue;
            // One weapon's statistics feed all five sums and the use-time list, so a skipped null
            // entry is missing from all of them alike.
            const Data::WeaponStatsData& stats = weapon->GetStats();
            normalKills += stats.GetKills(normal);
            specialKills += stats.GetKills(special);
            shots += stats.Shots();
            hits += stats.Succesfull();
            headshots += stats.Headshots();
            // Converted to seconds as a double, so fractions of a second still count in the
            // ranking. Unused weapons are recorded too and drop out later.
            times.emplace_back(weapon->type, std::chrono::duration<double>(stats.Time()).count());
        }
    // Each rank excludes the winners before it. With only one weapon used, the second and third
    // calls find nothing above zero and return None, which WeaponName turns into the "none" text.
    const Weapons::WeaponType first = GetWeaponMostUsed(times, {});
    const Weapons::WeaponType second = GetWeaponMostUsed(times, {first});
    const Weapons::WeaponType third = GetWeaponMostUsed(times, {first, second});
    // The routine writes only the achievements label, so it does not matter whether it finishes
    // before or after the writes below.
    StartRoutine(LoadAchievements());

    int levels = 0;
    if (const LevelDatabase* story = m_storyLevels.get())
        for (const engine::Ref<LevelSettings>& level : story->GetElements())
            if (level && level->IsCompleted()) ++levels;
    const Data::GameData* game = Data::GameData::Instance();
    const int money = game != nullptr ? game->Player().Money() : 0;
    const int spent = game != nullptr ? game->Player().SpentMoney() : 0;
    const float experience = game != nullptr ? game->Player().TotalExperience() : 0.0f;
    const std::string played =
        game != nullptr ? Utility::TimeToString(game->PlayedTime()) : Utility::TimeToString(0.0f);

    // Kill and shot counts are passed as ready-made strings, while levels, coins and experience
    // are passed as numbers. A numeric format specifier in a translation therefore works only for
    // the latter.
    Write(m_zombieText.get(), m_zombieStatsKey.get(), Utility::MoneyToString(normalKills),
          Utility::MoneyToString(specialKills), 0);
    Write(m_shotsText.get(), m_shotsStatsKey.get(), Utility::MoneyToString(shots),
          Utility::MoneyToString(hits), Utility::MoneyToString(headshots));
    Write(m_weaponsText.get(), m_weaponStatsKey.get(), WeaponName(first), WeaponName(second),
          WeaponName(third));
    Write(m_timeText.get(), m_timeStatsKey.get(), played);
    Write(m_levelsText.get(), m_levelStatsKey.get(), levels);
    Write(m_coinsText.get(), m_moneyStatsKey.get(), money, spent);
    Write(m_experienceText.get(), m_experienceStatsKey.get(), experience);
}

// The wait object lives in the coroutine's own frame, so its results can still be read after the
// suspension. An empty achievement list writes a count of 0.
engine::Routine StatsMenu::LoadAchievements()
{
    WaitForLoadAchievements wait;
    co_await wait;
    int completed = 0;
    for (const engine::Achievement& achievement : wait.GetAchievements())
        if (achievement.state == engine::AchievementState::Unlocked) ++completed;
    Write(m_achievementsText.get(), m_achievementsStatsKey.get(), completed);
}

void StatsMenu::OnClose()
{
    // Pop is given no menu, so this relies on the statistics screen being the one the stack pops.
    MenuManager::Pop();
}

void StatsMenu::VisitFields(engine::FieldVisitor& visitor)
{
    // The base class visits its fields first. The names are plain strings, so renaming a member
    // does not change the name the visitor receives.
    Menu<>::VisitFields(visitor);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_storyLevels", m_storyLevels);
    engine::Field(visitor, "m_normalEnemies", m_normalEnemies);
    engine::Field(visitor, "m_specialEnemies", m_specialEnemies);
    engine::Field(visitor, "m_zombieText", m_zombieText);
    engine::Field(visitor, "m_shotsText", m_shotsText);
    engine::Field(visitor, "m_weaponsText", m_weaponsText);
    engine::Field(visitor, "m_achievementsText", m_achievementsText);
    engine::Field(visitor, "m_timeText", m_timeText);
    engine::Field(visitor, "m_levelsText", m_levelsText);
    engine::Field(visitor, "m_coinsText", m_coinsText);
    engine::Field(visitor, "m_experienceText", m_experienceText);
    engine::Field(visitor, "m_zombieStatsKey", m_zombieStatsKey);
    engine::Field(visitor, "m_shotsStatsKey", m_shotsStatsKey);
    engine::Field(visitor, "m_weaponStatsKey", m_weaponStatsKey);
    engine::Field(visitor, "m_timeStatsKey", m_timeStatsKey);
    engine::Field(visitor, "m_levelStatsKey", m_levelStatsKey);
    engine::Field(visitor, "m_moneyStatsKey", m_moneyStatsKey);
    engine::Field(visitor, "m_experienceStatsKey", m_experienceStatsKey);
    engine::Field(visitor, "m_achievementsStatsKey", m_achievementsStatsKey);
    engine::Field(visitor, "m_noneKey", m_noneKey);
}

} // namespace Vexmoor
