/*
 * Starts signing the player in when the task is created and holds the loading sequence until that
 * attempt, and the cloud save behind it, have been dealt with. Control runs through callbacks:
 * OnSignedIn leads to FetchSaves, which lists, opens and reads one save in turn. Failures end in
 * Complete just as success does, so loading goes on without the cloud.
 */
#include "game/services/loader/LoadGamesServiceTask.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/GamesService.h"
#include "game/core/StringUtility.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

void LoadGamesServiceTask::OnCreate()
{
    LoaderTask::OnCreate();
    SignIn(engine::SignInInteractivity::NoPrompt);
}

engine::Routine LoadGamesServiceTask::Load()
{
    // The flag is tested before the first wait, so a task completed before Load starts costs no
    // extra frame.
    while (!m_isComplete)
        co_await engine::NextFrame();
}

void LoadGamesServiceTask::SignIn(engine::SignInInteractivity interactivity)
{
    // The answer can come after the task is gone. The callback therefore keeps a Ref and asks it
    // for the task again, where a captured this could dangle.
    const engine::Ref<LoadGamesServiceTask> self(this);
    Services::detail::Games().Authenticate(interactivity, [self, interactivity](engine::SignInStatus status) {
        if (LoadGamesServiceTask* task = self.get()) task->OnSignedIn(interactivity, status);
    });
}

void LoadGamesServiceTask::OnSignedIn(engine::SignInInteractivity interactivity, engine::SignInStatus status)
{
    engine::Debug::Log(engine::ToString(status));
    // At most two attempts are made: a failed NoPrompt attempt leads to one with CanPromptAlways,
    // and a failure of that one completes the task.
    if (status == engine::SignInStatus::Success)
        FetchSaves();
    else if (interactivity == engine::SignInInteractivity::NoPrompt)
        SignIn(engine::SignInInteractivity::CanPromptAlways);
    else
        Complete();
}

void LoadGamesServiceTask::FetchSaves()
{
    const engine::Ref<LoadGamesServiceTask> self(this);
    Services::detail::Games().FetchAllSavedGames([self](engine::SavedGameRequestStatus status,
                                                        std::vector<engine::SavedGameMetadata> games) {
        LoadGamesServiceTask* task = self.get();
        if (task == nullptr) return;
        // A failed listing and a list without a wanted name both give an empty string, and both
        // complete the task here.
        const std::string chosen =
            status == engine::SavedGameRequestStatus::Success ? ChooseSaveGame(games) : std::string();
        if (chosen.empty()) {
            task->Complete();
            return;
        }
        // The inner callbacks capture self, not task: the pointer checked above may no longer be
        // valid when the next answer comes.
        Services::detail::Games().OpenSavedGame(
            chosen, [self](engine::SavedGameRequestStatus opened, const engine::SavedGameMetadata& metadata) {
                if (opened != engine::SavedGameRequestStatus::Success) {
                    if (LoadGamesServiceTask* open = self.get()) open->Complete();
                    return;
                }
                Services::detail::Games().ReadSavedGame(
                    metadata, [self](engine::SavedGameRequestStatus, std::vector<std::uint8_t>) {
                        if (LoadGamesServiceTask* read = self.get()) read->Complete();
                    });
            });
    });
}

// The order of PREFERENCE outranks the order of the list: if the old file is listed first and the
// new one second, the new one is returned. Among names that differ only in case the last one wins,
// and it is returned in the spelling the service gave.
std::string LoadGamesServiceTask::ChooseSaveGame(const std::vector<engine::SavedGameMetadata>& games)
{
    static constexpr std::array<const char*, 3> PREFERENCE = {NEW_FILE_SAVE_GAME, OLD_FILE_SAVE_NAME,
                                                              BACKUP_OLD_SAVE_NAME};
    for (const char* wanted : PREFERENCE) {
        std::string found;
        for (const engine::SavedGameMetadata& game : games)
            if (StringUtility::Equals(game.fileName, wanted, StringComparison::OrdinalIgnoreCase))
                found = game.fileName;
        if (!found.empty()) return found;
    }
    return {};
}

} // namespace Vexmoor
