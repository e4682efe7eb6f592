#include "engine/services/GamesService.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using Operation = GamesServiceOperation;

constexpr const char* PLAYERS_FILE = "players.json";
constexpr const char* ACHIEVEMENTS_FILE = "achievements.json";
constexpr const char* PLAYERS_FOLDER = "players";
constexpr const char* SAVED_GAMES_FOLDER = "saved-games";
constexpr const char* LEADERBOARDS_FOLDER = "leaderboards";
constexpr const char* LOG_PREFIX = "games service: ";

// A file of the device or the cloud that is not what the service wrote.
class DamagedFileError : public std::runtime_error
{
public:
    DamagedFileError(const std::filesystem::path& file, const std::string& problem)
        : std::runtime_error("damaged file '" + file.string() + "': " + problem)
    {
    }
};

bool IsValidName(std::string_view name)
{
    if (name.empty() || name.size() > GamesService::MAX_FILE_NAME_LENGTH) return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '.' || c == '_' || c == '~';
        if (!allowed) return false;
    }
    return true;
}

std::optional<Json> ReadJson(const std::filesystem::path& file)
{
    std::optional<std::string> text = Files::ReadAllText(file);
    if (!text) return std::nullopt;
    try {
        Json document = Json::parse(*text);
        if (!document.is_object()) throw DamagedFileError(file, "expected an object");
        return document;
    } catch (const Json::exception& error) {
        throw DamagedFileError(file, error.what());
    }
}

void WriteJson(const std::filesystem::path& file, const Json& document)
{
    Files::WriteAllText(file, document.dump(2));
}

// Reads a member of a document, turning a missing member or one of the wrong type into a DamagedFileError.
template <class T> T Member(const Json& object, const char* name, const std::filesystem::path& file)
{
    try {
        return object.at(name).get<T>();
    } catch (const Json::exception&) {
        throw DamagedFileError(file, std::string("missing or bad member '") + name + "'");
    }
}

std::string ToHex(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0x0F]);
    }
    return text;
}

std::vector<std::uint8_t> FromHex(const std::string& text, const std::filesystem::path& file)
{
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw DamagedFileError(file, "bad saved game data");
    };
    if (text.size() % 2 != 0) throw DamagedFileError(file, "bad saved game data");
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
    return bytes;
}

// One stored version of a saved game.
struct StoredCopy
{
    std::string description;
    std::int64_t playedTimeMs = 0;
    std::vector<std::uint8_t> data;
};

// A saved game in the cloud: its version counter and one copy, or several in conflict.
struct StoredSavedGame
{
    std::uint64_t version = 0;
    std::vector<StoredCopy> copies;

    // The copy a conflict resolves to: the longest played time; of equal times the later commit.
    std::size_t Winner() const
    {
        std::size_t winner = 0;
        for (std::size_t i = 1; i < copies.size(); ++i)
            if (copies[i].playedTimeMs >= copies[winner].playedTimeMs) winner = i;
        return winner;
    }
};

std::optional<StoredSavedGame> ReadStoredGame(const std::filesystem::path& file)
{
    std::optional<Json> document = ReadJson(file);
    if (!document) return std::nullopt;
    StoredSavedGame game;
    game.version = Member<std::uint64_t>(*document, "version", file);
    const Json copies = Member<Json>(*document, "copies", file);
    if (!copies.is_array() || copies.empty()) throw DamagedFileError(file, "no saved game copy");
    for (const Json& entry : copies) {
        StoredCopy copy;
        copy.description = Member<std::string>(entry, "description", file);
        copy.playedTimeMs = Member<std::int64_t>(entry, "playedTimeMs", file);
        copy.data = FromHex(Member<std::string>(entry, "data", file), file);
        game.copies.push_back(std::move(copy));
    }
    return game;
}

void WriteStoredGame(const std::filesystem::path& file, const StoredSavedGame& game)
{
    Json copies = Json::array();
    for (const StoredCopy& copy : game.copies)
        copies.push_back({{"description", copy.description},
                          {"playedTimeMs", copy.playedTimeMs},
                          {"data", ToHex(copy.data)}});
    WriteJson(file, {{"version", game.version}, {"copies", std::move(copies)}});
}

SavedGameMetadata MetadataOf(const std::string& fileName, const StoredCopy& copy)
{
    SavedGameMetadata metadata;
    metadata.fileName = fileName;
    metadata.description = copy.description;
    metadata.totalTimePlayed = std::chrono::milliseconds(copy.playedTimeMs);
    return metadata;
}

struct StoredScore
{
    std::string player;
    std::int64_t score = 0;
};

// Scores in the order they were reached; the ranking sorts them.
std::vector<StoredScore> ReadScores(const std::filesystem::path& file)
{
    std::vector<StoredScore> scores;
    std::optional<Json> document = ReadJson(file);
    if (!document) return scores;
    const Json entries = Member<Json>(*document, "scores", file);
    if (!entries.is_array()) throw DamagedFileError(file, "scores is not a list");
    for (const Json& entry : entries)
        scores.push_back(
            {Member<std::string>(entry, "player", file), Member<std::int64_t>(entry, "score", file)});
    return scores;
}

void WriteScores(const std::filesystem::path& file, const std::vector<StoredScore>& scores)
{
    Json entries = Json::array();
    for (const StoredScore& score : scores)
        entries.push_back({{"player", score.player}, {"score", score.score}});
    WriteJson(file, {{"scores", std::move(entries)}});
}

// Profiles by id. Names are kept as the last sign-in of each player gave them.
std::map<std::string, std::string> ReadProfiles(const std::filesystem::path& file)
{
    std::map<std::string, std::string> profiles;
    if (std::optional<Json> document = ReadJson(file))
        for (const auto& [id, name] : document->items()) {
            if (!name.is_string()) throw DamagedFileError(file, "bad profile '" + id + "'");
            profiles[id] = name.get<std::string>();
        }
    return profiles;
}

const AchievementDefinition* FindAchievement(const GamesServiceCatalog& catalog, const std::string& id)
{
    for (const AchievementDefinition& definition : catalog.achievements)
        if (definition.id == id) return &definition;
    return nullptr;
}

bool HasLeaderboard(const GamesServiceCatalog& catalog, const std::string& id)
{
    return std::any_of(catalog.leaderboards.begin(), catalog.leaderboards.end(),
                       [&](const LeaderboardDefinition& definition) { return definition.id == id; });
}

Achievement InitialState(const AchievementDefinition& definition)
{
    Achievement achievement;
    achievement.id = definition.id;
    achievement.state = definition.initiallyHidden ? AchievementState::Hidden : AchievementState::Revealed;
    achievement.isIncremental = definition.totalSteps > 0;
    achievement.totalSteps = definition.totalSteps;
    return achievement;
}

AchievementState ParseState(const std::string& text, const std::filesystem::path& file)
{
    for (AchievementState state :
         {AchievementState::Hidden, AchievementState::Revealed, AchievementState::Unlocked})
        if (text == ToString(state)) return state;
    throw DamagedFileError(file, "unknown achievement state '" + text + "'");
}

// The player's achievements: the catalog's, with the progress stored for the player.
std::vector<Achievement> ReadAchievements(const GamesServiceCatalog& catalog,
                                          const std::filesystem::path& file)
{
    std::vector<Achievement> achievements;
    std::optional<Json> document = ReadJson(file);
    for (const AchievementDefinition& definition : catalog.achievements) {
        Achievement achievement = InitialState(definition);
        if (document && document->contains(definition.id)) {
            const Json& entry = (*document)[definition.id];
            achievement.state = ParseState(Member<std::string>(entry, "state", file), file);
            achievement.currentSteps = Member<int>(entry, "steps", file);
        }
        achievements.push_back(std::move(achievement));
    }
    return achievements;
}

void WriteAchievements(const std::filesystem::path& file, const std::vector<Achievement>& achievements)
{
    Json document = Json::object();
    for (const Achievement& achievement : achievements)
        document[achievement.id] = {{"state", ToString(achievement.state)},
                                    {"steps", achievement.currentSteps}};
    WriteJson(file, document);
}

void LogFailure(const std::string& request, const std::exception& error)
{
    Debug::LogError(std::string(LOG_PREFIX) + request + " failed: " + error.what());
}

} // namespace

GamesService::GamesService(std::filesystem::path dataFolder, std::filesystem::path cloudFolder,
                           MainThreadPoster post)
    : m_deviceFile(std::move(dataFolder) / DEVICE_FILE_NAME), m_cloudFolder(std::move(cloudFolder)),
      m_post(std::move(post))
{
    if (!m_post) throw ArgumentNullException("games service: a main-thread poster is required");
    try {
        if (std::optional<Json> device = ReadJson(m_deviceFile)) {
            m_rememberedSignIn = Member<bool>(*device, "signedIn", m_deviceFile);
            m_promptDeclined = Member<bool>(*device, "promptDeclined", m_deviceFile);
        }
    } catch (const std::exception& error) {
        Debug::LogError(std::string(LOG_PREFIX) + "sign-in memory of this device ignored: " + error.what());
    }
}

GamesService::~GamesService() = default;

template <class Callback, class... Values> void GamesService::Post(const Callback& callback, Values... values)
{
    if (callback)
        m_post([callback, ... values = std::move(values)]() mutable { callback(std::move(values)...); });
}

void GamesService::Enqueue(GamesServiceOperation operation, std::function<void()> request)
{
    m_worker.Enqueue(m_scripts.DelayOf(static_cast<std::size_t>(operation)), std::move(request));
}

bool GamesService::TakeFailure(GamesServiceOperation operation)
{
    return m_scripts.TakeFailure(static_cast<std::size_t>(operation));
}

void GamesService::SetCatalog(GamesServiceCatalog catalog)
{
    std::set<std::string> seen;
    auto check = [&](const std::string& id, const char* what) {
        if (!IsValidName(id))
            throw ArgumentException(std::string(LOG_PREFIX) + what + " id '" + id +
                                    "' is not 1 to 100 of the characters A-Z a-z 0-9 - . _ ~");
        if (!seen.insert(std::string(what) + ":" + id).second)
            throw ArgumentException(std::string(LOG_PREFIX) + what + " id '" + id + "' is given twice");
    };
    for (const AchievementDefinition& definition : catalog.achievements) {
        check(definition.id, "achievement");
        if (definition.totalSteps < 0)
            throw ArgumentException(std::string(LOG_PREFIX) + "achievement '" + definition.id +
                                    "' has a negative number of steps");
    }
    for (const LeaderboardDefinition& definition : catalog.leaderboards)
        check(definition.id, "leaderboard");
    std::lock_guard lock(m_mutex);
    m_catalog = std::move(catalog);
}

// ---- sign-in -------------------------------------------------------------------------------------------

void GamesService::Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback)
{
    Enqueue(Operation::SignIn, [this, interactivity, callback = std::move(callback)] {
        SignInStatus status;
        {
            std::lock_guard lock(m_mutex);
            status = SignIn(interactivity);
        }
        Post(callback, status);
    });
}

SignInStatus GamesService::SignIn(SignInInteractivity interactivity)
{
    if (TakeFailure(Operation::SignIn)) return SignInStatus::NetworkError;
    if (!m_signedIn && !m_rememberedSignIn) {
        const bool mayPrompt = interactivity == SignInInteractivity::CanPromptAlways ||
                               (interactivity == SignInInteractivity::CanPromptOnce && !m_promptDeclined);
        if (!mayPrompt) return SignInStatus::UiSignInRequired;
        ++m_promptCount;
        if (!m_acceptsPrompt) {
            m_promptDeclined = true;
            SaveDeviceState();
            return SignInStatus::Canceled;
        }
    }
    SignInAs(m_account);
    return SignInStatus::Success;
}

void GamesService::SignInAs(const PlayerProfile& account)
{
    m_signedIn = true;
    m_rememberedSignIn = true;
    m_promptDeclined = false;
    SaveDeviceState();
    const std::filesystem::path file = m_cloudFolder / PLAYERS_FILE;
    try {
        std::map<std::string, std::string> profiles = ReadProfiles(file);
        if (profiles[account.id] != account.userName) {
            profiles[account.id] = account.userName;
            WriteJson(file, Json(profiles));
        }
    } catch (const std::exception& error) {
        LogFailure("keeping the player's profile", error);
    }
}

void GamesService::SaveDeviceState()
{
    try {
        WriteJson(m_deviceFile, {{"signedIn", m_rememberedSignIn}, {"promptDeclined", m_promptDeclined}});
    } catch (const std::exception& error) {
        LogFailure("keeping the sign-in on this device", error);
    }
}

void GamesService::SignOut()
{
    std::lock_guard lock(m_mutex);
    m_signedIn = false;
    m_rememberedSignIn = false;
    m_openCopies.clear();
    SaveDeviceState();
}

bool GamesService::IsAuthenticated() const
{
    std::lock_guard lock(m_mutex);
    return m_signedIn;
}

std::optional<PlayerProfile> GamesService::localUser() const
{
    std::lock_guard lock(m_mutex);
    if (!m_signedIn) return std::nullopt;
    return m_account;
}

std::optional<std::string> GamesService::SignedInPlayer() const
{
    if (!m_signedIn) return std::nullopt;
    return m_account.id;
}

std::filesystem::path GamesService::PlayerFolder(const std::string& playerId) const
{
    return m_cloudFolder / PLAYERS_FOLDER / playerId;
}

// ---- achievements --------------------------------------------------------------------------------------

void GamesService::UnlockAchievement(std::string id, std::function<void(bool)> callback)
{
    Enqueue(Operation::UnlockAchievement, [this, id = std::move(id), callback = std::move(callback)] {
        bool done;
        {
            std::lock_guard lock(m_mutex);
            done = ChangeAchievement(id, Operation::UnlockAchievement, 0);
        }
        Post(callback, done);
    });
}

void GamesService::IncrementAchievement(std::string id, int steps, std::function<void(bool)> callback)
{
    Enqueue(Operation::IncrementAchievement,
            [this, id = std::move(id), steps, callback = std::move(callback)] {
                bool done;
                {
                    std::lock_guard lock(m_mutex);
                    done = ChangeAchievement(id, Operation::IncrementAchievement, steps);
                }
                Post(callback, done);
            });
}

void GamesService::RevealAchievement(std::string id, std::function<void(bool)> callback)
{
    Enqueue(Operation::RevealAchievement, [this, id = std::move(id), callback = std::move(callback)] {
        bool done;
        {
            std::lock_guard lock(m_mutex);
            done = ChangeAchievement(id, Operation::RevealAchievement, 0);
        }
        Post(callback, done);
    });
}

bool GamesService::ChangeAchievement(const std::string& id, GamesServiceOperation operation, int steps)
{
    const std::optional<std::string> player = SignedInPlayer();
    if (!player || TakeFailure(operation)) return false;
    const AchievementDefinition* definition = FindAchievement(m_catalog, id);
    if (!definition) {
        Debug::LogWarning(std::string(LOG_PREFIX) + "unknown achievement '" + id + "'");
        return false;
    }
    if (operation == Operation::IncrementAchievement && (definition->totalSteps == 0 || steps < 1)) {
        Debug::LogWarning(
            std::string(LOG_PREFIX) + "achievement '" + id +
            (definition->totalSteps == 0 ? "' is not incremental" : "' cannot advance by less than 1"));
        return false;
    }
    const std::filesystem::path file = PlayerFolder(*player) / ACHIEVEMENTS_FILE;
    try {
        std::vector<Achievement> achievements = ReadAchievements(m_catalog, file);
        Achievement& achievement = *std::find_if(achievements.begin(), achievements.end(),
                                                 [&](const Achievement& entry) { return entry.id == id; });
        if (achievement.state != AchievementState::Unlocked) {
            if (operation == Operation::UnlockAchievement) {
                achievement.state = AchievementState::Unlocked;
                achievement.currentSteps = achievement.totalSteps;
            } else if (operation == Operation::IncrementAchievement) {
                achievement.currentSteps = static_cast<int>(std::min<std::int64_t>(
                    std::int64_t{achievement.currentSteps} + steps, achievement.totalSteps));
                achievement.state = achievement.currentSteps >= achievement.totalSteps
                                        ? AchievementState::Unlocked
                                        : AchievementState::Revealed;
            } else {
                achievement.state = AchievementState::Revealed;
            }
            WriteAchievements(file, achievements);
        }
        return true;
    } catch (const std::exception& error) {
        LogFailure("achievement '" + id + "'", error);
        return false;
    }
}

void GamesService::LoadAchievements(std::function<void(ResponseStatus, std::vector<Achievement>)> callback)
{
    Enqueue(Operation::LoadAchievements, [this, callback = std::move(callback)] {
        ResponseStatus status = ResponseStatus::Success;
        std::vector<Achievement> achievements;
        {
            std::lock_guard lock(m_mutex);
            const std::optional<std::string> player = SignedInPlayer();
            if (!player) {
                status = ResponseStatus::NotAuthorized;
            } else if (TakeFailure(Operation::LoadAchievements)) {
                status = ResponseStatus::Timeout;
            } else {
                try {
                    achievements = ReadAchievements(m_catalog, PlayerFolder(*player) / ACHIEVEMENTS_FILE);
                } catch (const std::exception& error) {
                    LogFailure("loading the achievements", error);
                    status = ResponseStatus::InternalError;
                }
            }
        }
        Post(callback, status, std::move(achievements));
    });
}

// ---- leaderboards --------------------------------------------------------------------------------------

void GamesService::ReportScore(std::string leaderboardId, std::int64_t score,
                               std::function<void(bool)> callback)
{
    Enqueue(
        Operation::ReportScore, [this, id = std::move(leaderboardId), score, callback = std::move(callback)] {
            bool done = false;
            {
                std::lock_guard lock(m_mutex);
                const std::optional<std::string> player = SignedInPlayer();
                if (!player || TakeFailure(Operation::ReportScore)) {
                    done = false;
                } else if (!HasLeaderboard(m_catalog, id)) {
                    Debug::LogWarning(std::string(LOG_PREFIX) + "unknown leaderboard '" + id + "'");
                } else {
                    const std::filesystem::path file = m_cloudFolder / LEADERBOARDS_FOLDER / (id + ".json");
                    try {
                        std::vector<StoredScore> scores = ReadScores(file);
                        auto own = std::find_if(scores.begin(), scores.end(), [&](const StoredScore& entry) {
                            return entry.player == *player;
                        });
                        if (own == scores.end() || own->score < score) {
                            // A better score counts from the time it was reached.
                            if (own != scores.end()) scores.erase(own);
                            scores.push_back({*player, score});
                            WriteScores(file, scores);
                        }
                        done = true;
                    } catch (const std::exception& error) {
                        LogFailure("reporting a score to '" + id + "'", error);
                    }
                }
            }
            Post(callback, done);
        });
}

void GamesService::LoadScores(std::string leaderboardId, LeaderboardStart start, int rowCount,
                              std::function<void(const LeaderboardScoreData&)> callback)
{
    Enqueue(Operation::LoadScores, [this, id = std::move(leaderboardId), start, rowCount,
                                    callback = std::move(callback)] {
        LeaderboardScoreData page;
        page.id = id;
        {
            std::lock_guard lock(m_mutex);
            const std::optional<std::string> player = SignedInPlayer();
            if (!player) {
                page.status = ResponseStatus::NotAuthorized;
            } else if (TakeFailure(Operation::LoadScores)) {
                page.status = ResponseStatus::Timeout;
            } else if (!HasLeaderboard(m_catalog, id) || rowCount < 1) {
                Debug::LogWarning(std::string(LOG_PREFIX) + (rowCount < 1
                                                                 ? "a page of scores needs at least 1 row"
                                                                 : "unknown leaderboard '" + id + "'"));
                page.status = ResponseStatus::InternalError;
            } else {
                try {
                    std::vector<StoredScore> scores =
                        ReadScores(m_cloudFolder / LEADERBOARDS_FOLDER / (id + ".json"));
                    std::stable_sort(
                        scores.begin(), scores.end(),
                        [](const StoredScore& a, const StoredScore& b) { return a.score > b.score; });
                    const auto count = static_cast<std::ptrdiff_t>(scores.size());
                    const auto own =
                        std::find_if(scores.begin(), scores.end(),
                                     [&](const StoredScore& entry) { return entry.player == *player; });
                    auto entryAt = [&](std::ptrdiff_t index) {
                        const StoredScore& stored = scores[static_cast<std::size_t>(index)];
                        return LeaderboardScore{id, stored.player, stored.score, index + 1};
                    };
                    std::ptrdiff_t first = 0;
                    if (own != scores.end()) {
                        page.playerScore = entryAt(own - scores.begin());
                        if (start == LeaderboardStart::PlayerCentered)
                            first = std::max<std::ptrdiff_t>(
                                0, std::min<std::ptrdiff_t>((own - scores.begin()) - rowCount / 2,
                                                            count - rowCount));
                    }
                    for (std::ptrdiff_t i = first; i < std::min<std::ptrdiff_t>(first + rowCount, count); ++i)
                        page.scores.push_back(entryAt(i));
                    page.approximateCount = count;
                    page.status = ResponseStatus::Success;
                } catch (const std::exception& error) {
                    LogFailure("loading the scores of '" + id + "'", error);
                    page.status = ResponseStatus::InternalError;
                }
            }
        }
        Post(callback, std::move(page));
    });
}

void GamesService::LoadUsers(std::vector<std::string> userIds,
                             std::function<void(std::vector<PlayerProfile>)> callback)
{
    Enqueue(Operation::LoadUsers, [this, ids = std::move(userIds), callback = std::move(callback)] {
        std::vector<PlayerProfile> found;
        {
            std::lock_guard lock(m_mutex);
            if (SignedInPlayer() && !TakeFailure(Operation::LoadUsers)) {
                try {
                    const std::map<std::string, std::string> profiles =
                        ReadProfiles(m_cloudFolder / PLAYERS_FILE);
                    for (const std::string& id : ids)
                        if (auto profile = profiles.find(id); profile != profiles.end())
                            found.push_back({profile->first, profile->second});
                } catch (const std::exception& error) {
                    LogFailure("loading profiles", error);
                }
            }
        }
        Post(callback, std::move(found));
    });
}

// ---- saved games ---------------------------------------------------------------------------------------

const GamesService::OpenCopy* GamesService::FindOpenCopy(const SavedGameMetadata& metadata) const
{
    auto found = m_openCopies.find(metadata.handle);
    if (!metadata.isOpen || found == m_openCopies.end() || found->second.fileName != metadata.fileName)
        return nullptr;
    return &found->second;
}

void GamesService::FetchAllSavedGames(
    std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> callback)
{
    Enqueue(Operation::FetchAllSavedGames, [this, callback = std::move(callback)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        std::vector<SavedGameMetadata> games;
        {
            std::lock_guard lock(m_mutex);
            const std::optional<std::string> player = SignedInPlayer();
            if (!player) {
                status = SavedGameRequestStatus::AuthenticationError;
            } else if (TakeFailure(Operation::FetchAllSavedGames)) {
                status = SavedGameRequestStatus::TimeoutError;
            } else {
                try {
                    for (const std::filesystem::path& file :
                         Files::List(PlayerFolder(*player) / SAVED_GAMES_FOLDER, ".json")) {
                        const StoredSavedGame game = *ReadStoredGame(file);
                        games.push_back(MetadataOf(file.stem().string(), game.copies[game.Winner()]));
                    }
                } catch (const std::exception& error) {
                    LogFailure("listing the saved games", error);
                    status = SavedGameRequestStatus::InternalError;
                    games.clear();
                }
            }
        }
        Post(callback, status, std::move(games));
    });
}

void GamesService::OpenSavedGame(std::string fileName, SavedGameCallback callback)
{
    Enqueue(Operation::OpenSavedGame, [this, fileName = std::move(fileName), callback = std::move(callback)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        SavedGameMetadata metadata;
        metadata.fileName = fileName;
        {
            std::lock_guard lock(m_mutex);
            const std::optional<std::string> player = SignedInPlayer();
            if (!player) {
                status = SavedGameRequestStatus::AuthenticationError;
            } else if (TakeFailure(Operation::OpenSavedGame)) {
                status = SavedGameRequestStatus::TimeoutError;
            } else if (!IsValidName(fileName)) {
                Debug::LogWarning(std::string(LOG_PREFIX) + "bad saved game name '" + fileName + "'");
                status = SavedGameRequestStatus::BadInputError;
            } else {
                const std::filesystem::path file =
                    PlayerFolder(*player) / SAVED_GAMES_FOLDER / (fileName + ".json");
                try {
                    OpenCopy copy;
                    copy.fileName = fileName;
                    if (std::optional<StoredSavedGame> game = ReadStoredGame(file)) {
                        if (game->copies.size() > 1) {
                            StoredCopy winner = std::move(game->copies[game->Winner()]);
                            game->copies.clear();
                            game->copies.push_back(std::move(winner));
                            ++game->version;
                            WriteStoredGame(file, *game);
                        }
                        copy.baseVersion = game->version;
                        metadata = MetadataOf(fileName, game->copies.front());
                        copy.data = std::move(game->copies.front().data);
                    }
                    // One open copy per saved game on this device: older metadata of it goes stale.
                    std::erase_if(m_openCopies,
                                  [&](const auto& entry) { return entry.second.fileName == fileName; });
                    metadata.isOpen = true;
                    metadata.handle = m_nextHandle++;
                    copy.metadata = metadata;
                    m_openCopies.emplace(metadata.handle, std::move(copy));
                } catch (const std::exception& error) {
                    LogFailure("opening saved game '" + fileName + "'", error);
                    status = SavedGameRequestStatus::InternalError;
                }
            }
        }
        Post(callback, status, std::move(metadata));
    });
}

void GamesService::ReadSavedGame(
    SavedGameMetadata metadata,
    std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> callback)
{
    Enqueue(Operation::ReadSavedGame, [this, metadata = std::move(metadata), callback = std::move(callback)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        std::vector<std::uint8_t> data;
        {
            std::lock_guard lock(m_mutex);
            const OpenCopy* copy = FindOpenCopy(metadata);
            if (!SignedInPlayer())
                status = SavedGameRequestStatus::AuthenticationError;
            else if (TakeFailure(Operation::ReadSavedGame))
                status = SavedGameRequestStatus::TimeoutError;
            else if (!copy)
                status = SavedGameRequestStatus::BadInputError;
            else
                data = copy->data;
        }
        Post(callback, status, std::move(data));
    });
}

void GamesService::CommitSavedGame(SavedGameMetadata metadata, SavedGameMetadataUpdate update,
                                   std::vector<std::uint8_t> data, SavedGameCallback callback)
{
    Enqueue(Operation::CommitSavedGame, [this, metadata = std::move(metadata), update = std::move(update),
                                         data = std::move(data), callback = std::move(callback)]() mutable {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        SavedGameMetadata answer = metadata;
        {
            std::lock_guard lock(m_mutex);
            const std::optional<std::string> player = SignedInPlayer();
            const OpenCopy* copy = FindOpenCopy(metadata);
            if (!player) {
                status = SavedGameRequestStatus::AuthenticationError;
            } else if (TakeFailure(Operation::CommitSavedGame)) {
                status = SavedGameRequestStatus::TimeoutError;
            } else if (!copy || (update.playedTime && update.playedTime->count() < 0)) {
                Debug::LogWarning(
                    std::string(LOG_PREFIX) + "commit of '" + metadata.fileName +
                    "' refused: " + (copy ? "negative played time" : "the saved game is not open"));
                status = SavedGameRequestStatus::BadInputError;
            } else {
                const std::filesystem::path file =
                    PlayerFolder(*player) / SAVED_GAMES_FOLDER / (metadata.fileName + ".json");
                StoredCopy committed;
                committed.description = update.description.value_or(copy->metadata.description);
                committed.playedTimeMs = update.playedTime.value_or(copy->metadata.totalTimePlayed).count();
                committed.data = std::move(data);
                try {
                    StoredSavedGame game = ReadStoredGame(file).value_or(StoredSavedGame{});
                    // Another device committed since this copy was opened: both versions stay, in conflict.
                    if (game.version == copy->baseVersion) game.copies.clear();
                    answer = MetadataOf(metadata.fileName, committed);
                    game.copies.push_back(std::move(committed));
                    ++game.version;
                    WriteStoredGame(file, game);
                    m_openCopies.erase(metadata.handle);
                } catch (const std::exception& error) {
                    LogFailure("committing saved game '" + metadata.fileName + "'", error);
                    status = SavedGameRequestStatus::InternalError;
                    answer = metadata;
                }
            }
        }
        Post(callback, status, std::move(answer));
    });
}

void GamesService::DeleteSavedGame(SavedGameMetadata metadata,
                                   std::function<void(SavedGameRequestStatus)> callback)
{
    Enqueue(Operation::DeleteSavedGame, [this, metadata = std::move(metadata),
                                         callback = std::move(callback)] {
        SavedGameRequestStatus status = SavedGameRequestStatus::Success;
        {
            std::lock_guard lock(m_mutex);
            const std::optional<std::string> player = SignedInPlayer();
            if (!player) {
                status = SavedGameRequestStatus::AuthenticationError;
            } else if (TakeFailure(Operation::DeleteSavedGame)) {
                status = SavedGameRequestStatus::TimeoutError;
            } else if (!FindOpenCopy(metadata)) {
                status = SavedGameRequestStatus::BadInputError;
            } else {
                try {
                    Files::Delete(PlayerFolder(*player) / SAVED_GAMES_FOLDER / (metadata.fileName + ".json"));
                    m_openCopies.erase(metadata.handle);
                } catch (const std::exception& error) {
                    LogFailure("deleting saved game '" + metadata.fileName + "'", error);
                    status = SavedGameRequestStatus::InternalError;
                }
            }
        }
        Post(callback, status);
    });
}

void GamesService::ShowSavedGameChooser(std::string title, unsigned maxDisplayed, bool allowCreate,
                                        bool allowDelete, ChooserCallback callback)
{
    // The chooser's look (title, creation and deletion buttons) does not change what it answers here.
    (void)title;
    (void)allowCreate;
    (void)allowDelete;
    Enqueue(Operation::ShowSavedGameChooser, [this, maxDisplayed, callback = std::move(callback)] {
        SelectUIStatus status = SelectUIStatus::UserClosedUI;
        SavedGameMetadata selected;
        {
            std::lock_guard lock(m_mutex);
            const std::optional<std::string> player = SignedInPlayer();
            if (!player) {
                status = SelectUIStatus::AuthenticationError;
            } else if (TakeFailure(Operation::ShowSavedGameChooser)) {
                status = SelectUIStatus::TimeoutError;
            } else if (maxDisplayed == 0) {
                status = SelectUIStatus::BadInputError;
            } else if (m_chooserSelection) {
                try {
                    std::vector<std::filesystem::path> files =
                        Files::List(PlayerFolder(*player) / SAVED_GAMES_FOLDER, ".json");
                    if (files.size() > maxDisplayed) files.resize(maxDisplayed);
                    for (const std::filesystem::path& file : files)
                        if (file.stem().string() == *m_chooserSelection) {
                            const StoredSavedGame game = *ReadStoredGame(file);
                            selected = MetadataOf(*m_chooserSelection, game.copies[game.Winner()]);
                            status = SelectUIStatus::SavedGameSelected;
                        }
                } catch (const std::exception& error) {
                    LogFailure("showing the saved games", error);
                    status = SelectUIStatus::InternalError;
                }
            }
        }
        Post(callback, status, std::move(selected));
    });
}

// ---- scripting -----------------------------------------------------------------------------------------

void GamesService::SetAccount(PlayerProfile account)
{
    if (!IsValidName(account.id))
        throw ArgumentException(std::string(LOG_PREFIX) + "player id '" + account.id +
                                "' is not 1 to 100 of the characters A-Z a-z 0-9 - . _ ~");
    std::lock_guard lock(m_mutex);
    m_account = std::move(account);
}

void GamesService::SetAcceptsPrompt(bool accepts)
{
    std::lock_guard lock(m_mutex);
    m_acceptsPrompt = accepts;
}

void GamesService::SetSignedIn(bool signedIn)
{
    if (!signedIn) {
        SignOut();
        return;
    }
    std::lock_guard lock(m_mutex);
    SignInAs(m_account);
}

void GamesService::SetChooserSelection(std::optional<std::string> fileName)
{
    std::lock_guard lock(m_mutex);
    m_chooserSelection = std::move(fileName);
}

void GamesService::SetDelay(GamesServiceOperation operation, int frames)
{
    m_scripts.SetDelay(static_cast<std::size_t>(operation), frames);
}

void GamesService::SetFailures(GamesServiceOperation operation, int count)
{
    m_scripts.SetFailures(static_cast<std::size_t>(operation), count);
}

int GamesService::promptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_promptCount;
}

} // namespace engine
