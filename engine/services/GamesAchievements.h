#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/GamesServiceTypes.h"
#include "engine/storage/Files.h"

namespace engine {

class GamesServiceCore;
enum class GamesServiceOperation;

// The achievements of the games-service stand-in. Progress belongs to the player (FILE_NAME in the
// player's cloud folder), so that every device of the account continues it.
//
// Ids must be in the catalog; unknown ids answer false and are logged. Incremental achievements are
// unlocked when their steps reach the total; any progress reveals a hidden one. Incrementing a standard
// achievement, or by less than 1, answers false. Signed out, a scripted failure or a damaged file:
// false, and nothing changes (a damaged file is logged and left as it is).
//
// The player's progress is kept in memory once read. A request reads the file again only when the file
// is no longer the one last read or written (another device of the account wrote it, or it went), and
// writes it only when the progress changed; a change in place takes no memory but the write's own.
class GamesAchievements
{
public:
    static constexpr const char* FILE_NAME = "achievements.json";

    explicit GamesAchievements(GamesServiceCore& core) : m_core(core) {}
    GamesAchievements(const GamesAchievements&) = delete;
    GamesAchievements& operator=(const GamesAchievements&) = delete;

    void Unlock(std::string id, std::function<void(bool)> callback);
    void Increment(std::string id, int steps, std::function<void(bool)> callback);
    void Reveal(std::string id, std::function<void(bool)> callback);
    // The catalog's achievements with the player's progress; NotAuthorized while signed out, Timeout for
    // a scripted failure, InternalError for a damaged file (each with no achievements).
    void Load(std::function<void(ResponseStatus, std::vector<Achievement>)> callback);

private:
    void Enqueue(GamesServiceOperation operation, std::string id, int steps,
                 std::function<void(bool)> callback);
    // Lock held.
    bool Change(const std::string& id, GamesServiceOperation operation, int steps);
    // Lock held. The player's achievements as the file holds them, read again when it changed; throws
    // DamagedFileError for a damaged file (nothing is kept then).
    std::vector<Achievement>& Current(const std::string& player);

    GamesServiceCore& m_core;
    // Lock held: the progress last read or written, the file's stamp then, and the formatting buffer.
    struct Kept
    {
        bool valid = false;
        std::string player;
        std::filesystem::path file;
        std::uint64_t catalogVersion = 0;
        std::optional<FileStamp> stamp;
        std::vector<Achievement> achievements;
        std::string text;
    };
    Kept m_kept;
};

} // namespace engine
