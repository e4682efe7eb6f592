#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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

// What the areas of the games-service stand-in (sign-in, achievements, leaderboards, saved games)
// share: the worker that answers their requests, the main-thread poster, the scripted delays and
// failures, the game's catalog, the account and whether it is signed in, and the cloud folder.
//
// Locking: mutex() guards the catalog, the account, the signed-in flag and the state of every area. A
// request holds it for the whole of its work on the worker, a main-thread call for the whole of its own;
// the members marked "lock held" expect the caller to hold it.
class GamesServiceCore
{
public:
    static constexpr std::size_t MAX_NAME_LENGTH = 100;
    static constexpr const char* LOG_PREFIX = "games service: ";

    // Throws ArgumentNullException when post is empty.
    GamesServiceCore(std::filesystem::path cloudFolder, MainThreadPoster post);
    GamesServiceCore(const GamesServiceCore&) = delete;
    GamesServiceCore& operator=(const GamesServiceCore&) = delete;

    // The rule for ids and saved-game names: 1 to MAX_NAME_LENGTH of the characters A-Z a-z 0-9 - . _ ~.
    static bool IsValidName(std::string_view name);
    // A valid name that also works as a folder of its own: neither "." nor "..".
    static bool IsValidFolderName(std::string_view name);
    // Logs that a request failed, with the reason.
    static void LogFailure(const std::string& request, const std::exception& error);

    // Runs request on the worker during a later Tick(), after the operation's scripted delay.
    void Enqueue(GamesServiceOperation operation, std::function<void()> request);
    // Whether this call of the operation fails as scripted; uses up one scripted failure.
    bool TakeFailure(GamesServiceOperation operation);
    void SetDelay(GamesServiceOperation operation, int frames);
    void SetFailures(GamesServiceOperation operation, int count);

    // Hands callback(values...) to the main thread; does nothing for an empty callback.
    template <class Callback, class... Values> void Post(const Callback& callback, Values... values)
    {
        if (callback)
            m_post([callback, ... values = std::move(values)]() mutable { callback(std::move(values)...); });
    }

    void Tick() { m_worker.Tick(); }
    std::thread::id workerThreadId() const { return m_worker.threadId(); }

    std::mutex& mutex() { return m_mutex; }

    // Lock held.
    const GamesServiceCatalog& catalog() const { return m_catalog; }
    void SetCatalog(GamesServiceCatalog catalog)
    {
        m_catalog = std::move(catalog);
        ++m_catalogVersion;
    }
    // Changes with every SetCatalog, so that what was built from an earlier catalog is known as such.
    std::uint64_t catalogVersion() const { return m_catalogVersion; }
    // The account this device signs in with.
    const PlayerProfile& account() const { return m_account; }
    void SetAccount(PlayerProfile account) { m_account = std::move(account); }
    bool signedIn() const { return m_signedIn; }
    void SetSignedIn(bool signedIn) { m_signedIn = signedIn; }
    // The id of the signed-in player, or nullopt when signed out.
    std::optional<std::string> SignedInPlayer() const;

    const std::filesystem::path& cloudFolder() const { return m_cloudFolder; }
    // Where a player's own files live in the cloud folder.
    std::filesystem::path PlayerFolder(const std::string& playerId) const;

private:
    static constexpr std::size_t OPERATION_COUNT =
        static_cast<std::size_t>(GamesServiceOperation::ShowSavedGameChooser) + 1;

    std::filesystem::path m_cloudFolder;
    MainThreadPoster m_post;
    std::mutex m_mutex;
    GamesServiceCatalog m_catalog;
    std::uint64_t m_catalogVersion = 0;
    PlayerProfile m_account{"player-1", "Player 1"};
    bool m_signedIn = false;
    OperationScripts m_scripts{OPERATION_COUNT};
    // Last: joined before the state above goes away.
    ServiceWorker m_worker;
};

} // namespace engine
