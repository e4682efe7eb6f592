#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/GamesAchievements.h"
#include "engine/services/GamesLeaderboards.h"
#include "engine/services/GamesSavedGames.h"
#include "engine/services/GamesServiceCore.h"
#include "engine/services/GamesServiceTypes.h"
#include "engine/services/GamesSignIn.h"
#include "engine/services/ServiceWorker.h"

namespace engine {

// Local stand-in for the games service: sign-in and the player's profile (GamesSignIn), achievements
// (GamesAchievements), leaderboards (GamesLeaderboards) and cloud saved games (GamesSavedGames). Each
// area's header states its rules; this class is the one surface the game talks to.
//
// Every request answers through its callback exactly once (when a callback is given): the answer is
// worked out on the service's worker thread during a later Tick() (see ServiceWorker) and the callback
// is handed to the main-thread poster. This device's sign-in memory lives in the data folder; the
// account's data (profiles, achievements, leaderboards, saved games) lives in the cloud folder, which the
// services of several data folders (several simulated devices) may share. Stored files are read as
// GamesServiceFiles describes: a damaged one fails the request, is logged and is left as it is.
class GamesService
{
public:
    static constexpr const char* DEVICE_FILE_NAME = GamesSignIn::DEVICE_FILE_NAME;
    static constexpr std::size_t MAX_FILE_NAME_LENGTH = GamesServiceCore::MAX_NAME_LENGTH;
    static constexpr int FAIL_ALWAYS = OperationScripts::FAIL_ALWAYS;

    using SavedGameCallback = GamesSavedGames::SavedGameCallback;
    using ChooserCallback = GamesSavedGames::ChooserCallback;

    // Throws ArgumentNullException when post is empty.
    GamesService(std::filesystem::path dataFolder, std::filesystem::path cloudFolder, MainThreadPoster post);
    ~GamesService();
    GamesService(const GamesService&) = delete;
    GamesService& operator=(const GamesService&) = delete;

    // The game's achievements and leaderboards. Throws ArgumentException for an id that is not a valid
    // name (GamesServiceCore::IsValidName), that appears twice, or an achievement with negative steps.
    void SetCatalog(GamesServiceCatalog catalog);

    void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback);
    // Immediate; the next silent sign-in on this device fails and every open saved game is closed.
    void SignOut();
    bool IsAuthenticated() const;
    std::optional<PlayerProfile> localUser() const;

    void UnlockAchievement(std::string id, std::function<void(bool)> callback);
    void IncrementAchievement(std::string id, int steps, std::function<void(bool)> callback);
    void RevealAchievement(std::string id, std::function<void(bool)> callback);
    void LoadAchievements(std::function<void(ResponseStatus, std::vector<Achievement>)> callback);

    void ReportScore(std::string leaderboardId, std::int64_t score, std::function<void(bool)> callback);
    void LoadScores(std::string leaderboardId, LeaderboardStart start, int rowCount,
                    std::function<void(const LeaderboardScoreData&)> callback);
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(std::vector<PlayerProfile>)> callback);

    void
    FetchAllSavedGames(std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> callback);
    void OpenSavedGame(std::string fileName, SavedGameCallback callback);
    void ReadSavedGame(SavedGameMetadata metadata,
                       std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> callback);
    void CommitSavedGame(SavedGameMetadata metadata, SavedGameMetadataUpdate update,
                         std::vector<std::uint8_t> data, SavedGameCallback callback);
    void DeleteSavedGame(SavedGameMetadata metadata, std::function<void(SavedGameRequestStatus)> callback);
    // The chooser's look (title, creation and deletion buttons) does not change what it answers here.
    void ShowSavedGameChooser(std::string title, unsigned maxDisplayed, bool allowCreate, bool allowDelete,
                              ChooserCallback callback);

    void Tick() { m_core.Tick(); }
    std::thread::id workerThreadId() const { return m_core.workerThreadId(); }

    // Scripting (tests). The account this device signs in with (default id "player-1", name "Player 1");
    // see GamesSignIn::SetAccount for what it refuses.
    void SetAccount(PlayerProfile account);
    // What the player answers when the sign-in prompt shows (default: accepts).
    void SetAcceptsPrompt(bool accepts);
    // Immediately signed in with the account (remembered on this device) or signed out; no callback.
    void SetSignedIn(bool signedIn);
    void SetChooserSelection(std::optional<std::string> fileName);
    // A failed request answers NetworkError (sign-in), Timeout or false (achievements, leaderboards),
    // nothing found (profiles) or TimeoutError (saved games, chooser).
    void SetDelay(GamesServiceOperation operation, int frames);
    void SetFailures(GamesServiceOperation operation, int count);
    // How many times the sign-in prompt was shown.
    int promptCount() const;

private:
    GamesServiceCore m_core;
    GamesSignIn m_signIn;
    GamesAchievements m_achievements;
    GamesLeaderboards m_leaderboards;
    GamesSavedGames m_savedGames;
};

} // namespace engine
