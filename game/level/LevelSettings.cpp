/*
 * Keeps a level's progress and reports its runs. Progress lives in the GameData records found by
 * level id, while the object itself holds just the flag telling whether the run's end was
 * reported. A run begins with StartLevel, which clears that flag, and ends with Completed or
 * UnCompleted, which set it. Completed also carries the win onward, to the levels it opens, the
 * leaderboard and the achievements. The VisitFields functions hand the data fields to the engine's
 * visitor under fixed keys.
 */
#include "game/level/LevelSettings.h"

#include <array>

#include "engine/core/Exceptions.h"
#include "game/core/GameAnalytics.h"
#include "game/core/LanguageKey.h"
#include "game/data/GameData.h"
#include "game/data/LevelData.h"
#include "game/level/SceneSettings.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/Talk.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/DropItemSettings.h"
#include "game/world/ParachuteSettings.h"

namespace Vexmoor {

namespace {
using Data::GameDifficulty;

// The difficulties that count for unlocking and completion.
constexpr std::array<GameDifficulty, 3> STORY_DIFFICULTIES = {GameDifficulty::Normal, GameDifficulty::Hard,
                                                              GameDifficulty::Extreme};

// The analytics service's standard level events.
constexpr const char* EVENT_LEVEL_START = "level_start";
constexpr const char* EVENT_LEVEL_END = "level_end";
constexpr const char* EVENT_POST_SCORE = "post_score";
constexpr const char* PARAMETER_LEVEL_NAME = "level_name";
constexpr const char* PARAMETER_LEVEL = "level";
constexpr const char* PARAMETER_SCORE = "score";
constexpr const char* PARAMETER_SUCCESS = "success";

// The game is looked up at each call and not cached, so a change of the current game takes effect
// at the next query. The callers get a reference and need no null check of their own.
Data::GameData& CurrentGame()
{
    Data::GameData* data = Data::GameData::Instance();
    if (data == nullptr) throw engine::InvalidOperationException("LevelSettings: no GameData");
    return *data;
}
} // namespace

void LevelSettingScene::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "sceneSettings", sceneSettings);
    // The key is "template", which is a C++ keyword, so the member has to carry another name.
    engine::Field(visitor, "template", templateObject);
}

void LevelSettingsDrops::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "items", items);
    engine::Field(visitor, "probavility", probavility);
    engine::Field(visitor, "parachute", parachute);
}

void LevelSettingsTime::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "enable", enable);
    engine::Field(visitor, "time", time);
}

void LevelStoryData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "enabled", enabled);
    engine::Field(visitor, "number", number);
    engine::Field(visitor, "dayNumber", dayNumber);
}

bool LevelSettings::IsUnlock() const
{
    // Normal stands for the whole level here: Unlock opens the three story difficulties together,
    // so a level opened through it passes this test.
    return CurrentGame().GetLevel(id).IsUnlock(GameDifficulty::Normal);
}

bool LevelSettings::IsCompleted() const
{
    return CurrentGame().GetLevel(id).IsCompleted(std::span<const GameDifficulty>(STORY_DIFFICULTIES));
}

bool LevelSettings::IsValidUnlock(Data::GameData& data, const LevelSettings& level)
{
    for (const engine::Ref<LevelSettings>& required : level.requiredLevels) {
        const LevelSettings* live = required.get();
        // A required level whose reference is null does not block the unlock. With requirements A,
        // null and C, the answer rests on A and C alone.
        if (live == nullptr) continue;
        if (!data.GetLevel(live->id).IsCompleted(std::span<const GameDifficulty>(STORY_DIFFICULTIES)))
            return false;
    }
    return true;
}

void LevelSettings::Unlock(std::string_view levelId)
{
    CurrentGame().GetLevel(levelId).Unlock(std::span<const GameDifficulty>(STORY_DIFFICULTIES));
}

void LevelSettings::StartLevel()
{
    // Cleared before the event is sent, so a level object played a second time does not keep the
    // end flag of its previous run.
    m_endReported = false;
    GameAnalytics::Report(EVENT_LEVEL_START, {{PARAMETER_LEVEL_NAME, name()}});
}

void LevelSettings::Completed(Data::GameDifficulty difficulty, int points, TimeSpan time)
{
    Data::GameData& data = CurrentGame();
    // The record is completed first because the unlock test below reads it: a next level usually
    // requires this one, and would stay locked if the test ran earlier. It also comes first so
    // that a throw leaves the unlocks, the score, the events and the end flag untouched.
    data.GetLevel(id).Complete(difficulty, points, time);
    // Being listed in unlockLevels is not enough, as the next level's own requirements must hold
    // too. If B requires A and C, winning A opens B when C is already completed; otherwise B stays
    // locked until a later win of a level that lists B.
    for (const engine::Ref<LevelSettings>& next : unlockLevels) {
        const LevelSettings* live = next.get();
        if (live != nullptr && IsValidUnlock(data, *live)) Unlock(live->id);
    }
    // Without a services manager the score and the achievements are skipped, but the analytics
    // events are still sent and the run still counts as ended.
    ServicesManager* services = ServicesManager::Instance();
    if (!leaderboardID.empty() && services != nullptr) services->PostScore(leaderboardID, points);
    // The post-score event is sent even when the level has no leaderboard. The points are widened
    // to 64 bits without loss.
    GameAnalytics::Report(EVENT_POST_SCORE,
                          {{PARAMETER_LEVEL, name()}, {PARAMETER_SCORE, std::int64_t{points}}});
    if (services != nullptr)
        for (const std::string& achievement : unlockAchievements)
            services->UnlockAchievement(achievement);
    // Set ahead of the report, so IsEndReported already answers true while the event is being
    // recorded.
    m_endReported = true;
    GameAnalytics::Report(EVENT_LEVEL_END,
                          {{PARAMETER_LEVEL_NAME, name()}, {PARAMETER_SUCCESS, std::int64_t{1}}});
}

void LevelSettings::UnCompleted()
{
    // A lost run touches no saved record and needs no current game; it sets the flag and sends the
    // event.
    m_endReported = true;
    GameAnalytics::Report(EVENT_LEVEL_END,
                          {{PARAMETER_LEVEL_NAME, name()}, {PARAMETER_SUCCESS, std::int64_t{0}}});
}

std::vector<Scoreboard::Score> LevelSettings::GetScores() const
{
    const Scoreboard* board = scoreboard.get();
    return board != nullptr ? board->GetScores(*this) : std::vector<Scoreboard::Score>();
}

// The string is the key the visitor sees, so renaming a member is harmless while changing its
// string changes the key of the data. The base class's fields are visited first. m_endReported is
// left out because it is state of a run, not level data. A new data field needs its line here to
// be visited.
void LevelSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "leaderboardID", leaderboardID);
    engine::Field(visitor, "unlockAchievements", unlockAchievements);
    engine::Field(visitor, "chapter", chapter);
    engine::Field(visitor, "introComicTemplate", introComicTemplate);
    engine::Field(visitor, "introTalk", introTalk);
    engine::Field(visitor, "levelName", levelName);
    engine::Field(visitor, "maxTime", maxTime);
    engine::Field(visitor, "scenes", scenes);
    engine::Field(visitor, "drops", drops);
    engine::Field(visitor, "hideTime", hideTime);
    engine::Field(visitor, "unlimitedAmmo", unlimitedAmmo);
    engine::Field(visitor, "resurrect", resurrect);
    engine::Field(visitor, "enableBulletsByLevel", enableBulletsByLevel);
    engine::Field(visitor, "moneyMultiplier", moneyMultiplier);
    engine::Field(visitor, "experienceMultiplier", experienceMultiplier);
    engine::Field(visitor, "healthMultiplier", healthMultiplier);
    engine::Field(visitor, "disableControlls", disableControlls);
    engine::Field(visitor, "storyData", storyData);
    engine::Field(visitor, "unlockLevels", unlockLevels);
    engine::Field(visitor, "requiredLevels", requiredLevels);
    engine::Field(visitor, "weapons", weapons);
    engine::Field(visitor, "scoreboard", scoreboard);
    engine::Field(visitor, "actions", actions);
}

} // namespace Vexmoor
