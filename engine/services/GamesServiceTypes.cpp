/*
 * Turns the service's enum values into the names of their enumerators, one switch for each enum.
 * The results are string literals, so they stay valid for the whole run and callers must not free
 * them. The switches have no default label, which lets a compiler that checks switches report an
 * enumerator added without a name here. The return after each switch catches values outside the
 * enum, such as one cast from a number.
 */
#include "engine/services/GamesServiceTypes.h"

namespace engine {

const char* ToString(SignInStatus status)
{
    switch (status) {
    case SignInStatus::Success:
        return "Success";
    case SignInStatus::UiSignInRequired:
        return "UiSignInRequired";
    case SignInStatus::DeveloperError:
        return "DeveloperError";
    case SignInStatus::NetworkError:
        return "NetworkError";
    case SignInStatus::InternalError:
        return "InternalError";
    case SignInStatus::Canceled:
        return "Canceled";
    case SignInStatus::AlreadyInProgress:
        return "AlreadyInProgress";
    case SignInStatus::Failed:
        return "Failed";
    case SignInStatus::NotAuthenticated:
        return "NotAuthenticated";
    }
    // Reached only by a value that is no enumerator, such as static_cast<SignInStatus>(42). It
    // reads as Failed, so the text alone does not tell it from a real Failed.
    return "Failed";
}

const char* ToString(ResponseStatus status)
{
    switch (status) {
    case ResponseStatus::Success:
        return "Success";
    case ResponseStatus::SuccessWithStale:
        return "SuccessWithStale";
    case ResponseStatus::LicenseCheckFailed:
        return "LicenseCheckFailed";
    case ResponseStatus::InternalError:
        return "InternalError";
    case ResponseStatus::NotAuthorized:
        return "NotAuthorized";
    case ResponseStatus::VersionUpdateRequired:
        return "VersionUpdateRequired";
    case ResponseStatus::Timeout:
        return "Timeout";
    }
    // A number outside the enum reads as an error, never as Success.
    return "InternalError";
}

const char* ToString(SavedGameRequestStatus status)
{
    switch (status) {
    case SavedGameRequestStatus::Success:
        return "Success";
    case SavedGameRequestStatus::TimeoutError:
        return "TimeoutError";
    case SavedGameRequestStatus::InternalError:
        return "InternalError";
    case SavedGameRequestStatus::AuthenticationError:
        return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError:
        return "BadInputError";
    }
    // As above, an unknown value must not read as Success.
    return "InternalError";
}

const char* ToString(SelectUIStatus status)
{
    switch (status) {
    case SelectUIStatus::SavedGameSelected:
        return "SavedGameSelected";
    case SelectUIStatus::UserClosedUI:
        return "UserClosedUI";
    case SelectUIStatus::InternalError:
        return "InternalError";
    case SelectUIStatus::TimeoutError:
        return "TimeoutError";
    case SelectUIStatus::AuthenticationError:
        return "AuthenticationError";
    case SelectUIStatus::BadInputError:
        return "BadInputError";
    }
    // An unknown value reads as an error, not as a selection or a closed UI.
    return "InternalError";
}

const char* ToString(AchievementState state)
{
    switch (state) {
    case AchievementState::Hidden:
        return "Hidden";
    case AchievementState::Revealed:
        return "Revealed";
    case AchievementState::Unlocked:
        return "Unlocked";
    }
    // An unknown state reads as Hidden, although a new Achievement starts as Revealed.
    return "Hidden";
}

} // namespace engine
