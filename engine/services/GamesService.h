#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/GamesServiceTypes.h"
#include "engine/services/ServiceWorker.h"

namespace engine {

enum class GamesServiceOperation
{
    SignIn,
    UnlockAchievement,
    IncrementAchievement,
    RevealAchievement,
    LoadAchievements,
    ReportScore,
    LoadScores,
    LoadUsers,
    FetchAllSavedGames,
    OpenSavedGame,
    ReadSavedGame,
    CommitSavedGame,
    DeleteSavedGame,
    ShowSavedGameChooser,
};

// Local stand-in for the games service: sign-in, the player's profile, achievements, leaderboards and
// cloud saved games.
//
// Every request answers through its callback exactly once (when a callback is given): the answer is
// worked out on the service's worker thread during a later Tick() (see ServiceWorker) and the callback
// is handed to the main-thread poster. This device's sign-in memory lives in "games-service.json" in
// the data folder; the account's data (profiles, achievements, leaderboards, saved games) lives in the
// cloud folder, which the services of several data folders (several simulated devices) may share.
//
// Sign-in: a silent attempt succeeds when this device signed in before and has not signed out since;
// otherwise, as the interactivity allows, the sign-in prompt is shown and the player accepts it
// (Success, as the scripted account) or declines it (Canceled). CanPromptOnce shows no prompt once the
// player has declined one on this device; without a prompt the answer is UiSignInRequired.
//
// Saved games: file names are 1 to 100 of the characters A-Z a-z 0-9 - . _ ~ (others: BadInputError).
// Opening gives a copy of the saved game as it is then (a new, empty one when none exists; nothing is
// stored before the first commit). Committing from a copy that is no longer the latest (another device
// committed since it was opened) keeps both versions in conflict; the next open resolves the conflict
// by keeping the version with the longest played time (of equal times, the later commit). A commit
// closes the copy; reading does not. Requests while signed out answer AuthenticationError (saved
// games), false or NotAuthorized (achievements and leaderboards), or nothing found (profiles).
// Achievement and leaderboard ids must be in the catalog; unknown ids fail and are logged.
// A damaged file in the cloud fails the request with InternalError, is logged, and is left as it is.
class GamesService
{
public:
    static constexpr const char* DEVICE_FILE_NAME = "games-service.json";
    static constexpr std::size_t MAX_FILE_NAME_LENGTH = 100;
    static constexpr int FAIL_ALWAYS = OperationScripts::FAIL_ALWAYS;

    using SavedGameCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ChooserCallback = std::function<void(SelectUIStatus, const SavedGameMetadata&)>;

    // Throws ArgumentNullException when post is empty.
    GamesService(std::filesystem::path dataFolder, std::filesystem::path cloudFolder, MainThreadPoster post);
    ~GamesService();
    GamesService(const GamesService&) = delete;
    GamesService& operator=(const GamesService&) = delete;

    // The game's achievements and leaderboards. Throws ArgumentException for an id that is not a valid
    // name (as for saved games) or that appears twice.
    void SetCatalog(GamesServiceCatalog catalog);

    void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback);
    // Immediate; the next silent sign-in on this device fails.
    void SignOut();
    bool IsAuthenticated() const;
    std::optional<PlayerProfile> localUser() const;

    // Incremental achievements are unlocked when their steps reach the total; any progress reveals a
    // hidden achievement. Incrementing a standard achievement, or by less than 1, fails.
    void UnlockAchievement(std::string id, std::function<void(bool)> callback);
    void IncrementAchievement(std::string id, int steps, std::function<void(bool)> callback);
    void RevealAchievement(std::string id, std::function<void(bool)> callback);
    void LoadAchievements(std::function<void(ResponseStatus, std::vector<Achievement>)> callback);

    // Keeps the player's best score.
    void ReportScore(std::string leaderboardId, std::int64_t score, std::function<void(bool)> callback);
    // rowCount rows from the top, or around the player's own rank (from the top when the player has no
    // score). Ranks follow the score, higher first; of equal scores, the one reached first ranks higher.
    void LoadScores(std::string leaderboardId, LeaderboardStart start, int rowCount,
                    std::function<void(const LeaderboardScoreData&)> callback);
    // The profiles of the ids known to the service, in the order asked.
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
    // The saved-game chooser: lists the first maxDisplayed saved games by name and answers the scripted
    // selection (SavedGameSelected with its metadata, not open) or UserClosedUI when there is none or it
    // is not listed. maxDisplayed 0 is BadInputError.
    void ShowSavedGameChooser(std::string title, unsigned maxDisplayed, bool allowCreate, bool allowDelete,
                              ChooserCallback callback);

    void Tick() { m_worker.Tick(); }
    std::thread::id workerThreadId() const { return m_worker.threadId(); }

    // Scripting (tests). The account this device signs in with (default id "player-1", name "Player 1").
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
    struct OpenCopy
    {
        std::string fileName;
        std::uint64_t baseVersion = 0;
        SavedGameMetadata metadata;
        std::vector<std::uint8_t> data;
    };

    template <class Callback, class... Values> void Post(const Callback& callback, Values... values);
    void Enqueue(GamesServiceOperation operation, std::function<void()> request);
    bool TakeFailure(GamesServiceOperation operation);

    SignInStatus SignIn(SignInInteractivity interactivity);
    void SignInAs(const PlayerProfile& account);
    void SaveDeviceState();
    bool ChangeAchievement(const std::string& id, GamesServiceOperation operation, int steps);
    std::optional<std::string> SignedInPlayer() const;
    std::filesystem::path PlayerFolder(const std::string& playerId) const;
    const OpenCopy* FindOpenCopy(const SavedGameMetadata& metadata) const;

    std::filesystem::path m_deviceFile;
    std::filesystem::path m_cloudFolder;
    MainThreadPoster m_post;

    mutable std::mutex m_mutex;
    GamesServiceCatalog m_catalog;
    PlayerProfile m_account{"player-1", "Player 1"};
    bool m_acceptsPrompt = true;
    std::optional<std::string> m_chooserSelection;
    bool m_signedIn = false;
    bool m_rememberedSignIn = false;
    bool m_promptDeclined = false;
    int m_promptCount = 0;
    std::uint64_t m_nextHandle = 1;
    std::map<std::uint64_t, OpenCopy> m_openCopies;

    OperationScripts m_scripts{14};
    // Last: joined before the state above goes away.
    ServiceWorker m_worker;
};

} // namespace engine
