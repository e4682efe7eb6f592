#include "game/level/Scoreboard.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "game/enemies/EnemySettings.h"

namespace Vexmoor {

Scoreboard::InvalidEnemyException::InvalidEnemyException(const EnemySettings& enemy)
    : m_message(enemy.name() + " is not in the database.")
{
}

void Scoreboard::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "m_specialEnemies", m_specialEnemies);
    engine::Field(visitor, "m_normalEnemies", m_normalEnemies);
}

void Scoreboard::AddShot(bool isSuccesfull)
{
    ++m_stats.shots;
    if (isSuccesfull) ++m_stats.succesfulshots;
}

void Scoreboard::AddKill(const EnemySettings& enemy, bool isHeadshot)
{
    const EnemyDatabase* special = m_specialEnemies.get();
    const EnemyDatabase* normal = m_normalEnemies.get();
    if (special != nullptr && special->Contains(enemy.id)) {
        ++m_stats.specialKills;
    } else if (normal != nullptr && normal->Contains(enemy.id)) {
        ++m_stats.kills;
        if (isHeadshot) ++m_stats.headshots;
    } else {
        throw InvalidEnemyException(enemy);
    }
    OnKill.Invoke(m_stats.kills + m_stats.specialKills);
}

void Scoreboard::AddCoins(int count)
{
    m_stats.coins += std::max(count, 0);
}

} // namespace Vexmoor
