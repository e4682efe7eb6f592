/*
 * Runs unlock, increment, reveal and load requests as work handed to the core, against one
 * in-memory copy of a player's progress. The three changes share a path: Enqueue wraps the
 * request, Change checks it, edits the entry found through Current and writes the file. Current
 * compares player, catalog version and file stamp to decide whether the memory still matches the
 * file. That shared state, m_kept, is used with the core's mutex held, and answers are posted
 * after the lock's scope has ended.
 */
#include "engine/services/GamesAchievements.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"
#include "engine/services/GamesServiceCore.h"
#include "engine/services/GamesServiceFiles.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Operation = GamesServiceOperation;

const AchievementDefinition* FindAchievement(const GamesServiceCatalog& catalog, const std::string& id)
{
    for (const AchievementDefinition& definition : catalog.achievements)
        if (definition.id == id) return &definition;
    return nullptr;
}

std::vector<Achievement> ReadAchievements(const GamesServiceCatalog& catalog,
                                          const std::filesystem::path& file)
{
    // No text means a player without progress yet, so the list starts from the catalog. A damaged
    // file throws instead, which keeps it from being taken for a new player's and overwritten.
    if (std::optional<std::string> text = Files::ReadAllText(file))
        return GamesServiceFiles::ParseAchievements(catalog, *text, file);
    return GamesServiceFiles::InitialAchievements(catalog);
}

} // namespace

void GamesAchievements::Unlock(std::string id, std::function<void(bool)> callback)
{
    Enqueue(Operation::UnlockAchievement, std::move(id), 0, std::move(callback));
}

void GamesAchievements::Increment(std::string id, int steps, std::function<void(bool)> callback)
{
    Enqueue(Operation::IncrementAchievement, std::move(id), steps, std::move(callback));
}

void GamesAchievements::Reveal(std::string id, std::function<void(bool)> callback)
{
    Enqueue(Operation::RevealAchievement, std::move(id), 0, std::move(callback));
}

void GamesAchievements::Enqueue(GamesServiceOperation operation, std::string id, int steps,
                                std::function<void(bool)> callback)
{
    m_core.Enqueue(operation, [this, operation, id = std::move(id), steps, callback = std::move(callback)] {
        bool done;
        {
            std::lock_guard lock(m_core.mutex());
            done = Change(id, operation, steps);
        }
        m_core.Post(callback, done);
    });
}

bool GamesAchievements::Change(const std::string& id, GamesServiceOperation operation, int steps)
{
    const std::optional<std::string> player = m_core.SignedInPlayer();
    // Being signed out is tested first, so such a request returns without calling TakeFailure.
    if (!player || m_core.TakeFailure(operation)) return false;
    const AchievementDefinition* definition = FindAchievement(m_core.catalog(), id);
    const std::string prefix = GamesServiceCore::LOG_PREFIX;
    if (!definition) {
        Debug::LogWarning(prefix + "unknown achievement '" + id + "'");
        return false;
    }
    if (operation == Operation::IncrementAchievement && (definition->totalSteps == 0 || steps < 1)) {
        Debug::LogWarning(
            prefix + "achievement '" + id +
            (definition->totalSteps == 0 ? "' is not incremental" : "' cannot advance by less than 1"));
        return false;
    }
    try {
        std::vector<Achievement>& achievements = Current(*player);
        // The result is used without a test for end(), so the list must hold an entry for each id
        // in the catalog. Current reads the list again on a new catalog version, which keeps the
        // two in step.
        Achievement& achievement = *std::find_if(achievements.begin(), achievements.end(),
                                                 [&](const Achievement& entry) { return entry.id == id; });
        // Unlocked is final: a further request answers true without touching the file, and a late
        // reveal cannot take the state back.
        if (achievement.state != AchievementState::Unlocked) {
            const AchievementState stateBefore = achievement.state;
            const int stepsBefore = achievement.currentSteps;
            if (operation == Operation::UnlockAchievement) {
                achievement.state = AchievementState::Unlocked;
                achievement.currentSteps = achievement.totalSteps;
            } else if (operation == Operation::IncrementAchievement) {
                // The sum is made in 64 bits because 5 + 2147483647 would overflow an int; here it
                // is simply capped to the total. With a total of 10, 7 + 2 gives 9 and Revealed,
                // while 7 + 4 is capped to 10 and gives Unlocked.
                achievement.currentSteps = static_cast<int>(std::min<std::int64_t>(
                    std::int64_t{achievement.currentSteps} + steps, achievement.totalSteps));
                achievement.state = achievement.currentSteps >= achievement.totalSteps
                                        ? AchievementState::Unlocked
                                        : AchievementState::Revealed;
            } else {
                achievement.state = AchievementState::Revealed;
            }
            GamesServiceFiles::FormatAchievements(achievements, m_kept.text);
            try {
                Files::WriteAllText(m_kept.file, m_kept.text);
            } catch (...) {
                // The file keeps the old progress, and so does the memory.
                achievement.state = stateBefore;
                achievement.currentSteps = stepsBefore;
                throw;
            }
            try {
                // The write changed the file's stamp; if the old one were kept, the next request
                // would read this very change back. A failure here does not fail the request,
                // since the progress is already stored.
                m_kept.stamp = Files::Stamp(m_kept.file);
            } catch (const std::exception&) {
                m_kept.valid = false; // read again next time
            }
        }
        return true;
    } catch (const std::exception& error) {
        GamesServiceCore::LogFailure("achievement '" + id + "'", error);
        return false;
    }
}

std::vector<Achievement>& GamesAchievements::Current(const std::string& player)
{
    if (!m_kept.valid || m_kept.player != player) {
        // Cleared before the player is replaced, so that an exception from PlayerFolder cannot
        // leave the old player's list marked as valid under the new name.
        m_kept.valid = false;
        m_kept.player = player;
        m_kept.file = m_core.PlayerFolder(player) / FILE_NAME;
    }
    // Taken before the read: if another device writes in between, the older stamp is kept and the
    // next call reads again. A stamp taken afterwards could hide that write.
    const std::optional<FileStamp> stamp = Files::Stamp(m_kept.file);
    if (!m_kept.valid || m_kept.catalogVersion != m_core.catalogVersion() || stamp != m_kept.stamp) {
        m_kept.valid = false;
        m_kept.achievements = ReadAchievements(m_core.catalog(), m_kept.file);
        m_kept.catalogVersion = m_core.catalogVersion();
        m_kept.stamp = stamp;
        m_kept.valid = true;
    }
    return m_kept.achievements;
}

void GamesAchievements::Load(std::function<void(ResponseStatus, std::vector<Achievement>)> callback)
{
    m_core.Enqueue(Operation::LoadAchievements, [this, callback = std::move(callback)] {
        ResponseStatus status = ResponseStatus::Success;
        std::vector<Achievement> achievements;
        {
            std::lock_guard lock(m_core.mutex());
            const std::optional<std::string> player = m_core.SignedInPlayer();
            if (!player) {
                status = ResponseStatus::NotAuthorized;
            } else if (m_core.TakeFailure(Operation::LoadAchievements)) {
                status = ResponseStatus::Timeout;
            } else {
                try {
                    // Copied, because Current returns a reference to the shared list and the
                    // answer leaves the lock's scope.
                    achievements = Current(*player);
                } catch (const std::exception& error) {
                    GamesServiceCore::LogFailure("loading the achievements", error);
                    status = ResponseStatus::InternalError;
                }
            }
        }
        m_core.Post(callback, status, std::move(achievements));
    });
}

} // namespace engine
