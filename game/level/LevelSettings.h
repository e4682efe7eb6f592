#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/content/Template.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/core/TimeSpan.h"
#include "game/data/GameDifficulty.h"
#include "game/level/LevelAction.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerControls.h"

namespace Vexmoor::Data {
class GameData;
}

namespace Vexmoor::Weapons {
class WeaponSettings;
}

namespace Vexmoor {

class DropItemSettings;
class LanguageKey;
class ParachuteSettings;
class SceneSettings;
class Talk;

// The chapter caption of a level in the level selector.
enum class LevelChapter : std::int32_t
{
    None = 0,
    Chapter1 = 1,
};

// One scene of a level: the scene to load and the template instantiated into it, whose spawn points,
// player spawn points, named action objects and characters the level script uses (may be null).
struct LevelSettingScene
{
    engine::Ref<SceneSettings> sceneSettings;
    engine::Ref<engine::Template> templateObject;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The item drops and parachute drops of a level.
struct LevelSettingsDrops
{
    // The table of pickups dying enemies may drop (may be null).
    engine::Ref<DropItemSettings> items;
    // An enemy drops when a roll of 0 to 100 does not exceed it.
    float probavility = 60.0f;
    std::vector<engine::Ref<ParachuteSettings>> parachute;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The level's time limit.
struct LevelSettingsTime
{
    bool enable = true;
    float time = 160.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The story number and day shown on the home map.
struct LevelStoryData
{
    bool enabled = false;
    int number = 0;
    int dayNumber = 0;

    void VisitFields(engine::FieldVisitor& visitor);
};

// One level: its scenes, its script of steps, its drops, rewards multipliers and scoreboard, and the
// operations on its saved progress and its analytics events.
//
// The progress operations act on the current game (GameData); without one they throw
// engine::InvalidOperationException. The analytics events are recorded with the engine's analytics
// service (a failure to record is logged and changes nothing else).
class LevelSettings : public engine::ScriptableAsset
{
public:
    // The level identifier, key of its saved record; compared ordinally ignoring case.
    std::string id;
    // The level's leaderboard; empty: no score is posted.
    std::string leaderboardID;
    // Achievement ids unlocked when the level is won.
    std::vector<std::string> unlockAchievements;
    LevelChapter chapter = LevelChapter::Chapter1;
    // The comic shown by the loading screen of the level's scenes (may be null).
    engine::Ref<engine::Template> introComicTemplate;
    engine::Ref<Talk> introTalk;
    engine::Ref<LanguageKey> levelName;
    LevelSettingsTime maxTime;
    // The scenes in play order: the first is loaded at the start, each WaitLoadScene step moves on.
    std::vector<LevelSettingScene> scenes;
    LevelSettingsDrops drops;
    bool hideTime = false;
    // No ammunition is spent while the level runs.
    bool unlimitedAmmo = false;
    // A dead player is offered one revival.
    bool resurrect = true;
    // The player's per-weapon start ammunition is granted at the level's start.
    bool enableBulletsByLevel = true;
    float moneyMultiplier = 1.0f;
    float experienceMultiplier = 1.0f;
    // Multiplies the health of every enemy spawned in the level.
    float healthMultiplier = 1.0f;
    // Input channels switched off at the player's game start.
    PlayerControls disableControlls = PlayerControls::None;
    LevelStoryData storyData;
    // Levels considered for unlocking when this one is won.
    std::vector<engine::Ref<LevelSettings>> unlockLevels;
    // Levels that must all be completed before this one unlocks through a won level.
    std::vector<engine::Ref<LevelSettings>> requiredLevels;
    // The weapons the player may use; empty: the default list.
    std::vector<engine::Ref<Weapons::WeaponSettings>> weapons;
    // The level's statistics and score rows (may be unset).
    engine::Ref<Scoreboard> scoreboard;
    // The level script, executed in array order.
    std::vector<LevelAction> actions;

    const std::string& ID() const { return id; }
    const std::string& Leaderboard() const { return leaderboardID; }

    // Unlocked at Normal / its negation.
    bool IsUnlock() const;
    bool IsLock() const { return !IsUnlock(); }
    // Completed at Normal, Hard or Extreme.
    bool IsCompleted() const;
    // Every level of `level.requiredLevels` is completed at Normal, Hard or Extreme (true for none).
    static bool IsValidUnlock(Data::GameData& data, const LevelSettings& level);
    // Unlocks the saved record of `id` at Normal, Hard and Extreme (records made when missing).
    static void Unlock(std::string_view id);
    void Unlock() { Unlock(id); }

    // The analytics level-start event with the asset's name; the run's end is not reported yet.
    void StartLevel();
    // The level was won: completes the saved record (throws CompleteLevelException when the level is
    // not unlocked at that difficulty, before anything else happens), unlocks the levels it opens,
    // posts the score when it has a leaderboard, logs the post-score event, unlocks its achievements
    // and logs the level-end event with success 1.
    void Completed(Data::GameDifficulty difficulty, int points, TimeSpan time);
    // The analytics level-end event with success 0.
    void UnCompleted();
    // Whether the level-end event of the run started last was reported (by Completed or UnCompleted).
    bool IsEndReported() const { return m_endReported; }
    // One score row per scoreboard slot; empty without a scoreboard.
    std::vector<Scoreboard::Score> GetScores() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    bool m_endReported = false;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::LevelChapter>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Chapter1", 1}};
};
