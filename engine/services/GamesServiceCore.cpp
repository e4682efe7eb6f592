/*
 * Gives the service areas their common ground: the rules for names, a queue onto the worker with
 * scripted delays and failures, and the signed-in player with that player's folder. Enqueue fixes
 * a request's delay at once, while a scripted failure is asked for separately through TakeFailure.
 */
#include "engine/services/GamesServiceCore.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* PLAYERS_FOLDER = "players";

} // namespace

GamesServiceCore::GamesServiceCore(std::filesystem::path cloudFolder, MainThreadPoster post)
    : m_cloudFolder(std::move(cloudFolder)), m_post(std::move(post))
{
    // Tests the member because post has already been moved from.
    if (!m_post) throw ArgumentNullException("games service: a main-thread poster is required");
}

bool GamesServiceCore::IsValidName(std::string_view name)
{
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    for (char c : name) {
        // Spelled-out ranges do not depend on the locale as isalnum does, and they refuse path
        // separators and non-ASCII bytes.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '.' || c == '_' || c == '~';
        if (!allowed) return false;
    }
    return true;
}

bool GamesServiceCore::IsValidFolderName(std::string_view name)
{
    // As folders, "." would be the players folder itself and ".." the cloud folder above it.
    return IsValidName(name) && name != "." && name != "..";
}

void GamesServiceCore::LogFailure(const std::string& request, const std::exception& error)
{
    Debug::LogError(std::string(LOG_PREFIX) + request + " failed: " + error.what());
}

void GamesServiceCore::Enqueue(GamesServiceOperation operation, std::function<void()> request)
{
    m_worker.Enqueue(m_scripts.DelayOf(static_cast<std::size_t>(operation)), std::move(request));
}

bool GamesServiceCore::TakeFailure(GamesServiceOperation operation)
{
    return m_scripts.TakeFailure(static_cast<std::size_t>(operation));
}

void GamesServiceCore::SetDelay(GamesServiceOperation operation, int frames)
{
    m_scripts.SetDelay(static_cast<std::size_t>(operation), frames);
}

void GamesServiceCore::SetFailures(GamesServiceOperation operation, int count)
{
    m_scripts.SetFailures(static_cast<std::size_t>(operation), count);
}

std::optional<std::string> GamesServiceCore::SignedInPlayer() const
{
    // The account stays set while signed out, so its id alone does not tell.
    if (!m_signedIn) return std::nullopt;
    return m_account.id;
}

std::filesystem::path GamesServiceCore::PlayerFolder(const std::string& playerId) const
{
    // Checks nothing: an absolute playerId would replace the whole path, so the id must already
    // satisfy IsValidFolderName.
    return m_cloudFolder / PLAYERS_FOLDER / playerId;
}

} // namespace engine
