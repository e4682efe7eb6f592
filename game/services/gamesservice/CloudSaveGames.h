#pragma once

#include <chrono>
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
// A cloud copy is never overwritten by a copy it was not compared with. A slot is written only once
// this run has read its copy for the signed-in player (or a listing showed it absent) and so compared
// it with the game at hand: until then (signed out at start-up, a failed or timed-out listing or read,
// another player signed in since) its writes are held, and the services manager compares it first
// (ServicesManager). A snapshot played shorter than the copy it was compared with is not written either:
// it was taken before the comparison, or would replace a longer game. A slot that no back end could
// read (KeepAside) is not written until the bytes this back end read of it are committed under
// "<slot>-unreadable-<n>".
class CloudSaveGames final : public BaseSaveController
{
public:
    using MetadataCallback =
        std::function<void(engine::SavedGameRequestStatus, const engine::SavedGameMetadata&)>;
    using ListCallback =
        std::function<void(engine::SavedGameRequestStatus, std::vector<engine::SavedGameMetadata>)>;
    // The status, the bytes (nothing after a failed open or read) and the opened copy's metadata.
    using ReadCallback =
        std::function<void(engine::SavedGameRequestStatus, std::optional<std::vector<std::uint8_t>>,
                           const engine::SavedGameMetadata&)>;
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

    // What this run last saw of the slot's copy in the cloud of the player last signed in (listed, read
    // or written): whether there is one and its played time. Nothing when this run has not seen it.
    struct SeenCopy
    {
        bool present = false;
        std::chrono::milliseconds playedTime{0};
    };
    std::optional<SeenCopy> Seen(const std::string& fileName) const;
    // Whether the slot's copy has been compared for the signed-in player, so that it may be written.
    bool IsCompared(const std::string& fileName) const { return ComparedFloor(fileName).has_value(); }
    // Whether writes of the slot wait for its unreadable copy to be kept aside.
    bool IsHeld(const std::string& fileName) const { return m_held.contains(fileName); }
    // After a sign-in: the cloud may have changed meanwhile, so every slot is compared again.
    void ForgetComparison();
    // The slot's copy was deleted from the cloud: the slot is known to be empty.
    void Deleted(const std::string& fileName);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    static constexpr int MAX_ASIDE_COPIES = 1000;

    std::string AsideName(const std::string& fileName) const;
    // Whether what this run knows describes the cloud of the player signed in now.
    bool IsCurrentPlayer() const;
    // Starts knowing the cloud of the player signed in now (what was known of another is forgotten).
    void KnowCurrentPlayer();
    // The played time of the copy the slot was compared with (0 when there was none), or nothing while
    // it is not compared.
    std::optional<std::chrono::milliseconds> ComparedFloor(const std::string& fileName) const;

    std::string m_titleUI = "Debug Mode";
    std::uint32_t m_maxNumToDisplay = 5;
    bool m_allowCreateNew = true;
    bool m_allowDelete = true;

    // What this run knows of the cloud of m_player: the copies it saw (slot -> played time), whether a
    // listing told it all the slots there are, and the slots compared (-> the played time of the copy
    // compared, 0 when absent or unreadable).
    std::optional<std::string> m_player;
    std::map<std::string, std::chrono::milliseconds> m_seen;
    bool m_listingDone = false;
    std::map<std::string, std::chrono::milliseconds> m_compared;
    // Per slot whose bytes did not read as a saved game: the bytes.
    std::map<std::string, std::vector<std::uint8_t>> m_unreadable;
    std::unordered_set<std::string> m_held;
};

} // namespace Vexmoor::Services::GamesService
