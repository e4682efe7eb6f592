/*
 * Reads the bytes of an opened saved game at construction into an answer shared with the callback,
 * and turns them into text on request.
 */
#include "game/services/gamesservice/WaitForReadSaveGame.h"

#include "engine/services/GamesService.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

WaitForReadSaveGame::WaitForReadSaveGame(const engine::SavedGameMetadata& metadata)
    : m_answer(std::make_shared<Answer>())
{
    Services::detail::Games().ReadSavedGame(
        metadata, [flag = CompletionFlag(), answer = m_answer](engine::SavedGameRequestStatus status,
                                                               std::vector<std::uint8_t> data) {
            answer->success = status == engine::SavedGameRequestStatus::Success;
            if (answer->success) answer->bytes = std::move(data);
            *flag = true;
        });
}

// Builds a new string on each call, byte for byte and without checking the encoding. The length
// comes from the range, so a zero byte does not cut the text short.
std::string WaitForReadSaveGame::GetData() const
{
    return std::string(m_answer->bytes.begin(), m_answer->bytes.end());
}

} // namespace Vexmoor
