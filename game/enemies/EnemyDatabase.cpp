/*
 * Answers id queries by running lambdas through the base's IndexOf and ForEach.
 */
#include "game/enemies/EnemyDatabase.h"

#include <algorithm>

#include "game/core/Utility.h"

namespace Vexmoor {

bool EnemyDatabase::Contains(std::string_view id) const
{
    return IndexOf([id](const EnemySettings& enemy) { return Utility::StringCompare(enemy.id, id); }) >= 0;
}

std::vector<std::string> EnemyDatabase::GetEnemiesId() const
{
    std::vector<std::string> ids;
    ForEach([&ids](EnemySettings& enemy) {
        // This comparison is exact, so ids differing only in case are both listed.
        if (std::find(ids.begin(), ids.end(), enemy.id) == ids.end()) ids.push_back(enemy.id);
    });
    return ids;
}

} // namespace Vexmoor
