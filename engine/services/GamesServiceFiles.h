#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/GamesServiceTypes.h"

namespace engine {

// A stored file of the games service that is not what the service writes: malformed JSON, a member
// missing or of the wrong type, a number out of range. The message names the file and the member.
class DamagedFileError : public std::runtime_error
{
public:
    DamagedFileError(const std::filesystem::path& file, const std::string& problem);
};

// What this device remembers of its sign-in.
struct DeviceSignInState
{
    bool signedIn = false;
    bool promptDeclined = false;
};

// One stored version of a saved game.
struct StoredSavedGameCopy
{
    std::string description;
    std::int64_t playedTimeMs = 0;
    std::vector<std::uint8_t> data;
};

// A saved game in the cloud: its version counter and one copy, or several in conflict.
struct StoredSavedGame
{
    std::uint64_t version = 0;
    std::vector<StoredSavedGameCopy> copies;

    // The copy a conflict resolves to: the longest played time; of equal times the later commit.
    std::size_t Winner() const;
};

// A player's best score on a leaderboard.
struct StoredScore
{
    std::string player;
    std::int64_t score = 0;
};

// The files of the games-service stand-in, as text. Each Parse accepts what the matching Format writes
// and throws DamagedFileError naming `file` and the member for anything else; a Parse never half-reads:
// it answers the whole content or throws. Format takes texts that are UTF-8 (IsStorableText): the
// service refuses other texts before they reach a file; parsed texts always are.
class GamesServiceFiles
{
public:
    // Whether a text can go into a file: valid UTF-8 (no overlong forms, surrogates or values above
    // U+10FFFF).
    static bool IsStorableText(std::string_view text);

    // The device's sign-in memory: {"signedIn": bool, "promptDeclined": bool}.
    static DeviceSignInState ParseDeviceState(std::string_view text, const std::filesystem::path& file);
    static std::string FormatDeviceState(const DeviceSignInState& state);

    // The profiles of the account's players, user name by id: {"<id>": "<user name>", ...}.
    static std::map<std::string, std::string> ParseProfiles(std::string_view text,
                                                            const std::filesystem::path& file);
    static std::string FormatProfiles(const std::map<std::string, std::string>& profiles);

    // A player's achievements: those of the catalog, in its order, as they start (before any progress).
    static std::vector<Achievement> InitialAchievements(const GamesServiceCatalog& catalog);
    // The same with the player's stored progress: {"<id>": {"state": "Hidden" | "Revealed" | "Unlocked",
    // "steps": 0 to 2^31 - 1}, ...}. Entries of ids the catalog does not have are ignored.
    static std::vector<Achievement> ParseAchievements(const GamesServiceCatalog& catalog,
                                                      std::string_view text,
                                                      const std::filesystem::path& file);
    // Formats into `text`, replacing what it held: a buffer kept between writes takes no new memory once
    // it has grown. The ids are the catalog's names (GamesServiceCore::IsValidName), which need no escaping.
    static void FormatAchievements(const std::vector<Achievement>& achievements, std::string& text);
    static std::string FormatAchievements(const std::vector<Achievement>& achievements);

    // A leaderboard's best scores, in the order they were reached:
    // {"scores": [{"player": "<id>", "score": 64-bit integer}, ...]}.
    static std::vector<StoredScore> ParseScores(std::string_view text, const std::filesystem::path& file);
    static std::string FormatScores(const std::vector<StoredScore>& scores);

    // A saved game: {"version": 0 to 2^64 - 1, "copies": [{"description": "<text>", "playedTimeMs": 0 to
    // 2^63 - 1, "data": "<lower-case hex>"}, ...]}, at least one copy.
    static StoredSavedGame ParseSavedGame(std::string_view text, const std::filesystem::path& file);
    static std::string FormatSavedGame(const StoredSavedGame& game);
};

} // namespace engine
