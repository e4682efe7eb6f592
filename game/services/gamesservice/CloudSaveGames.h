#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/services/GamesServiceTypes.h"
#include "game/services/BaseSaveController.h"

namespace engine {
class GamesService;
}

namespace Vexmoor::Services::GamesService {

// The save back end that keeps the saved game in the games service's cloud saved games, one per slot,
// named by the slot: the saved game's JSON as plain UTF-8 bytes, with the snapshot's description and
// played time in its metadata. Opening resolves conflicts automatically: of two conflicting copies the
// one with the longest played time stays. It works only while the player is signed in to the games
// service; signed out, its routines end at once and do nothing.
//
// Every request answers its callback exactly once, on the main thread (signed out: at once, with
// AuthenticationError). Log lines: "Write Games Service -->", "Cimmit Update Games Service --> ",
// "Read Games Service ---> " and "Load Games Service --->", each followed by the slot name.
//
// A cloud copy is never overwritten before it could be compared: a slot whose read fails (or times out)
// is not written for the rest of the run. A slot that no back end could read (KeepAside) is not written
// either; when this back end read its bytes, they are first committed under "<slot>-unreadable-<n>" and
// the slot is written again once that copy is kept.
class CloudSaveGames final : public BaseSaveController
{
public:
    using MetadataCallback =
        std::function<void(engine::SavedGameRequestStatus, const engine::SavedGameMetadata&)>;
    using ListCallback =
        std::function<void(engine::SavedGameRequestStatus, std::vector<engine::SavedGameMetadata>)>;
    using ReadCallback =
        std::function<void(engine::SavedGameRequestStatus, std::optional<std::vector<std::uint8_t>>)>;
    using ChooserCallback = std::function<void(engine::SelectUIStatus, const engine::SavedGameMetadata&)>;

    // The games service's saved-game client of the running game.
    static engine::GamesService& Client();
    static bool IsSignedIn();

    // All saved games: data source the cache, else the network.
    void FetchSaveGames(ListCallback callback);
    // Opens (or creates) the saved game with automatic conflict resolution (longest play time). Nothing
    // without a callback.
    void OpenSaveGame(const std::string& fileName, MetadataCallback callback);
    // Opens the saved game and reads its data: the bytes on success, nothing after a failed open or read.
    void Read(const std::string& fileName, ReadCallback callback);
    // Commits `data` (as UTF-8) with the played time and description to the saved game, opened first;
    // logs "Cimmit Update Games Service --> " and the slot before the commit. A text that encodes to no
    // bytes is refused: a CloudSaveGamesException "Bad Encoding Data" is logged with the slot name and
    // the text, nothing is committed and the callback answers BadInputError.
    void Write(const std::string& fileName, const std::string& description, const std::string& data,
               TimeSpan playTime, MetadataCallback callback);
    // The saved-game chooser (title, entries shown, creation and deletion allowed as set). Nothing
    // without a callback or while signed out.
    void ShowSaveGameUI(ChooserCallback callback);

    engine::Routine Save(std::string fileName, std::string description, std::string data,
                         TimeSpan playTime) override;
    engine::Routine Fetch(std::unordered_set<std::string>& files) override;
    engine::Routine Load(std::string fileName, engine::Ref<ISaveData> save) override;
    void KeepAside(const std::string& fileName) override;

    // Whether writes of the slot are held (see above).
    bool IsHeld(const std::string& fileName) const { return m_held.contains(fileName); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    static constexpr int MAX_ASIDE_COPIES = 1000;

    std::string AsideName(const std::string& fileName) const;

    std::string m_titleUI = "Debug Mode";
    std::uint32_t m_maxNumToDisplay = 5;
    bool m_allowCreateNew = true;
    bool m_allowDelete = true;

    // The names the last listing reported.
    std::unordered_set<std::string> m_listed;
    // Per slot whose last read did not load: the bytes read (nothing when the read itself failed).
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> m_loadFailures;
    std::unordered_set<std::string> m_held;
};

} // namespace Vexmoor::Services::GamesService
