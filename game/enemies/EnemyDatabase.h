#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/Database.h"
#include "game/enemies/EnemySettings.h"

namespace Vexmoor {

// The list of enemy kinds.
class EnemyDatabase final : public Database<EnemySettings>
{
public:
    // An entry's id equals `id`, ordinally ignoring case.
    bool Contains(std::string_view id) const;
    // A new list of the entries' ids without duplicates, in database order.
    std::vector<std::string> GetEnemiesId() const;
};

} // namespace Vexmoor
