/*
 * Passes the game's calls on to the sign-in, achievement, leaderboard and saved-game areas, which
 * are all built on one shared core. Arguments and callbacks are taken by value and moved onwards,
 * so nothing refers back to the caller's variables. SetCatalog does work of its own, checking
 * every definition before it takes the core's lock, and SignOut touches two areas. Saved games
 * have a call order: OpenSavedGame comes first, and the metadata it answers is what reading and
 * committing need until the copy is closed.
 */
#include "engine/services/GamesService.h"

#include <set>

#include "engine/core/Exceptions.h"

namespace engine {

// m_core has to be built first because every area is handed a reference to it; the order comes
// from the members' declaration in the class, not from this list. An empty poster throws from
// m_core, before any area exists.
GamesService::GamesService(std::filesystem::path dataFolder, std::filesystem::path cloudFolder,
                           MainThreadPoster post)
    : m_core(std::move(cloudFolder), std::move(post)), m_signIn(m_core, dataFolder), m_achievements(m_core),
      m_leaderboards(m_core), m_savedGames(m_core)
{
}

GamesService::~GamesService() = default;

// Checks the whole catalog before storing any of it, so a throw leaves the previous catalog and
// its version as they were.
void GamesService::SetCatalog(GamesServiceCatalog catalog)
{
    const std::string prefix = GamesServiceCore::LOG_PREFIX;
    std::set<std::string> seen;
    auto check = [&](const std::string& id, const char* what) {
        if (!GamesServiceCore::IsValidName(id))
            throw ArgumentException(prefix + what + " id '" + id +
                                    "' is not 1 to 100 of the characters A-Z a-z 0-9 - . _ ~");
        // The key joins kind and id: an achievement and a leaderboard may both be called 'best'
        // (achievement:best, leaderboard:best), while a second achievement 'best' fails the insert
        // and throws.
        if (!seen.insert(std::string(what) + ":" + id).second)
            throw ArgumentException(prefix + what + " id '" + id + "' is given twice");
    };
    for (const AchievementDefinition& definition : catalog.achievements) {
        check(definition.id, "achievement");
        // Zero is accepted and stands for an achievement without steps; InitialAchievements marks
        // one as incremental only above zero.
        if (definition.totalSteps < 0)
            throw ArgumentException(prefix + "achievement '" + definition.id +
                                    "' has a negative number of steps");
    }
    for (const LeaderboardDefinition& definition : catalog.leaderboards)
        check(definition.id, "leaderboard");
    // The checks above read only the argument and need no lock. The core's SetCatalog expects the
    // lock to be held and does not take it itself.
    std::lock_guard lock(m_core.mutex());
    m_core.SetCatalog(std::move(catalog));
}

void GamesService::Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback)
{
    m_signIn.Authenticate(interactivity, std::move(callback));
}

// Closes the open copies as well, since an OpenCopy records no player: one left open would outlast
// the sign-in it was made under.
void GamesService::SignOut()
{
    m_signIn.SignOut();
    m_savedGames.CloseAll();
}

bool GamesService::IsAuthenticated() const
{
    return m_signIn.IsAuthenticated();
}

std::optional<PlayerProfile> GamesService::localUser() const
{
    return m_signIn.localUser();
}

void GamesService::UnlockAchievement(std::string id, std::function<void(bool)> callback)
{
    m_achievements.Unlock(std::move(id), std::move(callback));
}

void GamesService::IncrementAchievement(std::string id, int steps, std::function<void(bool)> callback)
{
    m_achievements.Increment(std::move(id), steps, std::move(callback));
}

void GamesService::RevealAchievement(std::string id, std::function<void(bool)> callback)
{
    m_achievements.Reveal(std::move(id), std::move(callback));
}

void GamesService::LoadAchievements(std::function<void(ResponseStatus, std::vector<Achievement>)> callback)
{
    m_achievements.Load(std::move(callback));
}

void GamesService::ReportScore(std::string leaderboardId, std::int64_t score,
                               std::function<void(bool)> callback)
{
    m_leaderboards.ReportScore(std::move(leaderboardId), score, std::move(callback));
}

void GamesService::LoadScores(std::string leaderboardId, LeaderboardStart start, int rowCount,
                              std::function<void(const LeaderboardScoreData&)> callback)
{
    m_leaderboards.LoadScores(std::move(leaderboardId), start, rowCount, std::move(callback));
}

void GamesService::LoadUsers(std::vector<std::string> userIds,
                             std::function<void(std::vector<PlayerProfile>)> callback)
{
    m_signIn.LoadUsers(std::move(userIds), std::move(callback));
}

void GamesService::FetchAllSavedGames(
    std::function<void(SavedGameRequestStatus, std::vector<SavedGameMetadata>)> callback)
{
    m_savedGames.FetchAll(std::move(callback));
}

void GamesService::OpenSavedGame(std::string fileName, SavedGameCallback callback)
{
    m_savedGames.Open(std::move(fileName), std::move(callback));
}

void GamesService::ReadSavedGame(
    SavedGameMetadata metadata,
    std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> callback)
{
    m_savedGames.Read(std::move(metadata), std::move(callback));
}

void GamesService::CommitSavedGame(SavedGameMetadata metadata, SavedGameMetadataUpdate update,
                                   std::vector<std::uint8_t> data, SavedGameCallback callback)
{
    m_savedGames.Commit(std::move(metadata), std::move(update), std::move(data), std::move(callback));
}

void GamesService::DeleteSavedGame(SavedGameMetadata metadata,
                                   std::function<void(SavedGameRequestStatus)> callback)
{
    m_savedGames.Delete(std::move(metadata), std::move(callback));
}

// The casts to void keep compilers from warning about the three unused parameters; only
// maxDisplayed and the callback go on.
void GamesService::ShowSavedGameChooser(std::string title, unsigned maxDisplayed, bool allowCreate,
                                        bool allowDelete, ChooserCallback callback)
{
    (void)title;
    (void)allowCreate;
    (void)allowDelete;
    m_savedGames.ShowChooser(maxDisplayed, std::move(callback));
}

void GamesService::SetAccount(PlayerProfile account)
{
    m_signIn.SetAccount(std::move(account));
}

void GamesService::SetAcceptsPrompt(bool accepts)
{
    m_signIn.SetAcceptsPrompt(accepts);
}

void GamesService::SetSignedIn(bool signedIn)
{
    // Signing out goes through this class's SignOut, not straight to the sign-in area, so that
    // open saved games are closed too.
    if (signedIn)
        m_signIn.SignInNow();
    else
        SignOut();
}

void GamesService::SetChooserSelection(std::optional<std::string> fileName)
{
    m_savedGames.SetChooserSelection(std::move(fileName));
}

void GamesService::SetDelay(GamesServiceOperation operation, int frames)
{
    // The core reads the delay when a request is queued, so requests already waiting keep the one
    // they were given.
    m_core.SetDelay(operation, frames);
}

void GamesService::SetFailures(GamesServiceOperation operation, int count)
{
    m_core.SetFailures(operation, count);
}

int GamesService::promptCount() const
{
    return m_signIn.promptCount();
}

} // namespace engine
