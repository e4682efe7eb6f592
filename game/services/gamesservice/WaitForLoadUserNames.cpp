/*
 * Requests the profiles of the given ids at construction; the callback moves them into a vector it
 * shares with this object, so Profiles is empty until the answer arrives.
 */
#include "game/services/gamesservice/WaitForLoadUserNames.h"

#include "engine/services/GamesService.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

WaitForLoadUserNames::WaitForLoadUserNames(const std::vector<std::string>& ids)
    : m_profiles(std::make_shared<std::vector<engine::PlayerProfile>>())
{
    Services::detail::Games().LoadUsers(
        ids, [flag = CompletionFlag(), profiles = m_profiles](std::vector<engine::PlayerProfile> answer) {
            *profiles = std::move(answer);
            *flag = true;
        });
}

} // namespace Vexmoor
