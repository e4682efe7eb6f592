#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/data/GameDifficultyStats.h"
#include "game/enemies/EnemyDatabase.h"

namespace engine {
class Sprite;
}

namespace Vexmoor::Data {
class PlayerSettings;
}

namespace Vexmoor {

class EnemySettings;
class LanguageKey;
class LevelSettings;

// The running level's statistics, a settings asset per level: kills of normal and special enemies,
// headshots, shots and hits, coins and ammunition boxes picked up, practice points. The level director
// resets it at each level start; enemies, weapons, pickups and practice targets add to it; at the end
// the HUD turns it into coins and experience and the score screen into one row per slot. Nothing of it
// is saved. Main thread only.
class Scoreboard : public engine::ScriptableAsset
{
public:
    // The running statistics, all zero when made and after Reset.
    struct Stats
    {
        int kills = 0;
        int specialKills = 0;
        int coins = 0;
        int ammoBox = 0;
        int shots = 0;
        int succesfulshots = 0;
        int headshots = 0;
        int practicePoints = 0;
        int practiceSpecialPoints = 0;
        // Read by the time slot kinds; nothing sets it, so they show 0 and earn nothing.
        float time = 0.0f;
    };

    // One display row.
    struct Score
    {
        engine::Ref<engine::Sprite> sprite;
        engine::Ref<LanguageKey> info;
        std::string points;
        std::string experience;
    };

    // One score row of the level, in display order.
    struct Slot
    {
        enum class Type : std::int32_t
        {
            KillNormals = 0,
            KillSpecials = 1,
            Headshot = 2,
            PickCoins = 3,
            PickAmmoBox = 4,
            SuccesfulShots = 5,
            ArcheryPoints = 6,
            ArcheryCenter = 7,
            ArcheryTime = 8,
            PipePoints = 9,
            PipeTime = 10,
            TacticalPoints = 11,
            TacticalHead = 12,
            TacticalTime = 13,
        };

        Type m_type = Type::KillNormals;
        engine::Ref<engine::Sprite> m_icon;
        engine::Ref<LanguageKey> m_infoText;

        // (money, experience) of `points` in the level at the difficulty: each the floor of the
        // difficulty multiplier x (the level multiplier x points), in single precision.
        static std::pair<int, int> CalculateExperienceAndMoney(const LevelSettings& level,
                                                               const Data::GameDifficultyStats& difficulty,
                                                               float points);

        void VisitFields(engine::FieldVisitor& visitor);
    };

    // A kill of an enemy kind listed in neither database; the kill is not counted.
    class InvalidEnemyException : public std::runtime_error
    {
    public:
        explicit InvalidEnemyException(const EnemySettings& enemy);
    };

    Scoreboard();
    ~Scoreboard() override;

    // A fresh all-zero record.
    void Reset() { m_stats = Stats(); }

    // A special kill (never a headshot) when the special database lists the kind, else a kill (and a
    // headshot when asked) when the normal one does, else InvalidEnemyException. After a counted kill
    // OnKill is raised with kills + special kills.
    void AddKill(const EnemySettings& enemy, bool isHeadshot);
    bool IsSpecial(std::string_view enemyID) const;
    bool IsNormal(std::string_view enemyID) const;
    // One more shot and, when it hit, one more successful shot.
    void AddShot(bool isSuccesfull);
    // Coins + count clamped to 0..the player settings' maxMoney (no player settings: no upper cap).
    void AddCoins(int count);
    void AddBox() { ++m_stats.ammoBox; }
    void AddPracticePoints(int points) { m_stats.practicePoints += points; }
    void AddPracticeSpecialPoints(int points) { m_stats.practiceSpecialPoints += points; }

    // The points of a slot kind: the matching count; SuccesfulShots is the integer quotient
    // succesfulshots / max(shots, 1) (1 only when every shot hit); the time kinds the time; any other
    // value 0.
    float Points(Slot::Type type) const;
    // The display text of a slot kind's points.
    std::string PointsText(Slot::Type type) const;

    // One row per slot, in slot order, with the current difficulty's multipliers (read once).
    std::vector<Score> GetScores(const LevelSettings& level) const;
    // (money, experience) summed over every slot, with the current difficulty's multipliers.
    std::pair<int, int> GetMoneyAndExperience(const LevelSettings& level) const;

    const Stats& stats() const { return m_stats; }
    const std::vector<Slot>& slots() const { return m_slots; }
    // The enemy databases by which kills are counted (set by the content; tests may replace them).
    EnemyDatabase* specialEnemies() const { return m_specialEnemies.get(); }
    void SetSpecialEnemies(EnemyDatabase* database) { m_specialEnemies = database; }
    EnemyDatabase* normalEnemies() const { return m_normalEnemies.get(); }
    void SetNormalEnemies(EnemyDatabase* database) { m_normalEnemies = database; }

    // Raised after each counted kill with kills + special kills.
    engine::Event<int> OnKill;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    static Data::GameDifficultyStats CurrentDifficulty();

    engine::Ref<EnemyDatabase> m_specialEnemies;
    engine::Ref<EnemyDatabase> m_normalEnemies;
    engine::Ref<Data::PlayerSettings> m_playerSettings;
    std::vector<Slot> m_slots;
    Stats m_stats;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::Scoreboard::Slot::Type>
{
    static constexpr EnumEntry entries[] = {
        {"KillNormals", 0},   {"KillSpecials", 1},   {"Headshot", 2},      {"PickCoins", 3},
        {"PickAmmoBox", 4},   {"SuccesfulShots", 5}, {"ArcheryPoints", 6}, {"ArcheryCenter", 7},
        {"ArcheryTime", 8},   {"PipePoints", 9},     {"PipeTime", 10},     {"TacticalPoints", 11},
        {"TacticalHead", 12}, {"TacticalTime", 13}};
};
