#pragma once

#include <exception>
#include <string>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemyDatabase.h"

namespace Vexmoor {

class EnemySettings;

// The running level's statistics, a settings asset per level. Only the shots that the weapons feed, the
// kills that the enemies feed and the coins and ammunition boxes that the player picks up are declared
// here; practice points and the score rows come with the level flow.
class Scoreboard : public engine::ScriptableAsset
{
public:
    // The running statistics, all zero when made and after Reset.
    struct Stats
    {
        int kills = 0;
        int specialKills = 0;
        int shots = 0;
        int succesfulshots = 0;
        int headshots = 0;
        int coins = 0;
        int ammoBox = 0;
    };

    // A kill of an enemy kind listed in neither database: "<asset name> is not in the database.".
    class InvalidEnemyException final : public std::exception
    {
    public:
        explicit InvalidEnemyException(const EnemySettings& enemy);
        const char* what() const noexcept override { return m_message.c_str(); }

    private:
        std::string m_message;
    };

    // A fresh all-zero record.
    void Reset() { m_stats = Stats(); }
    // One more shot and, when it hit, one more successful shot.
    void AddShot(bool isSuccesfull);
    // A special kill when the special database lists the kind's id (no headshot counted then); otherwise a
    // kill, and a headshot with isHeadshot, when the normal database lists it; otherwise throws
    // InvalidEnemyException and counts nothing. After a counted kill raises OnKill(kills + specialKills).
    void AddKill(const EnemySettings& enemy, bool isHeadshot);
    // Adds the coins; a negative count adds nothing.
    void AddCoins(int count);
    // One more picked-up ammunition box.
    void AddBox() { ++m_stats.ammoBox; }

    const Stats& stats() const { return m_stats; }
    EnemyDatabase* specialEnemies() const { return m_specialEnemies.get(); }
    void SetSpecialEnemies(EnemyDatabase* database) { m_specialEnemies = database; }
    EnemyDatabase* normalEnemies() const { return m_normalEnemies.get(); }
    void SetNormalEnemies(EnemyDatabase* database) { m_normalEnemies = database; }

    // Raised after each counted kill with kills + special kills.
    engine::Event<int> OnKill;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<EnemyDatabase> m_specialEnemies;
    engine::Ref<EnemyDatabase> m_normalEnemies;
    Stats m_stats;
};

} // namespace Vexmoor
