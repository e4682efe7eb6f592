/*
 * Requests the achievements at construction and moves the answer into a vector shared with the
 * callback before raising the flag. The response status is ignored, so an empty list may mean a
 * failure or simply no achievements.
 */
#include "game/services/gamesservice/WaitForLoadAchievements.h"

#include "engine/services/GamesService.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

WaitForLoadAchievements::WaitForLoadAchievements()
    : m_achievements(std::make_shared<std::vector<engine::Achievement>>())
{
    Services::detail::Games().LoadAchievements(
        [flag = CompletionFlag(), achievements = m_achievements](engine::ResponseStatus,
                                                                 std::vector<engine::Achievement> answer) {
            *achievements = std::move(answer);
            *flag = true;
        });
}

} // namespace Vexmoor
