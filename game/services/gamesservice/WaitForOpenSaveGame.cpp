/*
 * Opens a saved game by name at construction and keeps the status and metadata in an answer shared
 * with the callback.
 */
#include "game/services/gamesservice/WaitForOpenSaveGame.h"

#include "engine/services/GamesService.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

WaitForOpenSaveGame::WaitForOpenSaveGame(const std::string& fileName) : m_answer(std::make_shared<Answer>())
{
    // Metadata carries the requested name while the request is pending; the answer then replaces
    // the whole metadata, name included.
    m_answer->metadata.fileName = fileName;
    Services::detail::Games().OpenSavedGame(
        fileName, [flag = CompletionFlag(), answer = m_answer](engine::SavedGameRequestStatus status,
                                                               const engine::SavedGameMetadata& metadata) {
            answer->status = status;
            answer->metadata = metadata;
            *flag = true;
        });
}

} // namespace Vexmoor
