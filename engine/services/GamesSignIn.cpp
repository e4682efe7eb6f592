/*
 * Decides how a sign-in attempt ends and keeps the result in two files: this device's memory and
 * the cloud's table of user names. Authenticate and LoadUsers queue their work on the core, do it
 * under the core's mutex and post the answer once the lock is released; the other public methods
 * act at once under the same mutex. SignInAsAccount is the one path to success, shared by SignIn
 * and SignInNow. Queued jobs hold a plain pointer to this object, so it must outlive them.
 */
#include "engine/services/GamesSignIn.h"

#include <map>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/services/GamesServiceCore.h"
#include "engine/services/GamesServiceFiles.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Operation = GamesServiceOperation;

constexpr const char* PROFILES_FILE = "players.json";

} // namespace

GamesSignIn::GamesSignIn(GamesServiceCore& core, const std::filesystem::path& dataFolder)
    : m_core(core), m_deviceFile(dataFolder / DEVICE_FILE_NAME)
{
    try {
        if (std::optional<std::string> text = Files::ReadAllText(m_deviceFile)) {
            const DeviceSignInState state = GamesServiceFiles::ParseDeviceState(*text, m_deviceFile);
            // Both flags are set only after the whole file has parsed, so a damaged or absent file
            // leaves both false.
            m_rememberedSignIn = state.signedIn;
            m_promptDeclined = state.promptDeclined;
        }
    } catch (const std::exception& error) {
        Debug::LogError(std::string(GamesServiceCore::LOG_PREFIX) +
                        "sign-in memory of this device ignored: " + error.what());
    }
}

void GamesSignIn::Authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback)
{
    m_core.Enqueue(Operation::SignIn, [this, interactivity, callback = std::move(callback)] {
        SignInStatus status;
        {
            // The lock covers the decision and its file writes, and ends before the answer is
            // posted.
            std::lock_guard lock(m_core.mutex());
            status = SignIn(interactivity);
        }
        m_core.Post(callback, status);
    });
}

SignInStatus GamesSignIn::SignIn(SignInInteractivity interactivity)
{
    // Tested first, so a scripted failure also hits a player who is signed in or remembered. It
    // changes neither the sign-in nor the device's memory.
    if (m_core.TakeFailure(Operation::SignIn)) return SignInStatus::NetworkError;
    if (!m_core.signedIn() && !m_rememberedSignIn) {
        // After a declined prompt, CanPromptOnce ends in UiSignInRequired with the count
        // unchanged, while CanPromptAlways prompts again and adds one to it.
        const bool mayPrompt = interactivity == SignInInteractivity::CanPromptAlways ||
                               (interactivity == SignInInteractivity::CanPromptOnce && !m_promptDeclined);
        if (!mayPrompt) return SignInStatus::UiSignInRequired;
        ++m_promptCount;
        if (!m_acceptsPrompt) {
            // Written to disk at once, so the refusal still holds for CanPromptOnce after a
            // restart.
            m_promptDeclined = true;
            SaveDeviceState();
            return SignInStatus::Canceled;
        }
    }
    SignInAsAccount();
    return SignInStatus::Success;
}

// The sign-in takes effect before any file is touched. A failed write is logged, and the player
// stays signed in.
void GamesSignIn::SignInAsAccount()
{
    m_core.SetSignedIn(true);
    m_rememberedSignIn = true;
    m_promptDeclined = false;
    SaveDeviceState();
    const PlayerProfile& account = m_core.account();
    const std::filesystem::path file = m_core.cloudFolder() / PROFILES_FILE;
    // A damaged profiles file throws while parsing, before the write, so it is left as it is and
    // the other players' entries are not replaced by a table of one.
    try {
        std::map<std::string, std::string> profiles;
        if (std::optional<std::string> text = Files::ReadAllText(file))
            profiles = GamesServiceFiles::ParseProfiles(*text, file);
        // The lookup adds an unknown id with an empty name, which differs from a non-empty user
        // name and so leads to a write. An unchanged name costs no write.
        if (profiles[account.id] != account.userName) {
            profiles[account.id] = account.userName;
            Files::WriteAllText(file, GamesServiceFiles::FormatProfiles(profiles));
        }
    } catch (const std::exception& error) {
        GamesServiceCore::LogFailure("keeping the player's profile", error);
    }
}

// Writes both flags together, so callers set them first. If the write fails, the flags in memory
// still rule this run, but the next start reads whatever the file holds.
void GamesSignIn::SaveDeviceState()
{
    try {
        Files::WriteAllText(m_deviceFile,
                            GamesServiceFiles::FormatDeviceState({m_rememberedSignIn, m_promptDeclined}));
    } catch (const std::exception& error) {
        GamesServiceCore::LogFailure("keeping the sign-in on this device", error);
    }
}

void GamesSignIn::SignOut()
{
    std::lock_guard lock(m_core.mutex());
    m_core.SetSignedIn(false);
    // m_promptDeclined stays as it is: signing out after a refusal does not bring the
    // CanPromptOnce prompt back.
    m_rememberedSignIn = false;
    SaveDeviceState();
}

bool GamesSignIn::IsAuthenticated() const
{
    std::lock_guard lock(m_core.mutex());
    return m_core.signedIn();
}

std::optional<PlayerProfile> GamesSignIn::localUser() const
{
    std::lock_guard lock(m_core.mutex());
    if (!m_core.signedIn()) return std::nullopt;
    return m_core.account();
}

void GamesSignIn::LoadUsers(std::vector<std::string> userIds,
                            std::function<void(std::vector<PlayerProfile>)> callback)
{
    m_core.Enqueue(Operation::LoadUsers, [this, ids = std::move(userIds), callback = std::move(callback)] {
        std::vector<PlayerProfile> found;
        {
            std::lock_guard lock(m_core.mutex());
            // The order matters: a request made while signed out stops at the first test and does
            // not use up a scripted failure.
            if (m_core.SignedInPlayer() && !m_core.TakeFailure(Operation::LoadUsers)) {
                const std::filesystem::path file = m_core.cloudFolder() / PROFILES_FILE;
                try {
                    std::map<std::string, std::string> profiles;
                    if (std::optional<std::string> text = Files::ReadAllText(file))
                        profiles = GamesServiceFiles::ParseProfiles(*text, file);
                    // Walks the ids asked for, not the table: asking for b, x, b when only b is
                    // known gives b twice and skips x.
                    for (const std::string& id : ids)
                        if (auto profile = profiles.find(id); profile != profiles.end())
                            found.push_back({profile->first, profile->second});
                } catch (const std::exception& error) {
                    GamesServiceCore::LogFailure("loading profiles", error);
                }
            }
        }
        // Posted on every outcome, so a signed-out or failed request gets an empty list instead of
        // no answer.
        m_core.Post(callback, std::move(found));
    });
}

void GamesSignIn::SetAccount(PlayerProfile account)
{
    if (!GamesServiceCore::IsValidFolderName(account.id))
        throw ArgumentException(std::string(GamesServiceCore::LOG_PREFIX) + "player id '" + account.id +
                                "' is not 1 to 100 of the characters A-Z a-z 0-9 - . _ ~ (nor . or ..)");
    // The name ends up in the profiles file, whose Format takes only UTF-8. Both checks come
    // before the lock and the change.
    if (!GamesServiceFiles::IsStorableText(account.userName))
        throw ArgumentException(std::string(GamesServiceCore::LOG_PREFIX) + "the user name of player '" +
                                account.id + "' is not UTF-8 text");
    std::lock_guard lock(m_core.mutex());
    m_core.SetAccount(std::move(account));
}

void GamesSignIn::SetAcceptsPrompt(bool accepts)
{
    std::lock_guard lock(m_core.mutex());
    m_acceptsPrompt = accepts;
}

// Skips the scripted failures and the prompt, so promptCount() does not move. The file writes
// happen on the caller's thread before this returns.
void GamesSignIn::SignInNow()
{
    std::lock_guard lock(m_core.mutex());
    SignInAsAccount();
}

int GamesSignIn::promptCount() const
{
    std::lock_guard lock(m_core.mutex());
    return m_promptCount;
}

} // namespace engine
