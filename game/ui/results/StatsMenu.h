#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageKey.h"
#include "game/data/PlayerSettings.h"
#include "game/enemies/EnemyDatabase.h"
#include "game/level/LevelDatabase.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor {

// The player's lifetime statistics (scene "Stats", pushed over the score and achievements screens):
// kills of normal and special zombies, shots, hits and headshots, the three most used weapons, completed
// achievements (filled in when the games service answers), play time, completed story levels, coins owned
// and spent, total experience. Each text is its key's current-language text used as a format; a format
// that does not take its values is logged and the text left as it is. It only reads.
class StatsMenu final : public Menu<>
{
public:
    // Use times by weapon type, in the order they were recorded.
    using UseTimes = std::vector<std::pair<Weapons::WeaponType, double>>;

    void Open() override;
    void OnClose();

    // The type with the longest use time not in `ignore` (of equal times the first recorded), or None
    // when none has a use time above zero.
    static Weapons::WeaponType GetWeaponMostUsed(const UseTimes& times,
                                                 const std::vector<Weapons::WeaponType>& ignore);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Routine LoadAchievements();
    std::string WeaponName(Weapons::WeaponType type) const;
    // Writes the key's text formatted with the values (one to three of them) on the label.
    template <class... Values>
    void Write(engine::Text* label, const LanguageKey* key, const Values&... values);

    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<LevelDatabase> m_storyLevels;
    engine::Ref<EnemyDatabase> m_normalEnemies;
    engine::Ref<EnemyDatabase> m_specialEnemies;
    engine::Ref<engine::Text> m_zombieText;
    engine::Ref<engine::Text> m_shotsText;
    engine::Ref<engine::Text> m_weaponsText;
    engine::Ref<engine::Text> m_achievementsText;
    engine::Ref<engine::Text> m_timeText;
    engine::Ref<engine::Text> m_levelsText;
    engine::Ref<engine::Text> m_coinsText;
    engine::Ref<engine::Text> m_experienceText;
    engine::Ref<LanguageKey> m_zombieStatsKey;
    engine::Ref<LanguageKey> m_shotsStatsKey;
    engine::Ref<LanguageKey> m_weaponStatsKey;
    engine::Ref<LanguageKey> m_timeStatsKey;
    engine::Ref<LanguageKey> m_levelStatsKey;
    engine::Ref<LanguageKey> m_moneyStatsKey;
    engine::Ref<LanguageKey> m_experienceStatsKey;
    engine::Ref<LanguageKey> m_achievementsStatsKey;
    engine::Ref<LanguageKey> m_noneKey;
};

} // namespace Vexmoor
