#pragma once

#include <memory>
#include <vector>

#include "engine/services/GamesServiceTypes.h"
#include "game/services/gamesservice/BaseWaitFor.h"

namespace Vexmoor {

// Waits for the player's achievements; GetAchievements is what the service answered (nothing for a
// failed request, a signed-out player included).
class WaitForLoadAchievements final : public BaseWaitFor
{
public:
    WaitForLoadAchievements();

    const std::vector<engine::Achievement>& GetAchievements() const { return *m_achievements; }

private:
    std::shared_ptr<std::vector<engine::Achievement>> m_achievements;
};

} // namespace Vexmoor
