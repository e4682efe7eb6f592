#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How a sign-in may involve the player: never (silent), at most once on this device (a declined
// prompt is not shown again), or every time the silent attempt fails.
enum class SignInInteractivity
{
    NoPrompt,
    CanPromptOnce,
    CanPromptAlways,
};

enum class SignInStatus
{
    Success,
    UiSignInRequired,
    DeveloperError,
    NetworkError,
    InternalError,
    Canceled,
    AlreadyInProgress,
    Failed,
    NotAuthenticated,
};

// Status of achievement, leaderboard and profile requests.
enum class ResponseStatus
{
    Success,
    SuccessWithStale,
    LicenseCheckFailed,
    InternalError,
    NotAuthorized,
    VersionUpdateRequired,
    Timeout,
};

enum class SavedGameRequestStatus
{
    Success,
    TimeoutError,
    InternalError,
    AuthenticationError,
    BadInputError,
};

enum class SelectUIStatus
{
    SavedGameSelected,
    UserClosedUI,
    InternalError,
    TimeoutError,
    AuthenticationError,
    BadInputError,
};

enum class AchievementState
{
    Hidden,
    Revealed,
    Unlocked,
};

enum class LeaderboardStart
{
    TopScores,
    PlayerCentered,
};

// The names of the values ("Success", "TimeoutError", ...).
const char* ToString(SignInStatus status);
const char* ToString(ResponseStatus status);
const char* ToString(SavedGameRequestStatus status);
const char* ToString(SelectUIStatus status);
const char* ToString(AchievementState state);

struct PlayerProfile
{
    std::string id;
    std::string userName;
    bool operator==(const PlayerProfile&) const = default;
};

// An achievement as the games service is configured with it. totalSteps 0: a standard achievement
// (unlocked in one go); otherwise incremental, unlocked when its steps reach totalSteps.
struct AchievementDefinition
{
    std::string id;
    int totalSteps = 0;
    bool initiallyHidden = false;
};

struct LeaderboardDefinition
{
    std::string id;
};

// The game's registration with the games service: its achievements and leaderboards.
struct GamesServiceCatalog
{
    std::vector<AchievementDefinition> achievements;
    std::vector<LeaderboardDefinition> leaderboards;
};

// The signed-in player's view of an achievement.
struct Achievement
{
    std::string id;
    AchievementState state = AchievementState::Revealed;
    bool isIncremental = false;
    int currentSteps = 0;
    int totalSteps = 0;
};

struct LeaderboardScore
{
    std::string leaderboardId;
    std::string userId;
    std::int64_t value = 0;
    // 1 for the best score.
    std::int64_t rank = 0;
};

// One page of a leaderboard (highest score first) with the signed-in player's own entry.
struct LeaderboardScoreData
{
    ResponseStatus status = ResponseStatus::InternalError;
    std::string id;
    std::vector<LeaderboardScore> scores;
    std::optional<LeaderboardScore> playerScore;
    std::int64_t approximateCount = 0;

    bool valid() const
    {
        return status == ResponseStatus::Success || status == ResponseStatus::SuccessWithStale;
    }
};

// A cloud saved game. Open and commit answer one; read, commit and delete take an open one.
// handle identifies the open copy on the device that opened it.
struct SavedGameMetadata
{
    std::string fileName;
    std::string description;
    std::chrono::milliseconds totalTimePlayed{0};
    bool isOpen = false;
    std::uint64_t handle = 0;
};

// The metadata changes of a commit; an empty field keeps the saved game's value.
struct SavedGameMetadataUpdate
{
    std::optional<std::string> description;
    std::optional<std::chrono::milliseconds> playedTime;
};

} // namespace engine
