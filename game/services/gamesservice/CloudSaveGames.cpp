#include "game/services/gamesservice/CloudSaveGames.h"

#include <chrono>
#include <exception>
#include <string_view>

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

SavedGameMetadata MetadataOf(const std::string& fileName)
{
    SavedGameMetadata metadata;
    metadata.fileName = fileName;
    return metadata;
}

std::chrono::milliseconds Milliseconds(TimeSpan time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time);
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

void CloudSaveGames::Read(const std::string& fileName, ReadCallback callback)
{
    if (!IsSignedIn()) {
        if (callback) callback(SavedGameRequestStatus::AuthenticationError, std::nullopt);
        return;
    }
    OpenSaveGame(fileName, [callback](SavedGameRequestStatus status, const SavedGameMetadata& metadata) {
        if (status != SavedGameRequestStatus::Success) {
            if (callback) callback(status, std::nullopt);
            return;
        }
        Client().ReadSavedGame(metadata,
                               [callback](SavedGameRequestStatus read, std::vector<std::uint8_t> data) {
                                   if (!callback) return;
                                   if (read == SavedGameRequestStatus::Success)
                                       callback(read, std::move(data));
                                   else
                                       callback(read, std::nullopt);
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

engine::Routine CloudSaveGames::Save(std::string fileName, std::string description, std::string data,
                                     TimeSpan playTime)
{
    if (!IsSignedIn()) co_return;
    if (IsHeld(fileName)) {
        Log::Warning("Write Games Service --> ", fileName,
                     " held: the cloud copy could not be read at start-up and is kept as it is");
        co_return;
    }
    Log::Info("Write Games Service -->", fileName);
    CloudWaitForWrite write(this, fileName, description, data, playTime);
    co_await write;
}

engine::Routine CloudSaveGames::Fetch(std::unordered_set<std::string>& files)
{
    if (!IsSignedIn()) co_return;
    std::unordered_set<std::string> listed;
    CloudWaitForFetch fetch(this, &listed);
    co_await fetch;
    m_listed = listed;
    files.insert(listed.begin(), listed.end());
}

engine::Routine CloudSaveGames::Load(std::string fileName, engine::Ref<ISaveData> save)
{
    if (!IsSignedIn()) co_return;
    // Until its bytes are known, the cloud copy is not overwritten: it may be longer than the copy the
    // game loads elsewhere. This stays so when the read fails, and when the pipeline stops this routine.
    m_held.insert(fileName);
    m_loadFailures[fileName] = std::nullopt;
    CloudWaitForRead read(this, fileName);
    co_await read;
    Log::Info("Read Games Service ---> ", fileName);
    const std::optional<std::vector<std::uint8_t>>& buffer = read.Buffer();
    if (!buffer) {
        Log::Warning("Cloud save slot ", fileName, " could not be read; it is not written during this run");
        co_return;
    }
    m_held.erase(fileName);
    if (!save) {
        m_loadFailures.erase(fileName);
        co_return;
    }
    Log::Info("Load Games Service --->", fileName);
    try {
        save->LoadSaveData(Utf8Text(*buffer));
        m_loadFailures.erase(fileName);
    } catch (const std::exception& error) {
        Log::Exception(error);
        m_loadFailures[fileName] = *buffer;
    }
}

std::string CloudSaveGames::AsideName(const std::string& fileName) const
{
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        std::string aside = fileName + "-unreadable-" + std::to_string(n);
        if (!m_listed.contains(aside)) return aside;
    }
    return {};
}

void CloudSaveGames::KeepAside(const std::string& fileName)
{
    const auto failure = m_loadFailures.find(fileName);
    if (failure == m_loadFailures.end()) return;
    const std::optional<std::vector<std::uint8_t>> bytes = std::move(failure->second);
    m_loadFailures.erase(failure);
    // Unread (held already) or unreadable: nothing overwrites it until a copy is kept elsewhere.
    m_held.insert(fileName);
    const std::string aside = bytes && !bytes->empty() ? AsideName(fileName) : std::string();
    if (aside.empty()) return;
    m_listed.insert(aside);
    engine::Ref<CloudSaveGames> self(this);
    Client().OpenSavedGame(aside, [self, fileName, aside, data = *bytes](SavedGameRequestStatus status,
                                                                         const SavedGameMetadata& metadata) {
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

void CloudSaveGames::VisitFields(engine::FieldVisitor& visitor)
{
    BaseSaveController::VisitFields(visitor);
    engine::Field(visitor, "m_titleUI", m_titleUI);
    engine::Field(visitor, "m_maxNumToDisplay", m_maxNumToDisplay);
    engine::Field(visitor, "m_allowCreateNew", m_allowCreateNew);
    engine::Field(visitor, "m_allowDelete", m_allowDelete);
}

} // namespace Vexmoor::Services::GamesService
