/*
 * Starts one sign-in from the constructor and shares its result with the callback through a
 * heap-held bool, written before the completion flag so that Success is final once the wait ends.
 */
#include "game/services/gamesservice/WaitForAuthenticate.h"

#include "engine/services/GamesService.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

WaitForAuthenticate::WaitForAuthenticate(bool) : m_success(std::make_shared<bool>(false))
{
    Services::detail::Games().Authenticate(
        engine::SignInInteractivity::CanPromptOnce,
        [flag = CompletionFlag(), success = m_success](engine::SignInStatus status) {
            *success = status == engine::SignInStatus::Success;
            *flag = true;
        });
}

} // namespace Vexmoor
