/*
 * Runs the start-up as one routine, then serves saves, deletes, sign-ins, achievements and remote
 * values for the rest of the session. Start-up goes from sound banks through sign-in and slot
 * fetch to a loaded or new game; until its end no cloud comparison may start. Cloud deletes that
 * cannot be settled at once stay in OwedCloudDeletes and are carried out before cloud copies are
 * fetched or compared, so a deleted game cannot win as the longer one. Sign-ins, saves and the end
 * of start-up all lead to CompareCloudWhenNeeded, which lets one comparison run at a time.
 * Routines and callbacks hold Refs and look the objects up again after each wait.
 */
#include "game/services/ServicesManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/audio/AudioRuntime.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/services/GamesService.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/storage/PreferencesSystem.h"
#include "game/core/AudioManager.h"
#include "game/core/CrashReporting.h"
#include "game/core/Log.h"
#include "game/core/MusicManager.h"
#include "game/core/Script.h"
#include "game/core/StringUtility.h"
#include "game/level/StartGameSettings.h"
#include "game/services/OwedCloudDeletes.h"
#include "game/services/ReadSaveService.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigInitializer.h"
#include "game/services/SaveService.h"
#include "game/services/ads/AdsController.h"
#include "game/services/detail/Platform.h"
#include "game/services/gamesservice/CloudSaveGames.h"
#include "game/services/gamesservice/GamesServiceInitializer.h"
#include "game/ui/menus/ProgressBar.h"

namespace Vexmoor {

namespace {

using Services::GamesService::GamesServiceInitializer;

constexpr const char* SAVE_DESCRIPTION = "Save Game";
// The slots the start-up tries, in order.
constexpr std::array<const char*, 2> START_UP_SLOTS = {ServicesManager::CURRENT_SAVE_FILE,
                                                       ServicesManager::NEW_FILE_SAVE_GAME};

// A time-out of zero, below zero, infinite or NaN means waiting without a limit.
bool IsLimited(float seconds)
{
    return std::isfinite(seconds) && seconds > 0.0f;
}

// Deadlines are kept in double seconds, since a float would lose fractions of a second as the
// session grows long.
double Now()
{
    return engine::Time::realtimeSinceStartupAsDouble();
}

// Moves the bar one step past where it stands. A null bar is skipped, so start-up runs the same
// without one.
void Advance(const engine::Ref<ProgressBar>& bar)
{
    if (ProgressBar* progress = bar.get())
        progress->SetProgress(static_cast<float>(progress->CurrentStep() + 1));
}

// Where the remote getters read: the service once it holds the defaults, the defaults asset otherwise.
struct RemoteSource
{
    // Null when there is no manager or it has no initializer set; ReadRemote then takes even a
    // static answer as the result.
    RemoteConfigInitializer* initializer = nullptr;
    const RemoteConfig* defaults = nullptr;
    bool serviceReady = false;
};

// Chosen anew for each read, so the same getter can answer from the defaults asset early on and
// from the service later.
RemoteSource CurrentRemoteSource()
{
    RemoteSource source;
    if (const ServicesManager* services = ServicesManager::Instance())
        source.initializer = services->remoteConfigInitializer();
    if (source.initializer != nullptr) {
        source.defaults = source.initializer->remoteConfig();
        source.serviceReady = source.initializer->IsReady();
    } else {
        // Nothing to fall back on: the service's answer as it is.
        source.serviceReady = true;
    }
    return source;
}

// read(key) answers the service's value (throws engine::RemoteConfigError when it does not read);
// fromDefault reads the defaults asset's entry; check names what is wrong with a value ("" when fine).
template <class T, class Read, class FromDefault, class Check>
T ReadRemote(std::string_view key, Read read, FromDefault fromDefault, Check check)
{
    // Tries the service's value, then the asset's default, then T{}. A refused value becomes a
    // problem text for the log, not an exception for the caller. For example, an int key that
    // holds 3000000000 fails the range check, and a default of 5 in the asset is returned instead.
    RemoteSource source = CurrentRemoteSource();
    std::string problem;
    if (source.serviceReady) {
        try {
            const engine::RemoteValue<T> answer = read(key);
            // A static answer is the service's placeholder for a key it has no value for. Without
            // an initializer there is no default to prefer, so it is returned without a warning.
            if (answer.source == engine::ValueSource::Static && source.initializer == nullptr)
                return answer.value;
            // With an initializer the placeholder counts as missing, so that the asset's default
            // gets its turn.
            if (answer.source == engine::ValueSource::Static)
                problem = "has no value";
            else
                problem = check(answer.value);
            if (problem.empty()) return answer.value;
        } catch (const engine::RemoteConfigError& error) {
            // Only this error type is turned into a fallback; other exceptions go on to the
            // caller.
            problem = error.what();
        }
    }
    // The default has to pass the same check as the service's value; one that does not convert or
    // is out of range counts as absent.
    std::optional<T> fallback;
    if (source.defaults != nullptr)
        if (const RemoteValue* entry = source.defaults->Find(key))
            if (std::optional<T> value = fromDefault(*entry); value && check(*value).empty())
                fallback = value;
    // A problem found with the service's value is kept, as it says more than the missing default.
    // A good default read before the service is ready leaves the text empty, so nothing is logged.
    if (!fallback && problem.empty()) problem = "has no usable default";
    // The initializer's FirstWarning decides whether this key is logged; without an initializer
    // each failing read logs.
    if (!problem.empty() && (source.initializer == nullptr || source.initializer->FirstWarning(key)))
        Log::Warning(fmt::format("Remote value '{}' {}; {} is used", key, problem,
                                 fallback ? "the default of the remote-configuration asset" : "0"));
    return fallback.value_or(T{});
}

// Reads in 64 bits and checks the range, both ends included, before a caller narrows the value.
// Without the check 4294967297 would turn into 1 when cast to a 32-bit int; here it falls back to
// the default.
std::int64_t ReadWhole(std::string_view key, std::int64_t low, std::int64_t high)
{
    return ReadRemote<std::int64_t>(
        key, [](std::string_view k) { return Services::detail::RemoteConfiguration().GetInt64(k); },
        [](const RemoteValue& entry) { return entry.AsInt64(); },
        [low, high](std::int64_t value) {
            return value >= low && value <= high
                       ? std::string()
                       : fmt::format("holds {}, outside the range {} to {}", value, low, high);
        });
}

// The text a debug build writes with the key: the service's once it holds the defaults, else the
// asset's.
std::string RemoteText(std::string_view key)
{
    // The text is not range-checked, so the debug line can show a value that the getter itself
    // then refuses. A key found in neither place gives an empty text.
    const RemoteSource source = CurrentRemoteSource();
    if (source.serviceReady) return Services::detail::RemoteConfiguration().GetString(key).value;
    if (source.defaults != nullptr)
        if (const RemoteValue* entry = source.defaults->Find(key)) return entry->AsText();
    return {};
}

// Other builds return before the value is read or a line is formatted.
void DebugLine(std::string_view getter, std::string_view key, bool withValue)
{
    if (!Script::IsDebugBuild()) return;
    if (withValue)
        engine::Debug::Log(fmt::format("{}{} -> {}", getter, key, RemoteText(key)));
    else
        engine::Debug::Log(fmt::format("{}{}", getter, key));
}

} // namespace

void ServicesManager::SetStartSettings(StartGameSettings* settings)
{
    m_startSettings = settings;
}

RemoteConfigInitializer* ServicesManager::remoteConfigInitializer() const
{
    return m_remoteConfigInitializer.get();
}

// The game data comes from a component lookup, not from the fields in VisitFields, so later code
// still checks it for null.
void ServicesManager::OnCreate()
{
    Singleton<ServicesManager>::OnCreate();
    m_gameData = GetComponent<Data::GameData>();
}

// The bar is put in a Ref before the first wait, because the routine runs over many frames and
// must not keep a raw pointer. It advances three times: after the ads step, after the fetch and at
// the end.
engine::Routine ServicesManager::Initialize(ProgressBar* progressBar)
{
    const engine::Ref<ProgressBar> bar(progressBar);
    // While this is false, a sign-in that is heard starts no comparison alongside the steps below;
    // the last line of the routine makes up for it.
    m_startUpDone = false;
    if (GamesServiceInitializer* initializer = m_gamesServiceInitializer.get();
        initializer && !m_hearsSignIns) {
        // A sign-in that answers late (after the time-out) still makes the cloud be compared.
        const engine::Ref<ServicesManager> self(this);
        initializer->OnAuthenticate.Add([self](engine::SignInStatus status) {
            if (ServicesManager* services = self.get()) services->HearSignIn(status);
        });
        // Keeps a second run from adding a second listener, which would handle each sign-in twice.
        m_hearsSignIns = true;
    }

    // 1. Sound banks.
    LoadBanks();
    // LoadBanks holds up the current frame until its loads have ended; this lets a frame pass
    // before the next step.
    co_await engine::NextFrame();

    // 2. Ads may load from now on.
    if (AdsController* ads = m_adsController.get())
        ads->Initialized();
    else
        Log::Error("ServicesManager: no ads controller is set; no ad will load");
    Advance(bar);
    Log::Info("WAIT AUTHENTICATE");

    // 3. The sign-in attempt.
    engine::Routine signIn = WaitForSignIn();
    // Also returns when the time-out is reached or no initializer is set, so the sign-in state is
    // asked for again below.
    co_await signIn;
    co_await engine::NextFrame();
    // Owed deletes come before the fetch, or a copy the player deleted could be listed and loaded
    // as the longest played.
    if (IsAuthenticated() && !PendingCloudDeletes().empty()) {
        engine::Routine deletes = CarryOutPendingCloudDeletes();
        co_await deletes;
    }

    // 4. The slots every back end holds.
    Log::Info("START FETCH");
    // Filled by Fetch through a reference; the set lives in this routine's frame and so outlasts
    // the waits.
    std::unordered_set<std::string> files;
    Services::ReadSaveService* reader = m_readService.get();
    if (reader != nullptr) {
        engine::Routine fetch = reader->Fetch(files);
        co_await fetch;
        // A sign-in that ended meanwhile: what the cloud listed may be what the player deleted.
        if (IsAuthenticated() && !PendingCloudDeletes().empty() && m_readService) {
            engine::Routine deletes = CarryOutPendingCloudDeletes();
            co_await deletes;
            // The first list may still name slots that were just deleted, so it is emptied and
            // fetched again in full. If the reader is gone by now, it stays empty and a new game
            // begins.
            files.clear();
            if (Services::ReadSaveService* again = m_readService.get()) {
                engine::Routine refetch = again->Fetch(files);
                co_await refetch;
            }
        }
    } else {
        Log::Error("ServicesManager: no save reader is set; the game starts new");
    }
    Log::Info("END FETCH");
    Advance(bar);

    // 5. The current slot, else the previous one, else a new game.
    bool loaded = false;
    // Stays null when a new game begins, which makes CompareCloud look at both cloud slots later.
    m_loadedSlot = nullptr;
    // A slot that is listed but fails to load leaves loaded false, so the next one is tried. With
    // both slots listed and the current one unreadable, the previous one is loaded; if both fail,
    // a new game starts.
    for (const char* slot : START_UP_SLOTS) {
        reader = m_readService.get();
        if (loaded || reader == nullptr || !files.contains(slot) || !m_gameData) continue;
        engine::Routine load = reader->LoadLongestPlayed(
            slot, engine::Ref<Services::ISaveData>(m_gameData.get()), &Data::GameData::PlayedTimeOf, loaded);
        co_await load;
        if (loaded) m_loadedSlot = slot;
    }
    // Covers an empty list, failed loads and a missing reader alike, so the steps after this have
    // a started game where game data is set.
    if (!loaded) NewGame();
    co_await engine::NextFrame();

    // 6. The master volume.
    if (AudioManager* audio = m_audioManager.get())
        audio->Initialize();
    else
        Log::Error("ServicesManager: no audio manager is set; the master volume stays as it is");
    co_await engine::NextFrame();
    Advance(bar);
    // Has to be set before the call below, which otherwise returns at once and would miss a
    // sign-in that ended during start-up.
    m_startUpDone = true;
    CompareCloudWhenNeeded();
}

// Starts the load of each bank, then waits for all of them together. A bank that throws is logged
// and the others still load.
void ServicesManager::LoadBanks()
{
    engine::AudioSystem& audio = engine::Audio::system();
    // The callback holds its own Ref to the music manager and not this object, so it does not
    // depend on this manager still being there.
    const engine::Ref<MusicManager> music = m_musicManager;
    for (const std::string& bank : m_banks) {
        try {
            audio.LoadBank(bank, [music] {
                if (MusicManager* manager = music.get()) manager->Initialize();
            });
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    try {
        audio.WaitForAllLoads();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Starts no sign-in itself; it waits until the initializer reports the login complete or the
// deadline passes. With a time-out of 10 s entered at 3.5 s, the deadline is 13.5 s.
engine::Routine ServicesManager::WaitForSignIn()
{
    const engine::Ref<GamesServiceInitializer> initializer = m_gamesServiceInitializer;
    if (!initializer) {
        Log::Error("ServicesManager: no games-service start-up is set; start-up goes on signed out");
        co_return;
    }
    const bool limited = IsLimited(m_signInTimeout);
    const double deadline = Now() + (limited ? m_signInTimeout : 0.0f);
    bool timedOut = false;
    // Captures by reference, which holds because the locals stay in the routine's frame during the
    // wait. Completion is tested before the deadline, so a login that ends in the last frame is
    // not reported as timed out. An initializer that disappears also ends the wait.
    auto over = [&] {
        if (!initializer || initializer->IsCompleteLogin()) return true;
        timedOut = limited && Now() >= deadline;
        return timedOut;
    };
    co_await engine::WaitUntil(over);
    if (timedOut)
        Log::Warning(
            fmt::format("The games-service sign-in did not end within {:g} s; start-up goes on signed out",
                        m_signInTimeout));
    else
        Log::Info("END AUTHENTICATE");
}

// Clears the game data first and applies the start settings afterwards; the other way round,
// Delete would wipe what they had set up. Without settings the data is still cleared.
void ServicesManager::NewGame()
{
    if (Data::GameData* game = m_gameData.get()) game->Delete();
    StartGameSettings* settings = m_startSettings.get();
    if (settings == nullptr) {
        Log::Error("ServicesManager: no start settings are set; the new game starts without its start grant");
        return;
    }
    try {
        settings->Initialize();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Missing settings are passed over without a log line here, and an exception from Check does not
// reach the caller.
void ServicesManager::PostInitialize()
{
    StartGameSettings* settings = m_startSettings.get();
    if (settings == nullptr) return;
    try {
        settings->Check();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Only queues a snapshot; the writing happens later in the save service's own routine. It goes to
// the current slot, so a game loaded from the previous slot moves to the current one with its
// first save.
void ServicesManager::Save()
{
    CrashReporting::Log(SAVE_DESCRIPTION);
    Services::SaveService* saver = m_saveService.get();
    Data::GameData* game = m_gameData.get();
    if (saver == nullptr || game == nullptr) {
        Log::Error("ServicesManager: no save queue or game data is set; nothing is saved");
        return;
    }
    // Before the start-up has read the slots (or a new game began) the game data holds no one's
    // progress: saving it would replace the progress that is stored.
    if (!game->HasGame()) {
        Log::Warning("Save Game asked for before the saved game was read; nothing is saved");
        return;
    }
    saver->Save(CURRENT_SAVE_FILE, SAVE_DESCRIPTION, *game);
    // Each save is also a chance to catch up on a comparison still due. CompareCloud itself ends
    // with a save, but its flag is still set then, so this call does not start another round.
    CompareCloudWhenNeeded();
}

// The order matters: the cloud deletes are recorded before the final save, because that save is
// what looks for owed deletes and starts them.
void ServicesManager::DeleteSave()
{
    // The cloud's copies of both slots go at once when signed in (the save below starts them), else at
    // the next sign-in: the save replaces the local copies, and the cloud's must not come back as the
    // longer game.
    OweCloudDelete(NEW_FILE_SAVE_GAME);
    OweCloudDelete(CURRENT_SAVE_FILE);
    engine::Preferences::DeleteKey(OLD_FILE_SAVE_NAME);
    engine::Preferences::DeleteKey(NEW_FILE_SAVE_GAME);
    engine::Preferences::Save();
    // Both slots go from every back end: the previous one is read when the current one cannot be, and
    // the current one's local backup would keep the deleted progress past the save below.
    if (const Services::SaveService* saver = m_saveService.get())
        for (const engine::Ref<Services::BaseSaveController>& entry : saver->controllers())
            if (Services::BaseSaveController* controller = entry.get())
                for (const char* slot : {NEW_FILE_SAVE_GAME, CURRENT_SAVE_FILE})
                    controller->DeleteSlot(slot);
    // The data is cleared and set up again before the save, since the snapshot is taken from it at
    // the moment of the call.
    if (Data::GameData* game = m_gameData.get()) game->Delete();
    if (StartGameSettings* settings = m_startSettings.get()) {
        try {
            settings->Initialize();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    Save();
}

// Names no played time, so whichever copy the cloud holds is deleted. Nothing is recorded as owed:
// when signed out or on a failure, the request is not repeated.
void ServicesManager::DeleteCloudFile(const std::string& fileName)
{
    RequestCloudDelete({fileName, std::nullopt}, {});
}

// Opens the slot to get its metadata, then deletes it. done receives true when nothing more is
// owed, either because the copy was deleted or because a different copy was found and kept, and
// false when the delete should be tried again. When signed out it is called before this method
// returns.
void ServicesManager::RequestCloudDelete(const Services::OwedCloudDeletes::Entry& pending,
                                         std::function<void(bool settled)> done)
{
    if (!IsAuthenticated()) {
        if (done) done(false);
        return;
    }
    // The answers may come after this manager is gone; the delete then still goes through, but no
    // back end is told.
    const engine::Ref<ServicesManager> self(this);
    Services::detail::Games().OpenSavedGame(pending.name, [self, pending,
                                                           done](engine::SavedGameRequestStatus status,
                                                                 const engine::SavedGameMetadata& metadata) {
        const std::string& fileName = pending.name;
        if (status != engine::SavedGameRequestStatus::Success) {
            Log::Warning("Delete Games Service --> ", fileName, " failed: ", engine::ToString(status));
            if (done) done(false);
            return;
        }
        // Protects progress made after the delete was asked for. If the deleted copy had 3600 s
        // played and the cloud now holds one with 5400 s, that copy is kept. An entry without a
        // played time skips this test.
        if (pending.playedTime && metadata.totalTimePlayed != *pending.playedTime) {
            Log::Info(
                fmt::format("Delete Games Service --> {} kept: the cloud copy ({:g} s played) is not the one "
                            "there when the delete was asked ({:g} s)",
                            fileName, std::chrono::duration<double>(metadata.totalTimePlayed).count(),
                            std::chrono::duration<double>(*pending.playedTime).count()));
            // The kept copy has not been weighed against the local game, so the slot must count as
            // not compared.
            if (ServicesManager* services = self.get())
                for (const engine::Ref<Services::GamesService::CloudSaveGames>& cloud :
                     services->CloudBackEnds())
                    if (cloud) cloud->ForgetComparison();
            // Settled although nothing was deleted; false would leave the entry owed and repeat
            // the same result at each sign-in.
            if (done) done(true);
            return;
        }
        Services::detail::Games().DeleteSavedGame(metadata, [self, fileName,
                                                             done](engine::SavedGameRequestStatus deleted) {
            const bool success = deleted == engine::SavedGameRequestStatus::Success;
            if (success) {
                Log::Info("Delete Games Service --> ", fileName);
                if (ServicesManager* services = self.get())
                    for (const engine::Ref<Services::GamesService::CloudSaveGames>& cloud :
                         services->CloudBackEnds())
                        if (cloud) cloud->Deleted(fileName);
            } else {
                Log::Warning("Delete Games Service --> ", fileName, " failed: ", engine::ToString(deleted));
            }
            if (done) done(success);
        });
    });
}

// Works through a copy of the list, one delete at a time, so that removing entries does not
// disturb the loop. Entries that fail or time out stay owed.
engine::Routine ServicesManager::CarryOutPendingCloudDeletes()
{
    const std::vector<Services::OwedCloudDeletes::Entry> pending = Services::OwedCloudDeletes::Read();
    for (const Services::OwedCloudDeletes::Entry& entry : pending) {
        // Asked again for each entry, as the player may sign out during a wait; the rest of the
        // list then stays owed.
        if (!IsAuthenticated()) co_return;
        // Empty means no answer yet, otherwise it holds the outcome. It is shared with the
        // callback because an answer may come after the time-out, when this turn of the loop is
        // over; such a late answer is not read and the entry stays owed.
        auto answer = std::make_shared<std::optional<bool>>();
        RequestCloudDelete(entry, [answer](bool settled) { *answer = settled; });
        const bool limited = IsLimited(m_cloudTimeout);
        const double deadline = Now() + (limited ? m_cloudTimeout : 0.0f);
        auto over = [&] { return answer->has_value() || (limited && Now() >= deadline); };
        co_await engine::WaitUntil(over);
        if (!answer->has_value())
            Log::Warning(
                fmt::format("Delete Games Service --> {} timed out after {:g} s; it is tried again at the "
                            "next sign-in",
                            entry.name, m_cloudTimeout));
        else if (**answer)
            Services::OwedCloudDeletes::Remove(entry.name);
    }
}

std::vector<std::string> ServicesManager::PendingCloudDeletes()
{
    return Services::OwedCloudDeletes::Names();
}

// Records the played time last seen in the cloud, so that the delete later applies to that copy
// only. A slot seen with 3600 s is owed as name plus 3600 s; one not seen yet is owed without a
// time, and then any copy goes.
void ServicesManager::OweCloudDelete(const std::string& name)
{
    std::optional<std::chrono::milliseconds> playedTime;
    for (const engine::Ref<Services::GamesService::CloudSaveGames>& cloud : CloudBackEnds())
        if (const auto seen = cloud ? cloud->Seen(name) : std::nullopt) {
            if (!seen->present) return; // the slot was empty: nothing to delete
            playedTime = seen->playedTime;
        }
    Services::OwedCloudDeletes::Add({name, playedTime});
}

// Collected afresh on each call from the reader's back ends by their dynamic type. Null entries
// and local back ends are left out, and without a reader the list is empty.
std::vector<engine::Ref<Services::GamesService::CloudSaveGames>> ServicesManager::CloudBackEnds() const
{
    std::vector<engine::Ref<Services::GamesService::CloudSaveGames>> clouds;
    if (const Services::ReadSaveService* reader = m_readService.get())
        for (const engine::Ref<Services::BaseSaveController>& entry : reader->controllers())
            if (auto* cloud = dynamic_cast<Services::GamesService::CloudSaveGames*>(entry.get()))
                clouds.emplace_back(cloud);
    return clouds;
}

// True when there is no cloud back end at all, so nothing waits for a comparison that cannot
// happen. Only the current slot is asked about.
bool ServicesManager::IsCloudCompared() const
{
    for (const engine::Ref<Services::GamesService::CloudSaveGames>& cloud : CloudBackEnds())
        if (cloud && !cloud->IsCompared(CURRENT_SAVE_FILE)) return false;
    return true;
}

// Reached both from the start-up listener and from Authenticate. A failed sign-in leaves the
// earlier comparison state as it is.
void ServicesManager::HearSignIn(engine::SignInStatus status)
{
    if (status != engine::SignInStatus::Success) return;
    // The cloud may have changed while signed out, or belong to another player.
    for (const engine::Ref<Services::GamesService::CloudSaveGames>& cloud : CloudBackEnds())
        if (cloud) cloud->ForgetComparison();
    CompareCloudWhenNeeded();
}

void ServicesManager::CompareCloudWhenNeeded()
{
    // Each condition that stops the comparison here is temporary; the next save, sign-in or end of
    // start-up asks again.
    if (!m_startUpDone || m_comparingCloud || !IsAuthenticated()) return;
    if (PendingCloudDeletes().empty() && IsCloudCompared()) return;
    StartRoutine(CompareCloud());
}

// Settles the owed deletes, compares the game at hand with each cloud back end not compared yet,
// and then saves the result everywhere.
engine::Routine ServicesManager::CompareCloud()
{
    // Clears the flag however the routine ends (also when it is stopped).
    struct Comparing
    {
        // The routine's frame can be destroyed after the manager, so the destructor must look it
        // up before touching the flag.
        engine::Ref<ServicesManager> services;
        explicit Comparing(ServicesManager* self) : services(self) { self->m_comparingCloud = true; }
        ~Comparing()
        {
            if (ServicesManager* self = services.get()) self->m_comparingCloud = false;
        }
        // A copy would clear the flag in its own destructor while the comparison is still running.
        Comparing(const Comparing&) = delete;
        Comparing& operator=(const Comparing&) = delete;
    };
    const Comparing comparing(this);
    // Remembers whether there was a delete or a comparison, so that a round that did nothing does
    // not queue a save.
    bool acted = false;
    if (!PendingCloudDeletes().empty()) {
        engine::Routine deletes = CarryOutPendingCloudDeletes();
        co_await deletes;
        if (!PendingCloudDeletes().empty()) {
            Log::Warning("The cloud copy is compared once the deletes still owed went through");
            // Comparing now could bring back a deleted cloud copy as the longer game, so the whole
            // round is put off.
            co_return;
        }
        acted = true;
    }
    // The previous slot counts only when the game did not come from the current one, as at start-up.
    std::vector<std::string> slots = {CURRENT_SAVE_FILE};
    if (m_loadedSlot != CURRENT_SAVE_FILE) slots.emplace_back(NEW_FILE_SAVE_GAME);
    for (const engine::Ref<Services::GamesService::CloudSaveGames>& entry : CloudBackEnds()) {
        Services::GamesService::CloudSaveGames* cloud = entry.get();
        Services::ReadSaveService* reader = m_readService.get();
        // Checked on every turn, because during the wait of the turn before the player may have
        // signed out or an object may have gone.
        if (cloud == nullptr || reader == nullptr || !m_gameData || !IsAuthenticated() ||
            cloud->IsCompared(CURRENT_SAVE_FILE))
            continue;
        bool loaded = false;
        engine::Routine compare = reader->CompareWith(engine::Ref<Services::BaseSaveController>(cloud), slots,
                                                      engine::Ref<Services::ISaveData>(m_gameData.get()),
                                                      &Data::GameData::PlayedTimeOf, loaded);
        co_await compare;
        acted = true;
    }
    // Every back end gets the game at hand (the one that won), the cloud too once it is compared.
    if (acted && IsCloudCompared()) Save();
}

void ServicesManager::Authenticate()
{
    Authenticate(nullptr);
}

// May show a sign-in prompt. The caller's result comes after HearSignIn, so a comparison that is
// due has been started by then; it is passed on even if this manager is gone.
void ServicesManager::Authenticate(std::function<void(bool signedIn)> onResult)
{
    const engine::Ref<ServicesManager> self(this);
    Services::detail::Games().Authenticate(
        engine::SignInInteractivity::CanPromptAlways,
        [self, onResult = std::move(onResult)](engine::SignInStatus status) {
            if (ServicesManager* services = self.get()) services->HearSignIn(status);
            if (onResult) onResult(status == engine::SignInStatus::Success);
        });
}

void ServicesManager::SignOut()
{
    Services::detail::Games().SignOut();
}

// Asked of the service on each call and not remembered, so code that waits has to ask again
// afterwards.
bool ServicesManager::IsAuthenticated() const
{
    return Services::detail::Games().IsAuthenticated();
}

// When signed out the unlock is dropped, not kept for later. The callback holds its own copy of
// the id, because the view may no longer be valid when the answer comes.
void ServicesManager::UnlockAchievement(std::string_view id)
{
    if (!IsAuthenticated()) return;
    Services::detail::Games().UnlockAchievement(std::string(id), [achievement = std::string(id)](bool done) {
        if (!done) Log::Warning("UnlockAchievement ", achievement, " was not reported");
    });
}

// Steps reported while signed out are not added up for a later sign-in.
void ServicesManager::IncrementAchievement(std::string_view id, int count)
{
    if (!IsAuthenticated()) return;
    Services::detail::Games().IncrementAchievement(
        std::string(id), count, [achievement = std::string(id)](bool done) {
            if (!done) Log::Warning("IncrementAchievement ", achievement, " was not reported");
        });
}

// Unlike the achievement calls, this does not test the sign-in first; a report that fails shows up
// as a warning. An empty id is ignored.
void ServicesManager::PostScore(std::string_view id, std::int64_t score)
{
    if (id.empty()) return;
    Services::detail::Games().ReportScore(std::string(id), score, [leaderboard = std::string(id)](bool done) {
        if (!done) Log::Warning("PostScore ", leaderboard, " was not reported");
    });
}

// The debug line shows the value as well as the key here, while the other getters log the key
// alone. The cast keeps the value, since ReadWhole has already refused what does not fit.
int ServicesManager::GetRemoteInt(std::string_view key)
{
    DebugLine("GetRemoteInt:", key, true);
    return static_cast<int>(
        ReadWhole(key, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The range is that of the type itself, so the check refuses nothing; only a missing or unreadable
// value leads to the default.
std::int64_t ServicesManager::GetRemoteLong(std::string_view key)
{
    DebugLine("GetRemoteLong:", key, false);
    return ReadWhole(key, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

// Both values are valid, so the check passes each of them; without a usable default the result is
// false.
bool ServicesManager::GetRemoteBool(std::string_view key)
{
    DebugLine("GetRemoteBool:", key, false);
    return ReadRemote<bool>(
        key, [](std::string_view k) { return Services::detail::RemoteConfiguration().GetBool(k); },
        [](const RemoteValue& entry) { return entry.AsBool(); }, [](bool) { return std::string(); });
}

// Read as a double and checked before narrowing. A value of 1e39 is above the largest float, about
// 3.4e38, so the default is used; NaN and infinity are refused too.
float ServicesManager::GetRemoteFloat(std::string_view key)
{
    DebugLine("GetRemoteFloat:", key, false);
    const double value = ReadRemote<double>(
        key, [](std::string_view k) { return Services::detail::RemoteConfiguration().GetDouble(k); },
        [](const RemoteValue& entry) { return entry.AsDouble(); },
        [](double number) {
            return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()
                       ? std::string()
                       : fmt::format("holds {}, too large for a float", number);
        });
    return static_cast<float>(value);
}

// Lists the references and settings that are set from outside. Run-time state such as
// m_startUpDone, m_comparingCloud and m_loadedSlot is left out.
void ServicesManager::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton<ServicesManager>::VisitFields(visitor);
    engine::Field(visitor, "m_startSettings", m_startSettings);
    engine::Field(visitor, "m_adsController", m_adsController);
    engine::Field(visitor, "m_musicManager", m_musicManager);
    engine::Field(visitor, "m_audioManager", m_audioManager);
    engine::Field(visitor, "m_banks", m_banks);
    engine::Field(visitor, "m_gamesServiceInitializer", m_gamesServiceInitializer);
    engine::Field(visitor, "m_remoteConfigInitializer", m_remoteConfigInitializer);
    engine::Field(visitor, "m_saveService", m_saveService);
    engine::Field(visitor, "m_readService", m_readService);
    engine::Field(visitor, "m_signInTimeout", m_signInTimeout);
    engine::Field(visitor, "m_cloudTimeout", m_cloudTimeout);
}

} // namespace Vexmoor
