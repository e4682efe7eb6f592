#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/services/GamesServiceTypes.h"
#include "game/core/DontDestroy.h"
#include "game/core/Singleton.h"
#include "game/data/GameData.h"
#include "game/services/OwedCloudDeletes.h"

namespace Vexmoor {

class AdsController;
class AudioManager;
class MusicManager;
class ProgressBar;
class RemoteConfigInitializer;
class StartGameSettings;

namespace Services {
class ReadSaveService;
class SaveService;
namespace GamesService {
class CloudSaveGames;
class GamesServiceInitializer;
} // namespace GamesService
} // namespace Services

// The services facade of the persistent services object: the start-up that the boot screen runs before
// any menu opens, the one entry point through which the game saves (`Save`) and deletes its progress
// (`DeleteSave`), the games-service operations (sign-in, achievements, leaderboard scores) and the
// typed remote values. Its references are set with the scene (`m_gameData` is the GameData of its own
// object).
//
// Start-up (`Initialize`): the sound banks load (a bank that fails is logged and skipped); the ads are
// marked ready; the games-service sign-in attempt is awaited, at most `m_signInTimeout` seconds of real
// time (then start-up goes on signed out); cloud deletes still owed are carried out when signed in;
// every save back end reports its slots, and the current slot is read from every back end that holds
// it: the copy with the longest played time is loaded. When the current slot is missing or can be read
// nowhere, the previous slot is tried the same way; when neither loads, a new game starts (a slot that
// could be read nowhere is kept aside by the back ends, never overwritten). Last, the master volume is
// set from the saved setting.
//
// A cloud copy that start-up could not compare (signed out, a sign-in that answered after the time-out,
// a listing or read that failed or timed out) is compared later, before the cloud back end writes over
// it: when a sign-in ends (the start-up's late one, Authenticate), at the end of start-up and at each
// Save while it is still not compared. The cloud copy of the current slot (of the previous one, when
// the game was not loaded from the current slot and the cloud lacks it) is read and loaded when it was
// played longer than the game at hand, and the game is then saved so that every back end holds the
// winner. Deletes still owed are carried out first; while one is still owed, nothing is compared.
//
// Deleting progress while signed out is remembered (in the preference store) and carried out on the
// cloud at the next sign-in, so that the deleted progress does not come back from the cloud. Only the
// copy that was there when the delete was asked goes: when this run had seen it, a copy of another
// played time found then (uploaded meanwhile by another device) is kept.
class ServicesManager final : public Singleton<ServicesManager>
{
public:
    using RequiredComponents = engine::Requires<DontDestroy, Data::GameData>;

    // The slot that every save writes and that start-up loads first.
    static constexpr const char* CURRENT_SAVE_FILE = "vx-auto-save-slot-01";
    // The previous slot: loaded when the current one is missing or unreadable; removed when progress
    // is deleted.
    static constexpr const char* NEW_FILE_SAVE_GAME = "auto-save-slot-01";
    // The oldest slot name: its preference key is removed when progress is deleted.
    static constexpr const char* OLD_FILE_SAVE_NAME = "SaveGameDataSlot";
    // A backup slot of the oldest saves, read only by the loader task.
    static constexpr const char* BACKUP_OLD_SAVE_NAME = "backup-old-save";

    static constexpr float DEFAULT_SIGN_IN_TIMEOUT = 10.0f;
    static constexpr float DEFAULT_CLOUD_TIMEOUT = 20.0f;

    // The start-up routine; advances the bar (when there is one) by exactly three steps.
    engine::Routine Initialize(ProgressBar* progressBar);
    // After start-up and the player's creation: the start weapons still locked are granted and the
    // start levels unlocked.
    void PostInitialize();
    // Writes "Save Game" to the crash reporter's log and queues a snapshot of the game for
    // CURRENT_SAVE_FILE; returns at once. Before the game data holds a game (the start-up has not
    // loaded one or started a new one yet) nothing is saved, with a warning.
    void Save();
    // Deletes all progress: the cloud copies of the current and previous slots (at once when signed in,
    // else at the next sign-in; a slot this run saw empty owes nothing), the previous and oldest slots
    // of the device, then a new game from the start settings, saved at once.
    void DeleteSave();
    // Only while signed in: opens the cloud saved game (resolving conflicts by longest play time) and
    // deletes it. Nothing when signed out.
    void DeleteCloudFile(const std::string& fileName);
    // The cloud deletes still owed, in the order they were asked for.
    static std::vector<std::string> PendingCloudDeletes();

    // Games service. Results of the service are only logged.
    // A sign-in that may show the prompt every time; once signed in, cloud deletes still owed are carried
    // out and the cloud copy is compared again.
    void Authenticate();
    // The same sign-in; `onResult` is told whether it succeeded once the service has answered.
    void Authenticate(std::function<void(bool signedIn)> onResult);
    void SignOut();
    bool IsAuthenticated() const;
    bool IsNonAuthenticated() const { return !IsAuthenticated(); }
    // Only while signed in.
    void UnlockAchievement(std::string_view id);
    // Only while signed in: adds `count` steps to an incremental achievement.
    void IncrementAchievement(std::string_view id, int count);
    // Reports the score to the leaderboard, signed in or not; nothing for an empty id.
    void PostScore(std::string_view id, std::int64_t score);

    // Remote values: the service's active value of the key (fetched over defaults) once the service
    // holds the defaults; before that, and whenever the service cannot answer (no value, a text that does
    // not read as asked, a whole number outside the 32 bits of GetRemoteInt), the defaults asset's own
    // value, else 0 / false; each key's first such fallback is logged as a warning. Without a services
    // manager or a remote-configuration start-up the service's answer is used as it is (0 / false when it
    // does not read). In a debug build each writes "GetRemoteInt:<key> -> <value>" (or "GetRemoteLong:",
    // "GetRemoteBool:", "GetRemoteFloat:" and the key) to the plain log first. Main thread.
    static int GetRemoteInt(std::string_view key);
    static std::int64_t GetRemoteLong(std::string_view key);
    static bool GetRemoteBool(std::string_view key);
    static float GetRemoteFloat(std::string_view key);

    // Whether the start-up routine has ended.
    bool isStartUpDone() const { return m_startUpDone; }
    RemoteConfigInitializer* remoteConfigInitializer() const;
    // The start settings (authored as "m_startSettings").
    void SetStartSettings(StartGameSettings* settings);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    void LoadBanks();
    engine::Routine WaitForSignIn();
    void NewGame();
    // A sign-in ended: a successful one makes the cloud be compared again.
    void HearSignIn(engine::SignInStatus status);
    // Starts CompareCloud when the start-up is done, the player is signed in, and deletes are owed or a
    // cloud copy is not compared; nothing while it runs.
    void CompareCloudWhenNeeded();
    engine::Routine CompareCloud();
    // The cloud back ends of the save reader.
    std::vector<engine::Ref<Services::GamesService::CloudSaveGames>> CloudBackEnds() const;
    bool IsCloudCompared() const;
    // Cloud deletes owed: each delete removes its entry from the list when it went through.
    engine::Routine CarryOutPendingCloudDeletes();
    // done(true): the delete went through, or the copy found is not the one it was asked for (kept).
    void RequestCloudDelete(const Services::OwedCloudDeletes::Entry& pending,
                            std::function<void(bool settled)> done);
    // Owes the delete of the slot's cloud copy: the copy this run saw there (none when it saw the slot
    // empty), else whatever is there.
    void OweCloudDelete(const std::string& name);

    engine::Ref<StartGameSettings> m_startSettings;
    engine::Ref<AdsController> m_adsController;
    engine::Ref<MusicManager> m_musicManager;
    engine::Ref<AudioManager> m_audioManager;
    std::vector<std::string> m_banks;
    engine::Ref<Services::GamesService::GamesServiceInitializer> m_gamesServiceInitializer;
    engine::Ref<RemoteConfigInitializer> m_remoteConfigInitializer;
    engine::Ref<Services::SaveService> m_saveService;
    engine::Ref<Services::ReadSaveService> m_readService;
    float m_signInTimeout = DEFAULT_SIGN_IN_TIMEOUT;
    float m_cloudTimeout = DEFAULT_CLOUD_TIMEOUT;
    engine::Ref<Data::GameData> m_gameData;
    bool m_startUpDone = false;
    bool m_comparingCloud = false;
    bool m_hearsSignIns = false;
    // The slot the start-up loaded; nullptr for a new game.
    const char* m_loadedSlot = nullptr;
};

} // namespace Vexmoor
