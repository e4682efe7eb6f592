/*
 * Keeps saved games in the cloud and decides when a slot may be overwritten. Loading or listing
 * records what the signed-in player's cloud holds; saving consults that record and goes out only
 * if the snapshot is at least as long as the copy it was compared with. The routines wait on small
 * wait objects, which call back into the request methods here, and those open a saved game before
 * reading or committing it. The records belong to one player, so they are dropped when a load or
 * listing finds another player signed in. A slot whose bytes did not parse is held once keeping it
 * aside begins, until those bytes are committed under another name.
 */
#include "game/services/gamesservice/CloudSaveGames.h"

#include <chrono>
#include <exception>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/services/GamesService.h"
#include "game/core/Log.h"
#include "game/core/StringUtility.h"
#include "game/services/detail/Platform.h"
#include "game/services/gamesservice/CloudSaveGamesException.h"
#include "game/services/gamesservice/CloudWaitForFetch.h"
#include "game/services/gamesservice/CloudWaitForRead.h"
#include "game/services/gamesservice/CloudWaitForWrite.h"

namespace Vexmoor::Services::GamesService {

namespace {

using engine::SavedGameMetadata;
using engine::SavedGameRequestStatus;

// Copies the bytes unchanged, with no conversion, so the result is empty exactly when the text is
// empty; Write refuses that case.
std::vector<std::uint8_t> Utf8Bytes(std::string_view text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string Utf8Text(const std::vector<std::uint8_t>& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    // A leading byte-order mark is not part of the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

// Stands in for a copy that was never opened: the file name is set and everything else, the played
// time included, keeps its default.
SavedGameMetadata MetadataOf(const std::string& fileName)
{
    SavedGameMetadata metadata;
    metadata.fileName = fileName;
    return metadata;
}

// Drops any fraction of a millisecond. Load's floor and Save's snapshot both pass through here, so
// two equal played times still compare equal after rounding.
std::chrono::milliseconds Milliseconds(TimeSpan time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time);
}

template <class Duration> double Seconds(Duration time)
{
    return std::chrono::duration<double>(time).count();
}

} // namespace

engine::GamesService& CloudSaveGames::Client()
{
    return detail::Games();
}

bool CloudSaveGames::IsSignedIn()
{
    return Client().IsAuthenticated();
}

void CloudSaveGames::FetchSaveGames(ListCallback callback)
{
    Client().FetchAllSavedGames(std::move(callback));
}

void CloudSaveGames::OpenSaveGame(const std::string& fileName, MetadataCallback callback)
{
    if (!callback) return;
    Client().OpenSavedGame(fileName, std::move(callback));
}

// Open, then read: each step that fails ends the chain and answers with its own status and no
// bytes. Signed out, the callback runs before Read returns, so a caller must be ready for the
// answer before calling.
void CloudSaveGames::Read(const std::string& fileName, ReadCallback callback)
{
    if (!IsSignedIn()) {
        if (callback)
            callback(SavedGameRequestStatus::AuthenticationError, std::nullopt, MetadataOf(fileName));
        return;
    }
    OpenSaveGame(fileName, [callback](SavedGameRequestStatus status, const SavedGameMetadata& metadata) {
        if (status != SavedGameRequestStatus::Success) {
            if (callback) callback(status, std::nullopt, metadata);
            return;
        }
        // The metadata is captured by value because the reference belongs to the open callback,
        // while the read may answer after that has returned.
        Client().ReadSavedGame(
            metadata, [callback, metadata](SavedGameRequestStatus read, std::vector<std::uint8_t> data) {
                if (!callback) return;
                if (read == SavedGameRequestStatus::Success)
                    callback(read, std::move(data), metadata);
                else
                    callback(read, std::nullopt, metadata);
            });
    });
}

void CloudSaveGames::Write(const std::string& fileName, const std::string& description,
                           const std::string& data, TimeSpan playTime, MetadataCallback callback)
{
    if (!IsSignedIn()) {
        if (callback) callback(SavedGameRequestStatus::AuthenticationError, MetadataOf(fileName));
        return;
    }
    // The update and the bytes are built before the opening, so a text without bytes is refused
    // without creating a saved game in the slot.
    engine::SavedGameMetadataUpdate update;
    update.playedTime = Milliseconds(playTime);
    update.description = description;
    std::vector<std::uint8_t> bytes = Utf8Bytes(data);
    if (bytes.empty()) {
        try {
            throw CloudSaveGamesException("Bad Encoding Data");
        } catch (const CloudSaveGamesException& error) {
            Log::Exception(error, fileName, data);
        }
        if (callback) callback(SavedGameRequestStatus::BadInputError, MetadataOf(fileName));
        return;
    }
    // The lambda is mutable so that the update and the bytes can be moved into the commit instead
    // of copied; it can therefore serve one answer only.
    OpenSaveGame(fileName, [fileName, update, bytes = std::move(bytes), callback](
                               SavedGameRequestStatus status, const SavedGameMetadata& metadata) mutable {
        if (status != SavedGameRequestStatus::Success) {
            if (callback) callback(status, metadata);
            return;
        }
        Log::Info("Cimmit Update Games Service --> ", fileName);
        Client().CommitSavedGame(metadata, std::move(update), std::move(bytes), callback);
    });
}

void CloudSaveGames::ShowSaveGameUI(ChooserCallback callback)
{
    if (!callback || !IsSignedIn()) return;
    Client().ShowSavedGameChooser(m_titleUI, m_maxNumToDisplay, m_allowCreateNew, m_allowDelete,
                                  std::move(callback));
}

// The texts are taken by value because the routine is suspended during the commit and must own
// them until it resumes. The checks run from the strongest hold to the weakest: an unreadable
// copy, a copy not yet compared, then a snapshot that is too short.
engine::Routine CloudSaveGames::Save(std::string fileName, std::string description, std::string data,
                                     TimeSpan playTime)
{
    if (!IsSignedIn()) co_return;
    if (IsHeld(fileName)) {
        Log::Warning("Write Games Service --> ", fileName,
                     " held: the cloud copy could not be read and is kept as it is until it is kept aside");
        co_return;
    }
    const std::optional<std::chrono::milliseconds> floor = ComparedFloor(fileName);
    if (!floor) {
        Log::Warning("Write Games Service --> ", fileName,
                     " held: the cloud copy has not been compared with the game yet and is kept as it is");
        co_return;
    }
    // Equal times pass: against a floor of 120 s, a snapshot of 120 s is written and one of 90 s
    // is skipped.
    if (Milliseconds(playTime) < *floor) {
        Log::Warning(
            fmt::format("Write Games Service --> {} skipped: the snapshot ({:g} s played) is shorter than "
                        "the cloud copy it was compared with ({:g} s)",
                        fileName, Seconds(playTime), Seconds(*floor)));
        co_return;
    }
    // Pins the floor when it came only from a listing that lacked the slot. Once the write puts
    // the slot in m_seen, that listing no longer proves it absent, and without this entry the next
    // save would be held. An existing floor is left unchanged by emplace.
    m_compared.emplace(fileName, *floor);
    Log::Info("Write Games Service -->", fileName);
    CloudWaitForWrite write(this, fileName, description, data, playTime);
    co_await write;
    // The player may have changed during the wait, and a copy written for one player must not be
    // recorded as seen in another's cloud.
    if (write.Succeeded() && IsCurrentPlayer()) m_seen[fileName] = write.PlayedTime();
}

// The caller's set must outlive the routine. Names are gathered in a local set first, so the
// caller's set changes only after a successful listing.
engine::Routine CloudSaveGames::Fetch(std::unordered_set<std::string>& files)
{
    if (!IsSignedIn()) co_return;
    std::unordered_set<std::string> listed;
    CloudWaitForFetch fetch(this, &listed);
    co_await fetch;
    if (!fetch.Succeeded()) co_return;
    // Must come before the records are filled: for a new player it clears m_seen, m_compared and
    // m_listingDone, and would wipe entries made earlier.
    KnowCurrentPlayer();
    // The listing replaces what was seen rather than adding to it, so slots that have gone from
    // the cloud are forgotten. Floors in m_compared stay for the same player.
    m_seen.clear();
    for (const SavedGameMetadata& game : fetch.Games())
        m_seen[game.fileName] = game.totalTimePlayed;
    m_listingDone = true;
    files.insert(listed.begin(), listed.end());
}

engine::Routine CloudSaveGames::Load(std::string fileName, engine::Ref<ISaveData> save)
{
    if (!IsSignedIn()) co_return;
    CloudWaitForRead read(this, fileName);
    co_await read;
    Log::Info("Read Games Service ---> ", fileName);
    const std::optional<std::vector<std::uint8_t>>& buffer = read.Buffer();
    if (!buffer) {
        // Until its bytes are known the cloud copy is not overwritten: it may be the longer game.
        Log::Warning("Cloud save slot ", fileName, " could not be read; it is not written until it has been");
        co_return;
    }
    KnowCurrentPlayer();
    m_seen[fileName] = read.PlayedTime();
    // Without an object to load into, the copy counts as seen but not as compared, so this read
    // alone does not open the slot for writing.
    if (!save) co_return;
    Log::Info("Load Games Service --->", fileName);
    // Parsing decides the floor. A document holding 300 s sets it to 300000 ms; one that throws
    // sets it to zero and leaves its bytes in m_unreadable for KeepAside. A later successful load
    // removes those bytes.
    try {
        save->LoadSaveData(Utf8Text(*buffer));
        m_unreadable.erase(fileName);
        // Compared as the pipeline compares copies: by the played time the document holds.
        m_compared[fileName] = Milliseconds(save->GetPlayedTime());
    } catch (const std::exception& error) {
        Log::Exception(error);
        // It took part and lost; should no copy read anywhere, it is kept aside first (KeepAside).
        m_unreadable[fileName] = *buffer;
        m_compared[fileName] = std::chrono::milliseconds::zero();
    }
}

bool CloudSaveGames::IsCurrentPlayer() const
{
    if (!m_player || !IsSignedIn()) return false;
    const std::optional<engine::PlayerProfile> user = Client().localUser();
    return user && user->id == *m_player;
}

// Does nothing while the same player stays signed in. If no local user is available, m_player
// stays empty, and Seen and ComparedFloor then answer nothing whatever the maps hold.
void CloudSaveGames::KnowCurrentPlayer()
{
    if (IsCurrentPlayer()) return;
    ForgetComparison();
    if (const std::optional<engine::PlayerProfile> user = Client().localUser()) m_player = user->id;
}

void CloudSaveGames::ForgetComparison()
{
    m_player.reset();
    m_seen.clear();
    m_listingDone = false;
    m_compared.clear();
}

void CloudSaveGames::Deleted(const std::string& fileName)
{
    if (!IsCurrentPlayer()) return;
    m_seen.erase(fileName);
    // A floor of zero lets the next snapshot start the slot afresh, however short it is.
    m_compared[fileName] = std::chrono::milliseconds::zero();
}

// Tells three cases apart: a copy seen with 65000 ms gives present and 65000; a slot missing from
// a finished listing, or compared and not seen, gives not present; otherwise the answer is
// nothing, meaning unknown. It needs a known player, not a current sign-in.
std::optional<CloudSaveGames::SeenCopy> CloudSaveGames::Seen(const std::string& fileName) const
{
    if (!m_player) return std::nullopt;
    if (const auto seen = m_seen.find(fileName); seen != m_seen.end()) return SeenCopy{true, seen->second};
    if (m_listingDone || m_compared.contains(fileName)) return SeenCopy{};
    return std::nullopt;
}

// A recorded comparison wins. Failing that, a slot absent from a finished listing has nothing to
// lose and gets zero, while one that was listed but not loaded gets nothing and stays closed to
// writes.
std::optional<std::chrono::milliseconds> CloudSaveGames::ComparedFloor(const std::string& fileName) const
{
    if (!IsCurrentPlayer()) return std::nullopt;
    if (const auto compared = m_compared.find(fileName); compared != m_compared.end())
        return compared->second;
    if (m_listingDone && !m_seen.contains(fileName)) return std::chrono::milliseconds::zero();
    return std::nullopt;
}

// Takes the lowest free number: with "slot-unreadable-1" in m_seen, "slot" gets
// "slot-unreadable-2". The result is empty when all MAX_ASIDE_COPIES names are taken.
std::string CloudSaveGames::AsideName(const std::string& fileName) const
{
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        std::string aside = fileName + "-unreadable-" + std::to_string(n);
        if (!m_seen.contains(aside)) return aside;
    }
    return {};
}

void CloudSaveGames::KeepAside(const std::string& fileName)
{
    const auto failure = m_unreadable.find(fileName);
    if (failure == m_unreadable.end()) return;
    // The bytes are moved out before the entry is erased, which would destroy them. With the entry
    // gone, a second call does nothing unless another load has failed.
    std::vector<std::uint8_t> bytes = std::move(failure->second);
    m_unreadable.erase(failure);
    // Nothing overwrites it until a copy is kept elsewhere.
    m_held.insert(fileName);
    const std::string aside = !bytes.empty() ? AsideName(fileName) : std::string();
    // With no bytes to keep or no free name, the slot stays held.
    if (aside.empty()) return;
    // Reserves the name before the request is answered, so another call for this slot picks the
    // next number.
    m_seen[aside] = std::chrono::milliseconds::zero();
    engine::Ref<CloudSaveGames> self(this);
    Client().OpenSavedGame(aside, [self, fileName, aside, data = std::move(bytes)](
                                      SavedGameRequestStatus status, const SavedGameMetadata& metadata) {
        // Ends both steps: a failed open is passed in as if the commit had failed. Only a
        // successful commit lifts the hold, and only if the controller still exists.
        auto kept = [self, fileName, aside](SavedGameRequestStatus committed, const SavedGameMetadata&) {
            if (committed != SavedGameRequestStatus::Success) {
                Log::Error("Cloud save slot ", fileName, " could not be read, nor kept aside (",
                           engine::ToString(committed), "); it is not written during this run");
                return;
            }
            Log::Error("Cloud save slot ", fileName, " could not be read; kept aside as ", aside);
            if (CloudSaveGames* owner = self.get()) owner->m_held.erase(fileName);
        };
        if (status != SavedGameRequestStatus::Success) {
            kept(status, metadata);
            return;
        }
        engine::SavedGameMetadataUpdate update;
        update.description = "Unreadable copy of " + fileName;
        Client().CommitSavedGame(metadata, std::move(update), data, kept);
    });
}

// Only the chooser settings are visited; what was learnt about the cloud is not, and has to be
// gathered again by listing and loading.
void CloudSaveGames::VisitFields(engine::FieldVisitor& visitor)
{
    BaseSaveController::VisitFields(visitor);
    engine::Field(visitor, "m_titleUI", m_titleUI);
    engine::Field(visitor, "m_maxNumToDisplay", m_maxNumToDisplay);
    engine::Field(visitor, "m_allowCreateNew", m_allowCreateNew);
    engine::Field(visitor, "m_allowDelete", m_allowDelete);
}

} // namespace Vexmoor::Services::GamesService
