#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/services/GamesServiceTypes.h"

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

    GamesServiceCore& m_core;
};

} // namespace engine
