#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/GamesServiceTypes.h"

namespace engine {

class GamesServiceCore;

// The cloud saved games of the games-service stand-in: one file per saved game in the player's cloud
// folder (under FOLDER_NAME), which the services of several data folders (several devices) may share.
//
// File names are GamesServiceCore::IsValidName (others: BadInputError). Opening gives a copy of the saved
// game as it is then (a new, empty one when none exists; nothing is stored before the first commit).
// Committing from a copy that is no longer the latest (another device committed since it was opened)
// keeps both versions in conflict; the next open resolves the conflict by keeping the version with the
// longest played time (of equal times, the later commit). A commit closes the copy; reading does not.
// A commit with a negative played time or a description that is not UTF-8 is BadInputError and changes
// nothing. Requests while signed out answer AuthenticationError; a scripted failure TimeoutError (the
// chooser's too). A damaged file fails the request with InternalError, is logged and is left as it is.
class GamesSavedGames
{
public:
    static constexpr const char* FOLDER_NAME = "saved-games";

    using SavedGameCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ChooserCallback = std::function<void(SelectUIStatus, const SavedGameMetadata&)>;

    explicit GamesSavedGames(GamesServiceCore& core) : m_core(core) {}
    GamesSavedGames(const GamesSavedGames&) = delete;
    GamesSavedGames& operator=(const GamesSavedGames&) = delete;

    void FetchAll(std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> callback);
    void Open(std::string fileName, SavedGameCallback callback);
    void Read(SavedGameMetadata metadata,
              std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> callback);
    void Commit(SavedGameMetadata metadata, SavedGameMetadataUpdate update, std::vector<std::uint8_t> data,
                SavedGameCallback callback);
    void Delete(SavedGameMetadata metadata, std::function<void(SavedGameRequestStatus)> callback);
    // Lists the first maxDisplayed saved games by name and answers the scripted selection
    // (SavedGameSelected with its metadata, not open) or UserClosedUI when there is none or it is not
    // listed. maxDisplayed 0 is BadInputError.
    void ShowChooser(unsigned maxDisplayed, ChooserCallback callback);

    // Forgets every open copy (at sign-out): their metadata no longer reads, commits or deletes.
    void CloseAll();
    void SetChooserSelection(std::optional<std::string> fileName);

private:
    struct OpenCopy
    {
        std::string fileName;
        std::uint64_t baseVersion = 0;
        SavedGameMetadata metadata;
        std::vector<std::uint8_t> data;
    };

    // Lock held, for the three below.
    const OpenCopy* FindOpenCopy(const SavedGameMetadata& metadata) const;
    SavedGameRequestStatus OpenCopyOf(const std::string& player, const std::string& fileName,
                                      SavedGameMetadata& metadata);
    SavedGameRequestStatus CommitCopy(const std::string& player, const OpenCopy& copy,
                                      const SavedGameMetadata& metadata, SavedGameMetadataUpdate update,
                                      std::vector<std::uint8_t> data, SavedGameMetadata& answer);

    GamesServiceCore& m_core;
    std::optional<std::string> m_chooserSelection;
    std::uint64_t m_nextHandle = 1;
    std::map<std::uint64_t, OpenCopy> m_openCopies;
};

} // namespace engine
