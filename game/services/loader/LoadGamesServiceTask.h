#pragma once

#include <string>
#include <vector>

#include "engine/services/GamesServiceTypes.h"
#include "game/services/loader/LoaderTask.h"

namespace Vexmoor {

// A loading step that signs in to the games service (silently, else with the prompt) and looks for a
// cloud saved game of the older slot names: "auto-save-slot-01" first, else "SaveGameDataSlot", else
// "backup-old-save" (names compared without regard to case; of repeated names the last one counts),
// whose data it reads. The data read is not used. Every failing answer completes the step; the sign-in
// answers are written to the plain log.
class LoadGamesServiceTask final : public LoaderTask
{
public:
    static constexpr const char* OLD_FILE_SAVE_NAME = "SaveGameDataSlot";
    static constexpr const char* NEW_FILE_SAVE_GAME = "auto-save-slot-01";
    static constexpr const char* BACKUP_OLD_SAVE_NAME = "backup-old-save";

    // Waits frame by frame until the step is complete.
    engine::Routine Load() override;
    void Complete() { m_isComplete = true; }
    bool IsComplete() const { return m_isComplete; }

    // The saved game chosen from a listing (empty for none), as described above.
    static std::string ChooseSaveGame(const std::vector<engine::SavedGameMetadata>& games);

protected:
    void OnCreate() override;

private:
    void SignIn(engine::SignInInteractivity interactivity);
    void OnSignedIn(engine::SignInInteractivity interactivity, engine::SignInStatus status);
    void FetchSaves();

    bool m_isComplete = false;
};

} // namespace Vexmoor
