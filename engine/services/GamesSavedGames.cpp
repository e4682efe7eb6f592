/*
 * Lists, opens, reads, commits and deletes a player's saved games, using versions to notice when
 * two devices write the same one. Open loads the file into m_openCopies and hands out metadata
 * with a handle, which Read, Commit and Delete need. Commit compares the version seen at opening
 * with the file's, then replaces the content or adds a conflicting copy, which a later Open
 * reduces to one winner. Requests run as work handed to the core; the open copies and the
 * chooser's selection are used with its mutex held.
 */
#include "engine/services/GamesSavedGames.h"

#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/services/GamesServiceCore.h"
#include "engine/services/GamesServiceFiles.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Operation = GamesServiceOperation;

constexpr const char* FILE_EXTENSION = ".json";

// An empty result stands for a missing file; a damaged one throws, which the requests turn into
// InternalError.
std::optional<StoredSavedGame> ReadStoredGame(const std::filesystem::path& file)
{
    if (std::optional<std::string> text = Files::ReadAllText(file))
        return GamesServiceFiles::ParseSavedGame(*text, file);
    return std::nullopt;
}

void WriteStoredGame(const std::filesystem::path& file, const StoredSavedGame& game)
{
    Files::WriteAllText(file, GamesServiceFiles::FormatSavedGame(game));
}

SavedGameMetadata MetadataOf(const std::string& fileName, const StoredSavedGameCopy& copy)
{
    SavedGameMetadata metadata;
    metadata.fileName = fileName;
    metadata.description = copy.description;
    metadata.totalTimePlayed = std::chrono::milliseconds(copy.playedTimeMs);
    return metadata;
}

// Why a commit is refused before anything is read or written, or nullptr when it may go ahead.
const char* CommitRefusal(bool open, const SavedGameMetadataUpdate& update)
{
    if (!open) return "the saved game is not open";
    if (update.playedTime && update.playedTime->count() < 0) return "negative played time";
    if (update.description && !GamesServiceFiles::IsStorableText(*update.description))
        return "the description is not UTF-8 text";
    return nullptr;
}

} // namespace

// Metadata counts as open when its flag is set, its handle is known and its name is still the one
// the copy was opened under. The name matters because CommitCopy and Delete build their path from
// the metadata. Call with the lock held; erasing the copy ends the pointer's life.
const GamesSavedGames::OpenCopy* GamesSavedGames::FindOpenCopy(const SavedGameMetadata& metadata) const
{
    auto found = m_openCopies.find(metadata.handle);
    if (!metadata.isOpen || found == m_openCopies.end() || found->second.fileName != metadata.fileName)
        return nullptr;
    return &found->second;
}

void GamesSavedGames::FetchAll(
    std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> callback)
{
    m_core.Enqueue(Operation::FetchAllSavedGames, [this, callback = std::move(callback)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        std::vector<SavedGameMetadata> games;
        {
            std::lock_guard lock(m_core.mutex());
            const std::optional<std::string> player = m_core.SignedInPlayer();
            if (!player) {
                status = SavedGameRequestStatus::AuthenticationError;
            } else if (m_core.TakeFailure(Operation::FetchAllSavedGames)) {
                status = SavedGameRequestStatus::TimeoutError;
            } else {
                try {
                    // For a game in conflict, Winner picks the copy to describe. The file is not
                    // changed, so listing does not settle the conflict.
                    for (const std::filesystem::path& file :
                         Files::List(m_core.PlayerFolder(*player) / FOLDER_NAME, FILE_EXTENSION)) {
                        // A file another device deleted since the listing is no longer there.
                        if (const std::optional<StoredSavedGame> game = ReadStoredGame(file))
                            games.push_back(MetadataOf(file.stem().string(), game->copies[game->Winner()]));
                    }
                } catch (const std::exception& error) {
                    GamesServiceCore::LogFailure("listing the saved games", error);
                    status = SavedGameRequestStatus::InternalError;
                    // One damaged file fails the whole request, so the games gathered before it
                    // are dropped as well.
                    games.clear();
                }
            }
        }
        m_core.Post(callback, status, std::move(games));
    });
}

void GamesSavedGames::Open(std::string fileName, SavedGameCallback callback)
{
    m_core.Enqueue(Operation::OpenSavedGame,
                   [this, fileName = std::move(fileName), callback = std::move(callback)] {
                       SavedGameRequestStatus status = SavedGameRequestStatus::Success;
                       SavedGameMetadata metadata;
                       metadata.fileName = fileName;
                       {
                           std::lock_guard lock(m_core.mutex());
                           const std::optional<std::string> player = m_core.SignedInPlayer();
                           if (!player) {
                               status = SavedGameRequestStatus::AuthenticationError;
                           } else if (m_core.TakeFailure(Operation::OpenSavedGame)) {
                               status = SavedGameRequestStatus::TimeoutError;
                           } else if (!GamesServiceCore::IsValidName(fileName)) {
                               // The name becomes part of a path in OpenCopyOf, so it has to pass
                               // this test first.
                               Debug::LogWarning(std::string(GamesServiceCore::LOG_PREFIX) +
                                                 "bad saved game name '" + fileName + "'");
                               status = SavedGameRequestStatus::BadInputError;
                           } else {
                               status = OpenCopyOf(*player, fileName, metadata);
                           }
                       }
                       m_core.Post(callback, status, std::move(metadata));
                   });
}

// Loads the game into a new open copy, first settling a conflict left by CommitCopy. The file is
// read and written before m_openCopies is touched, so a failure there leaves an earlier open copy
// of the game usable.
SavedGameRequestStatus GamesSavedGames::OpenCopyOf(const std::string& player, const std::string& fileName,
                                                   SavedGameMetadata& metadata)
{
    const std::filesystem::path file =
        m_core.PlayerFolder(player) / FOLDER_NAME / (fileName + FILE_EXTENSION);
    try {
        OpenCopy copy;
        copy.fileName = fileName;
        // Without a file the game is new: the copy keeps its default version, and nothing is
        // written until a commit.
        if (std::optional<StoredSavedGame> game = ReadStoredGame(file)) {
            if (game->copies.size() > 1) {
                StoredSavedGameCopy winner = std::move(game->copies[game->Winner()]);
                game->copies.clear();
                game->copies.push_back(std::move(winner));
                // The new version makes copies opened earlier count as outdated. If the file goes
                // from 4 to 5 here, a device that opened it at 4 finds a mismatch when it commits,
                // and its data is added as a conflict instead of replacing the winner.
                ++game->version;
                WriteStoredGame(file, *game);
            }
            copy.baseVersion = game->version;
            // This replaces the whole struct, so isOpen and the handle have to be set after it.
            metadata = MetadataOf(fileName, game->copies.front());
            copy.data = std::move(game->copies.front().data);
        }
        // One open copy per saved game on this device: older metadata of it goes stale.
        std::erase_if(m_openCopies, [&](const auto& entry) { return entry.second.fileName == fileName; });
        metadata.isOpen = true;
        metadata.handle = m_nextHandle++;
        // Kept with the copy so that a commit can fall back on the description and played time
        // from opening.
        copy.metadata = metadata;
        m_openCopies.emplace(metadata.handle, std::move(copy));
        return SavedGameRequestStatus::Success;
    } catch (const std::exception& error) {
        GamesServiceCore::LogFailure("opening saved game '" + fileName + "'", error);
        return SavedGameRequestStatus::InternalError;
    }
}

// Answers from the copy made at opening, not from the file, so a commit by another device in the
// meantime does not show. The data is copied, and the game can be read again or committed
// afterwards.
void GamesSavedGames::Read(SavedGameMetadata metadata,
                           std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> callback)
{
    m_core.Enqueue(Operation::ReadSavedGame,
                   [this, metadata = std::move(metadata), callback = std::move(callback)] {
                       SavedGameRequestStatus status = SavedGameRequestStatus::Success;
                       std::vector<std::uint8_t> data;
                       {
                           std::lock_guard lock(m_core.mutex());
                           const OpenCopy* copy = FindOpenCopy(metadata);
                           if (!m_core.SignedInPlayer())
                               status = SavedGameRequestStatus::AuthenticationError;
                           else if (m_core.TakeFailure(Operation::ReadSavedGame))
                               status = SavedGameRequestStatus::TimeoutError;
                           else if (!copy)
                               status = SavedGameRequestStatus::BadInputError;
                           else
                               data = copy->data;
                       }
                       m_core.Post(callback, status, std::move(data));
                   });
}

void GamesSavedGames::Commit(SavedGameMetadata metadata, SavedGameMetadataUpdate update,
                             std::vector<std::uint8_t> data, SavedGameCallback callback)
{
    // The lambda is mutable so that the update and the data can be moved out of the capture rather
    // than copied; the work can therefore run just once.
    m_core.Enqueue(Operation::CommitSavedGame, [this, metadata = std::move(metadata),
                                                update = std::move(update), data = std::move(data),
                                                callback = std::move(callback)]() mutable {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        // A refused or failed commit answers with the metadata it was given; CommitCopy replaces
        // it on success.
        SavedGameMetadata answer = metadata;
        {
            std::lock_guard lock(m_core.mutex());
            const std::optional<std::string> player = m_core.SignedInPlayer();
            const OpenCopy* copy = FindOpenCopy(metadata);
            if (!player) {
                status = SavedGameRequestStatus::AuthenticationError;
            } else if (m_core.TakeFailure(Operation::CommitSavedGame)) {
                status = SavedGameRequestStatus::TimeoutError;
            } else if (const char* refusal = CommitRefusal(copy != nullptr, update)) {
                Debug::LogWarning(std::string(GamesServiceCore::LOG_PREFIX) + "commit of '" +
                                  metadata.fileName + "' refused: " + refusal);
                status = SavedGameRequestStatus::BadInputError;
            } else {
                status = CommitCopy(*player, *copy, metadata, std::move(update), std::move(data), answer);
            }
        }
        m_core.Post(callback, status, std::move(answer));
    });
}

// Merges the new data into the file as it is now, not as it was at opening. Opened at version 3
// with the file still at 3, the old content is replaced and the version becomes 4. Had another
// device moved the file to 4, its copy would stay, this one would be added behind it and the
// version would become 5.
SavedGameRequestStatus GamesSavedGames::CommitCopy(const std::string& player, const OpenCopy& copy,
                                                   const SavedGameMetadata& metadata,
                                                   SavedGameMetadataUpdate update,
                                                   std::vector<std::uint8_t> data, SavedGameMetadata& answer)
{
    const std::filesystem::path file =
        m_core.PlayerFolder(player) / FOLDER_NAME / (metadata.fileName + FILE_EXTENSION);
    StoredSavedGameCopy committed;
    // Values the update leaves out come from the opening, not from what another device may have
    // stored since.
    committed.description = update.description.value_or(copy.metadata.description);
    committed.playedTimeMs = update.playedTime.value_or(copy.metadata.totalTimePlayed).count();
    committed.data = std::move(data);
    try {
        // A missing file counts as a default game, so a first commit creates the file, and a
        // commit after another device's delete brings the game back.
        StoredSavedGame game = ReadStoredGame(file).value_or(StoredSavedGame{});
        // Another device committed since this copy was opened: both versions stay, in conflict.
        if (game.version == copy.baseVersion) game.copies.clear();
        SavedGameMetadata committedMetadata = MetadataOf(metadata.fileName, committed);
        game.copies.push_back(std::move(committed));
        ++game.version;
        WriteStoredGame(file, game);
        // Comes after the write, so that a failed one leaves the copy open. The erase destroys
        // what the copy parameter refers to, so nothing below may use it.
        m_openCopies.erase(metadata.handle);
        // This comes from MetadataOf, without the handle of the closed copy, so a further commit
        // needs another Open.
        answer = std::move(committedMetadata);
        return SavedGameRequestStatus::Success;
    } catch (const std::exception& error) {
        GamesServiceCore::LogFailure("committing saved game '" + metadata.fileName + "'", error);
        return SavedGameRequestStatus::InternalError;
    }
}

// Deletes the file of an open saved game, with both sides of a conflict if it has one. Versions
// are not compared, so a commit made by another device since the opening goes too.
void GamesSavedGames::Delete(SavedGameMetadata metadata, std::function<void(SavedGameRequestStatus)> callback)
{
    m_core.Enqueue(Operation::DeleteSavedGame, [this, metadata = std::move(metadata),
                                                callback = std::move(callback)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        {
            std::lock_guard lock(m_core.mutex());
            const std::optional<std::string> player = m_core.SignedInPlayer();
            if (!player) {
                status = SavedGameRequestStatus::AuthenticationError;
            } else if (m_core.TakeFailure(Operation::DeleteSavedGame)) {
                status = SavedGameRequestStatus::TimeoutError;
            } else if (!FindOpenCopy(metadata)) {
                status = SavedGameRequestStatus::BadInputError;
            } else {
                try {
                    Files::Delete(m_core.PlayerFolder(*player) / FOLDER_NAME /
                                  (metadata.fileName + FILE_EXTENSION));
                    // Closed after the file is gone, so that a failed delete leaves the game open
                    // for another try.
                    m_openCopies.erase(metadata.handle);
                } catch (const std::exception& error) {
                    GamesServiceCore::LogFailure("deleting saved game '" + metadata.fileName + "'", error);
                    status = SavedGameRequestStatus::InternalError;
                }
            }
        }
        m_core.Post(callback, status);
    });
}

// Answers with the name set by SetChooserSelection, provided that game is among the listed files;
// no window is shown. The metadata carries no handle, so the game has to go through Open before it
// can be read.
void GamesSavedGames::ShowChooser(unsigned maxDisplayed, ChooserCallback callback)
{
    m_core.Enqueue(Operation::ShowSavedGameChooser, [this, maxDisplayed, callback = std::move(callback)] {
        // This answer stands when no selection is set, the game is not in the list, or its file
        // has gone by the time it is read.
        SelectUIStatus status = SelectUIStatus::UserClosedUI;
        SavedGameMetadata selected;
        {
            std::lock_guard lock(m_core.mutex());
            const std::optional<std::string> player = m_core.SignedInPlayer();
            if (!player) {
                status = SelectUIStatus::AuthenticationError;
            } else if (m_core.TakeFailure(Operation::ShowSavedGameChooser)) {
                status = SelectUIStatus::TimeoutError;
            } else if (maxDisplayed == 0) {
                status = SelectUIStatus::BadInputError;
            } else if (m_chooserSelection) {
                try {
                    std::vector<std::filesystem::path> files =
                        Files::List(m_core.PlayerFolder(*player) / FOLDER_NAME, FILE_EXTENSION);
                    // A selection beyond the limit is not found. With maxDisplayed 2 and a, b and
                    // c listed in that order, choosing c ends as UserClosedUI.
                    if (files.size() > maxDisplayed) files.resize(maxDisplayed);
                    for (const std::filesystem::path& file : files)
                        if (file.stem().string() == *m_chooserSelection) {
                            if (const std::optional<StoredSavedGame> game = ReadStoredGame(file)) {
                                selected = MetadataOf(*m_chooserSelection, game->copies[game->Winner()]);
                                status = SelectUIStatus::SavedGameSelected;
                            }
                        }
                } catch (const std::exception& error) {
                    GamesServiceCore::LogFailure("showing the saved games", error);
                    status = SelectUIStatus::InternalError;
                }
            }
        }
        m_core.Post(callback, status, std::move(selected));
    });
}

// Takes the lock directly instead of going through Enqueue. A Read, Commit or Delete that runs
// afterwards with older metadata finds no open copy; the files stay as they are.
void GamesSavedGames::CloseAll()
{
    std::lock_guard lock(m_core.mutex());
    m_openCopies.clear();
}

// Counts for choosers that run after this call, and stays set until the next one, as ShowChooser
// does not clear it. An empty value takes the selection away.
void GamesSavedGames::SetChooserSelection(std::optional<std::string> fileName)
{
    std::lock_guard lock(m_core.mutex());
    m_chooserSelection = std::move(fileName);
}

} // namespace engine
