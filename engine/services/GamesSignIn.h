#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/GamesServiceTypes.h"

namespace engine {

class GamesServiceCore;

// The sign-in and the players' profiles of the games-service stand-in.
//
// This device's sign-in memory lives in DEVICE_FILE_NAME in its data folder. A silent attempt succeeds
// when this device signed in before and has not signed out since; otherwise, as the interactivity allows,
// the sign-in prompt is shown and the player accepts it (Success, as the scripted account) or declines it
// (Canceled). CanPromptOnce shows no prompt once the player has declined one on this device; without a
// prompt the answer is UiSignInRequired. A scripted failure answers NetworkError. Each sign-in keeps the
// account's user name in the cloud's profiles, which LoadUsers reads.
class GamesSignIn
{
public:
    static constexpr const char* DEVICE_FILE_NAME = "games-service.json";

    // Reads this device's sign-in memory; a damaged file is logged and taken as no memory (it is
    // replaced at the next change).
    GamesSignIn(GamesServiceCore& core, const std::filesystem::path& dataFolder);
    GamesSignIn(const GamesSignIn&) = delete;
    GamesSignIn& operator=(const GamesSignIn&) = delete;

    void Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback);
    // Immediate; the next silent sign-in on this device fails.
    void SignOut();
    bool IsAuthenticated() const;
    std::optional<PlayerProfile> localUser() const;
    // The profiles of the ids known to the service, in the order asked; nothing while signed out or when
    // the request fails.
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(std::vector<PlayerProfile>)> callback);

    // Scripting. The account must have a valid folder name as id (GamesServiceCore::IsValidFolderName) and
    // a UTF-8 user name; otherwise ArgumentException, and the account stays as it was.
    void SetAccount(PlayerProfile account);
    void SetAcceptsPrompt(bool accepts);
    // Signed in with the account at once (remembered on this device); no callback.
    void SignInNow();
    int promptCount() const;

private:
    // Lock held, for the three below.
    SignInStatus SignIn(SignInInteractivity interactivity);
    void SignInAsAccount();
    void SaveDeviceState();

    GamesServiceCore& m_core;
    std::filesystem::path m_deviceFile;
    bool m_acceptsPrompt = true;
    bool m_rememberedSignIn = false;
    bool m_promptDeclined = false;
    int m_promptCount = 0;
};

} // namespace engine
