/*
 * Runs the game's start-up against chosen saved games and service failures, then checks which copy
 * was loaded and what later saves and deletes store. A case sets the state of the games service,
 * seeds cloud copies, boots the services object, seeds device copies and runs the start-up. Each
 * copy holds its own amount of money, so the player's money afterwards tells which one won. Saves
 * and deletes take effect over frames, so WriteAll runs before files, preferences or cloud text
 * are checked. The parameterised fixtures derive from StartUp and share its harness `h`, bar and
 * start settings counters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioRuntime.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferencesSystem.h"
#include "game/services/RemoteEconomy.h"
#include "game/services/ads/AdsController.h"
#include "game/services/local/LocalSaveGames.h"
#include "game/services/local/PlayerPrefSaveGames.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

using engine::LogType;
using servicestest::Document;
using servicestest::OLD_SLOT;
using servicestest::SLOT;
using Vexmoor::Services::Local::LocalSaveGames;
using Vexmoor::Services::Local::PlayerPrefSaveGames;

class StartUp : public servicestest::ServicesTest
{
protected:
    // Signs this device out and makes the player decline the sign-in prompt.
    void DeclineSignIn()
    {
        // Both switches are needed: a device that is merely signed out can still get in through an
        // accepted prompt during the start-up. Tests call this before Boot, so the first attempt
        // already meets the refusal.
        Games().SetSignedIn(false);
        Games().SetAcceptsPrompt(false);
    }

    // Gives the info messages in the order they were logged, without their prefix, so a test can
    // compare whole lines and their order.
    std::vector<std::string> InfoLines()
    {
        std::vector<std::string> lines;
        // A search that may only match at position 0 passes over messages that hold the prefix
        // further on. The prefix is 12 characters long, which is what the cut removes: "VX: Info
        // => START FETCH" becomes "START FETCH".
        for (const std::string& line : h.log().messages(LogType::Log))
            if (line.rfind("VX: Info => ", 0) == 0) lines.push_back(line.substr(12));
        return lines;
    }

    bool HasFile(const std::string& name) { return engine::Files::Exists(h.dataFolder() / name); }
};

// Nothing is seeded, so the start has no copy to load and has to take the start settings. The
// counters tell the two calls apart: initialized counts new games, checked counts the look at the
// start grant, which also happens when a game was loaded.
TEST_F(StartUp, AFirstStartStartsANewGameSavesNothingAndAdvancesTheBarByThreeSteps)
{
    Boot();
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(startSettings.initialized, 1) << "a new game from the start settings";
    EXPECT_EQ(startSettings.checked, 1) << "the start grant is checked after the start-up";
    EXPECT_EQ(Game().Player().Money(), servicestest::TestStartSettings::START_MONEY);
    EXPECT_FALSE(HasFile("vx-auto-save-slot-01.qsave")) << "nothing is saved before the first Save";
    EXPECT_FLOAT_EQ(bar->progress, 3.0f / 8.0f);
    EXPECT_TRUE(Vexmoor::AdsController::Instance()->IsInitialzed());
    EXPECT_TRUE(engine::Audio::system().IsBankLoaded("Master"));
    EXPECT_TRUE(engine::Audio::system().IsBankLoaded("Master.strings"));
    EXPECT_TRUE(Services().isStartUpDone());

    // Other info messages may come in between, so only the four step markers are kept. Comparing
    // the whole list then proves their order and that each was logged exactly once.
    const std::vector<std::string> lines = InfoLines();
    std::vector<std::string> progress;
    for (const std::string& line : lines)
        if (line == "WAIT AUTHENTICATE" || line == "END AUTHENTICATE" || line == "START FETCH" ||
            line == "END FETCH")
            progress.push_back(line);
    EXPECT_EQ(progress, (std::vector<std::string>{"WAIT AUTHENTICATE", "END AUTHENTICATE", "START FETCH",
                                                  "END FETCH"}));

    Services().Save();
    WriteAll();
    EXPECT_TRUE(HasFile("vx-auto-save-slot-01.qsave"));
    EXPECT_FALSE(CloudText(SLOT).empty()) << "signed in, the cloud got it too";
}

TEST_F(StartUp, AReturningPlayerGetsTheCurrentSlotAndOnlyWithoutItThePreviousOne)
{
    DeclineSignIn();
    Boot();
    // The older slot has the longer played time on purpose, 900 against 300. If played time were
    // compared across slots, 777 would win; the expected 1234 shows that the slot is chosen first.
    SeedLocal<LocalSaveGames>(SLOT, Document(1234, 300));
    SeedLocal<LocalSaveGames>(OLD_SLOT, Document(777, 900));
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), 1234) << "the current slot wins, whatever the older one holds";
    EXPECT_EQ(startSettings.initialized, 0);
    EXPECT_EQ(startSettings.checked, 1);
}

TEST_F(StartUp, WithOnlyThePreviousSlotItIsLoadedAndTheNextSaveWritesTheCurrentOne)
{
    DeclineSignIn();
    Boot();
    // The previous slot exists only in the preferences here, yet the save after it writes both the
    // file and the preferences key of the current slot. The back end a game came from does not
    // limit where it is saved.
    SeedLocal<PlayerPrefSaveGames>(OLD_SLOT, Document(777, 900));
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), 777);
    Services().Save();
    WriteAll();
    EXPECT_TRUE(HasFile("vx-auto-save-slot-01.qsave"));
    EXPECT_TRUE(engine::Preferences::HasKey(SLOT));
}

// Which copy a start loads when the device and the cloud both hold the current slot.
struct CopyCase
{
    const char* what;
    double localPlayed;
    double cloudPlayed;
    // Names the winner: 1000 coins are in the device copies, 2000 in the cloud copy.
    int expectedMoney;
};

class CopiesCompared : public StartUp, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(CopiesCompared, TheCopyWithTheLongestPlayedTimeIsLoaded)
{
    const CopyCase& copy = GetParam();
    // The played time goes both into the document and beside it with the same value, so the case
    // holds whichever of the two the start-up compares.
    SeedCloud(SLOT, Document(2000, copy.cloudPlayed), copy.cloudPlayed);
    Boot();
    SeedLocal<LocalSaveGames>(SLOT, Document(1000, copy.localPlayed));
    // Both device back ends hold the same game, so the comparison is between the device as a whole
    // and the cloud.
    SeedLocal<PlayerPrefSaveGames>(SLOT, Document(1000, copy.localPlayed));
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), copy.expectedMoney);
    EXPECT_TRUE(LogHas("Loaded vx-auto-save-slot-01 from "));

    // The next save makes every copy the loaded one.
    Services().Save();
    WriteAll();
    EXPECT_NE(CloudText(SLOT).find(std::to_string(copy.expectedMoney)), std::string::npos);
}

// A later back end has to be strictly longer to take over. At 100 against 5000 the cloud's 2000
// coins win, while at 300 against 300 the device's 1000 stay.
const CopyCase COPY_CASES[] = {
    {"local newer than cloud", 900, 100, 1000},
    {"cloud newer than local", 100, 5000, 2000},
    {"equal times keep the first back end (the local file)", 300, 300, 1000},
};

INSTANTIATE_TEST_SUITE_P(StartUp, CopiesCompared, ::testing::ValuesIn(COPY_CASES),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and needs them unique, so "local newer than cloud" becomes
                             // "local_newer_than_cloud". Two descriptions that differ only in
                             // punctuation would collide.
                             std::string name = info.param.what;
                             // The cast below matters because std::isalnum is undefined for
                             // negative values, which a plain char can hold.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(StartUp, ANewDeviceGetsTheCloudCopy)
{
    SeedCloud(SLOT, Document(4321, 60), 60);
    Boot();
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), 4321);
    EXPECT_EQ(startSettings.initialized, 0);
}

// Two ways for the sign-in to end without an account: the service reports a failure, or the player
// refuses the prompt. The start-up has to treat both alike.
enum class SignIn
{
    Fails,
    Declined,
};

class SignInOutcome : public StartUp, public ::testing::WithParamInterface<SignIn>
{
};

TEST_P(SignInOutcome, StartUpGoesOnSignedOutWithTheDeviceCopy)
{
    // The cloud game is far longer than the device's, 9000 s against 10 s, so it would win if it
    // were read at all. Ending with 1000 coins therefore proves that it was left out.
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    if (GetParam() == SignIn::Fails) {
        Games().SetSignedIn(false);
        Games().SetFailures(engine::GamesServiceOperation::SignIn, engine::GamesService::FAIL_ALWAYS);
    } else {
        DeclineSignIn();
    }
    Boot();
    SeedLocal<LocalSaveGames>(SLOT, Document(1000, 10));
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(LogHas("END AUTHENTICATE")) << "the attempt ended, whatever its outcome";
    EXPECT_FALSE(Services().IsAuthenticated());
    EXPECT_EQ(Game().Player().Money(), 1000) << "the cloud is not read signed out";
    EXPECT_FALSE(LogHas("Read Games Service"));
}

INSTANTIATE_TEST_SUITE_P(StartUp, SignInOutcome, ::testing::Values(SignIn::Fails, SignIn::Declined),
                         [](const ::testing::TestParamInfo<SignIn>& info) {
                             return info.param == SignIn::Fails ? "Fails" : "Declined";
                         });

TEST_F(StartUp, ASignInThatHangsTimesOutAfterItsSettingAndStartUpGoesOnSignedOut)
{
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    Games().SetSignedIn(false);
    // The delay counts frames. A million of them at 0.25 s is far beyond the time-out, so the
    // request is still open when the start-up gives up on it.
    Games().SetDelay(engine::GamesServiceOperation::SignIn, 1'000'000);
    Boot();
    SeedLocal<LocalSaveGames>(SLOT, Document(1000, 10));
    const double before = engine::Time::realtimeSinceStartupAsDouble();
    ASSERT_TRUE(RunStartUp(0.25f));
    const double waited = engine::Time::realtimeSinceStartupAsDouble() - before;
    // The lower bound shows that the full time-out was waited for. The upper one leaves 4 s,
    // sixteen frames of 0.25 s, for all the other steps.
    EXPECT_GE(waited, Vexmoor::ServicesManager::DEFAULT_SIGN_IN_TIMEOUT);
    EXPECT_LT(waited, Vexmoor::ServicesManager::DEFAULT_SIGN_IN_TIMEOUT + 4.0)
        << "the rest takes a few frames";
    EXPECT_TRUE(LogHas(LogType::Log, "did not end within 10 s; start-up goes on signed out"));
    // An attempt that times out logs no end, unlike one that fails or is declined.
    EXPECT_FALSE(LogHas("END AUTHENTICATE"));
    EXPECT_EQ(Game().Player().Money(), 1000);
}

TEST_F(StartUp, ACloudListingThatHangsTimesOutAndTheDeviceCopyLoads)
{
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    // The sign-in works here and only the listing hangs, so the time-out belongs to one back end
    // and not to the whole start-up. At 0.5 s a frame its 20 s take about forty frames.
    Games().SetDelay(engine::GamesServiceOperation::FetchAllSavedGames, 1'000'000);
    Boot();
    SeedLocal<LocalSaveGames>(SLOT, Document(1000, 10));
    ASSERT_TRUE(RunStartUp(0.5f));
    EXPECT_TRUE(LogHas("timed out after 20 s; going on with the next back end"));
    EXPECT_EQ(Game().Player().Money(), 1000);
}

TEST_F(StartUp, ASaveAskedForBeforeTheSlotsAreReadLeavesTheStoredProgressAsItIs)
{
    DeclineSignIn();
    Boot();
    SeedLocal<LocalSaveGames>(SLOT, Document(777, 900));
    SeedLocal<PlayerPrefSaveGames>(SLOT, Document(777, 900));
    // The game data holds what the scene was authored with, nobody's progress.
    Services().Save();
    // Gives an accepted save the chance to reach the storage, so that the 777 coins loaded below
    // prove it was refused and not merely late.
    WriteAll();
    EXPECT_TRUE(LogHas(LogType::Log, "Save Game asked for before the saved game was read; nothing is saved"));
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), 777);
    Services().Save();
    WriteAll();
    // Counts over the whole log: the early save gives one refusal, and the save after the start-up
    // must not add a second.
    std::size_t refused = 0;
    for (const std::string& line : h.log().messages(LogType::Log))
        refused += line.find("before the saved game was read") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refused, 1u) << "after it, saves go through";
}

// Whichever way a cloud copy could not be compared at start-up, it is read and compared before anything
// is written over it, the longest played game winning.
struct LateCase
{
    const char* what;
    bool localCopy;    // the device holds a game of 1000 coins, played 20,000 s
    int expectedMoney; // the cloud holds one of 9000 coins, played 9000 s
};

const LateCase LATE_CASES[] = {
    {"a new phone: the cloud's longer game wins", false, 9000},
    {"the device's longer game stays and goes to the cloud", true, 1000},
};

// Names the cases by localCopy alone, for both suites that use the table. Names must be unique
// within a suite, so another case with the same localCopy value would need a different rule here.
std::string LateCaseName(const ::testing::TestParamInfo<LateCase>& info)
{
    return info.param.localCopy ? "TheDevicesLongerGameStays" : "TheCloudsLongerGameWins";
}

class LateSignIn : public StartUp, public ::testing::WithParamInterface<LateCase>
{
};

TEST_P(LateSignIn, ReadsAndComparesTheCloudCopyBeforeItIsWritten)
{
    const LateCase& late = GetParam();
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    Games().SetSignedIn(false);
    // Frames of 0.25 s: the answer comes after the 10 s the start-up waits for it.
    Games().SetDelay(engine::GamesServiceOperation::SignIn, 80);
    Boot();
    if (late.localCopy) SeedLocal<LocalSaveGames>(SLOT, Document(1000, 20000));
    ASSERT_TRUE(RunStartUp(0.25f));
    // Without this the case could pass as an ordinary signed-in start and prove nothing about a
    // late one.
    ASSERT_FALSE(Services().IsAuthenticated());
    Services().Save(); // before the sign-in answers
    WriteAll();
    // At most 200 frames, or 50 s of game time, so a sign-in that does not come ends in a failed
    // assertion and not in an endless loop.
    for (int i = 0; i < 200 && !Services().IsAuthenticated(); ++i)
        h.Step(0.25f);
    ASSERT_TRUE(Services().IsAuthenticated());
    // The comparison happens after the sign-in, in the running game. Without a device copy, the
    // fresh game's money is replaced by the cloud's 9000; with one, 20,000 s beat 9000 s and the
    // 1000 coins stay.
    WriteAll();
    EXPECT_EQ(Game().Player().Money(), late.expectedMoney);
    Services().Save(); // the next save while signed in
    WriteAll();
    EXPECT_NE(CloudText(SLOT).find(std::to_string(late.expectedMoney)), std::string::npos) << CloudText(SLOT);
}

INSTANTIATE_TEST_SUITE_P(StartUp, LateSignIn, ::testing::ValuesIn(LATE_CASES), LateCaseName);

class LateListing : public StartUp, public ::testing::WithParamInterface<LateCase>
{
};

TEST_P(LateListing, ReadsAndComparesTheCloudCopyBeforeItIsWritten)
{
    const LateCase& late = GetParam();
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    // Here the player is signed in from the start, but the cloud's slots stay unknown. Being
    // signed in is thus not enough to allow a write to the cloud; its copy has to be compared
    // first.
    Games().SetDelay(engine::GamesServiceOperation::FetchAllSavedGames, 1'000'000);
    Boot();
    if (late.localCopy) SeedLocal<LocalSaveGames>(SLOT, Document(1000, 20000));
    ASSERT_TRUE(RunStartUp(0.5f));
    Services().Save(); // while the cloud copy is unread
    WriteAll();
    // The listing answers again; the one still hanging gives up after its time-out.
    Games().SetDelay(engine::GamesServiceOperation::FetchAllSavedGames, 0);
    EXPECT_NE(CloudText(SLOT).find("9000"), std::string::npos) << "an unread copy stays as it is";
    // 50 frames of 0.5 s are 25 s, enough for the hanging listing to pass its 20 s time-out and
    // for a new one to be answered.
    h.Steps(50, 0.5f);
    Services().Save();
    WriteAll();
    // Further frames and a second WriteAll let the comparison and the upload that waits for it
    // come to an end before the cloud text is checked.
    h.Steps(20);
    WriteAll();
    EXPECT_EQ(Game().Player().Money(), late.expectedMoney);
    EXPECT_NE(CloudText(SLOT).find(std::to_string(late.expectedMoney)), std::string::npos) << CloudText(SLOT);
}

INSTANTIATE_TEST_SUITE_P(StartUp, LateListing, ::testing::ValuesIn(LATE_CASES), LateCaseName);

TEST_F(StartUp, ACorruptLocalSlotIsSkippedWhenAnotherCopyReads)
{
    DeclineSignIn();
    Boot();
    SeedLocal<PlayerPrefSaveGames>(SLOT, Document(1500, 40));
    // Overwrites the file of the current slot with text that does not parse. The preferences still
    // hold a readable copy of the same slot, so the start neither begins a new game nor turns to
    // the previous slot.
    engine::Files::WriteAllText(h.dataFolder() / "vx-auto-save-slot-01.qsave", "not a saved game");
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), 1500);
    EXPECT_EQ(startSettings.initialized, 0);
}

TEST_F(StartUp, ACurrentSlotNoBackEndReadsFallsBackToThePreviousOneAndIsKeptAside)
{
    DeclineSignIn();
    Boot();
    SeedLocal<LocalSaveGames>(OLD_SLOT, Document(800, 40));
    engine::Files::WriteAllText(h.dataFolder() / "vx-auto-save-slot-01.qsave", "not a saved game");
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), 800) << "the previous slot";
    // The unreadable file is set aside by the start-up itself, as no save has been asked for yet.
    // Its new name is the slot's with "-unreadable-1" added.
    EXPECT_EQ(engine::Files::ReadAllText(h.dataFolder() / "vx-auto-save-slot-01-unreadable-1.qsave"),
              "not a saved game");
}

TEST_F(StartUp, WhenNoSlotReadsTheGameStartsNewAndTheUnreadableCopiesAreNeverOverwritten)
{
    DeclineSignIn();
    Boot();
    engine::Files::WriteAllText(h.dataFolder() / "vx-auto-save-slot-01.qsave", "not a saved game");
    // The two back ends get different texts, so the checks below can tell that each kept its own
    // unreadable copy under the new name.
    engine::Preferences::SetString(SLOT, "nor is this");
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(startSettings.initialized, 1);
    EXPECT_EQ(Game().Player().Money(), servicestest::TestStartSettings::START_MONEY);

    Services().Save();
    WriteAll();
    EXPECT_EQ(engine::Files::ReadAllText(h.dataFolder() / "vx-auto-save-slot-01-unreadable-1.qsave"),
              "not a saved game");
    EXPECT_EQ(engine::Preferences::GetString("vx-auto-save-slot-01-unreadable-1"), "nor is this");
    EXPECT_TRUE(HasFile("vx-auto-save-slot-01.qsave")) << "the new game has a slot of its own";
}

TEST_F(StartUp, AnUnreadableCloudCopyIsKeptAsideBeforeTheNewGameIsSaved)
{
    SeedCloud(SLOT, "not a saved game", 9000);
    Boot();
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(startSettings.initialized, 1);
    // Setting the cloud copy aside takes some frames after the start-up, and it happens without a
    // save being asked for.
    h.Steps(10);
    EXPECT_EQ(CloudText("vx-auto-save-slot-01-unreadable-1"), "not a saved game");
    Services().Save();
    WriteAll();
    EXPECT_NE(CloudText(SLOT).find(std::to_string(servicestest::TestStartSettings::START_MONEY)),
              std::string::npos)
        << "once kept aside, the slot is written again";
}

// The parameter says whether the device holds a copy too. In both cases the cloud lists a game
// that cannot be read during the run, which differs from one that is read but does not parse: it
// is held back, not set aside.
class UnreadCloudCopy : public StartUp, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UnreadCloudCopy, IsNotOverwrittenDuringTheRunWhateverLoads)
{
    const bool withLocalCopy = GetParam();
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    Games().SetFailures(engine::GamesServiceOperation::ReadSavedGame, engine::GamesService::FAIL_ALWAYS);
    Boot();
    if (withLocalCopy) SeedLocal<LocalSaveGames>(SLOT, Document(1000, 10));
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), withLocalCopy ? 1000 : servicestest::TestStartSettings::START_MONEY);
    Services().Save();
    WriteAll();
    // The save and its write ran while reads still failed; the failures are lifted only for the
    // checks.
    Games().SetFailures(engine::GamesServiceOperation::ReadSavedGame, 0);
    EXPECT_NE(CloudText(SLOT).find("9000"), std::string::npos) << "the cloud copy stays as it was";
    EXPECT_TRUE(LogHas(LogType::Log, "held: the cloud copy has not been compared"));
    EXPECT_TRUE(HasFile("vx-auto-save-slot-01.qsave")) << "the device's copy is written";
}

INSTANTIATE_TEST_SUITE_P(StartUp, UnreadCloudCopy, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithALocalCopy" : "WithoutALocalCopy";
                         });

// The parameter is true when the fetch of the remote values fails.
class RemoteFetch : public StartUp, public ::testing::WithParamInterface<bool>
{
};

TEST_P(RemoteFetch, TheEconomyReadsTheFetchedValuesOrTheDefaultsWhenTheFetchFails)
{
    const bool fetchFails = GetParam();
    if (fetchFails)
        Platform().remoteConfig().SetFailures(engine::RemoteConfigOperation::FetchAndActivate,
                                              engine::RemoteConfigService::FAIL_ALWAYS);
    Boot();
    ASSERT_TRUE(RunStartUp());
    using Vexmoor::RemoteEconomy;
    using Vexmoor::Weapons::BulletType;
    using Vexmoor::Weapons::WeaponType;
    // The sample server (settings/services/remote-config.server.json) lowers two prices.
    EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::Ak47), fetchFails ? 8000 : 7000);
    EXPECT_EQ(RemoteEconomy::GetBulletPrice(WeaponType::M4, BulletType::Default), fetchFails ? 200 : 180);
    EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::M4), 10000) << "not on the server: the default";
    EXPECT_FALSE(LogHas(LogType::Log, "VX: Warning => Remote value")) << "no fallback was needed";
}

INSTANTIATE_TEST_SUITE_P(StartUp, RemoteFetch, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FetchFails" : "FetchWorks";
                         });

TEST_F(StartUp, ADeleteMadeSignedOutIsCarriedOutOnTheCloudAtTheNextSignIn)
{
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    SeedCloud(OLD_SLOT, Document(8000, 8000), 8000);
    DeclineSignIn();
    // The services object is kept so that it can be destroyed before the second start in the same
    // test.
    engine::GameObject* first = Boot();
    SeedLocal<LocalSaveGames>(SLOT, Document(1000, 100));
    SeedLocal<LocalSaveGames>(OLD_SLOT, Document(700, 700));
    ASSERT_TRUE(RunStartUp());
    ASSERT_EQ(Game().Player().Money(), 1000);

    Services().DeleteSave();
    WriteAll();
    // Signed out, the cloud cannot be reached, so the deletes are noted for later. The previous
    // slot is listed first, and the order is part of the check.
    EXPECT_EQ(Vexmoor::ServicesManager::PendingCloudDeletes(), (std::vector<std::string>{OLD_SLOT, SLOT}));
    EXPECT_FALSE(engine::Preferences::HasKey(OLD_SLOT));
    EXPECT_FALSE(engine::Preferences::HasKey("SaveGameDataSlot"));
    EXPECT_FALSE(HasFile("auto-save-slot-01.qsave"))
        << "the previous slot is read when the current one is not";

    // The next start, signed in: the cloud's old progress must not win over the fresh game.
    engine::DestroyImmediate(first);
    Games().SetSignedIn(true);
    Boot();
    ASSERT_TRUE(RunStartUp());
    // The cloud's 9000 coins would win over a new game if the copies were read before the owed
    // deletes were carried out.
    EXPECT_EQ(Game().Player().Money(), servicestest::TestStartSettings::START_MONEY);
    EXPECT_TRUE(Vexmoor::ServicesManager::PendingCloudDeletes().empty());
    EXPECT_EQ(CloudText(OLD_SLOT), "");
    // The start-up alone does not upload the new game, so the current slot stays empty until a
    // save.
    EXPECT_EQ(CloudText(SLOT), "");
}

// The parameter is true when another device uploads a newer game between the delete and the next
// sign-in.
class OwedDelete : public StartUp, public ::testing::WithParamInterface<bool>
{
};

TEST_P(OwedDelete, TakesOnlyTheCopyThatWasThereWhenItWasAsked)
{
    const bool anotherDeviceUploads = GetParam();
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    Boot();
    ASSERT_TRUE(RunStartUp());
    ASSERT_EQ(Game().Player().Money(), 9000);
    Services().SignOut();
    Services().DeleteSave();
    WriteAll();
    ASSERT_EQ(Vexmoor::ServicesManager::PendingCloudDeletes(), std::vector<std::string>{SLOT})
        << "the previous slot was listed empty: nothing to delete there";
    if (anotherDeviceUploads) {
        // Another phone of the account plays on from the same cloud copy.
        engine::GamesService other(
            h.dataFolder() / "other-device", h.dataFolder() / "cloud",
            [this](std::function<void()> work) { h.runtime().PostToMainThread(std::move(work)); });
        // This second service has a device folder of its own but shares the cloud folder, so what
        // it commits is what the first device finds there.
        other.SetSignedIn(true);
        bool committed = false;
        other.OpenSavedGame(SLOT, [&](engine::SavedGameRequestStatus, const engine::SavedGameMetadata& open) {
            engine::SavedGameMetadataUpdate update;
            update.playedTime = std::chrono::seconds(9600);
            const std::string text = Document(9500, 9600);
            other.CommitSavedGame(
                open, update, std::vector<std::uint8_t>(text.begin(), text.end()),
                [&](engine::SavedGameRequestStatus, const engine::SavedGameMetadata&) { committed = true; });
        });
        // Both calls are needed: Tick moves the second service on, and Step runs the main thread
        // to which its work is posted. The loop also keeps `committed` and the service alive until
        // the callbacks that refer to them have run.
        for (int i = 0; i < 10 && !committed; ++i) {
            other.Tick();
            h.Step();
        }
        ASSERT_TRUE(committed);
    }
    Games().SetAcceptsPrompt(true);
    Services().Authenticate();
    h.Steps(10);
    WriteAll();
    EXPECT_TRUE(Vexmoor::ServicesManager::PendingCloudDeletes().empty());
    // The delete was asked for when the cloud held 9000 s of play. An upload of 9600 s is a
    // different copy, so it survives and then beats the fresh game; otherwise the cloud is emptied
    // and the fresh game stays.
    const int expected = anotherDeviceUploads ? 9500 : servicestest::TestStartSettings::START_MONEY;
    EXPECT_EQ(Game().Player().Money(), expected)
        << (anotherDeviceUploads ? "the newer copy is kept, and it is the longer game" : "the fresh game");
    Services().Save();
    WriteAll();
    EXPECT_NE(CloudText(SLOT).find(std::to_string(expected)), std::string::npos) << CloudText(SLOT);
}

INSTANTIATE_TEST_SUITE_P(StartUp, OwedDelete, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ANewerCopyIsKept" : "TheCopyThatWasThereGoes";
                         });

TEST_F(StartUp, ADeleteOwedIsCarriedOutBeforeTheCloudIsReadAlsoWhenTheSignInEndsWhileTheSlotsAreListed)
{
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    DeclineSignIn();
    engine::GameObject* first = Boot();
    ASSERT_TRUE(RunStartUp());
    Services().DeleteSave();
    WriteAll();
    ASSERT_FALSE(Vexmoor::ServicesManager::PendingCloudDeletes().empty());

    // The next start: the prompt's answer is slow, and the player is signed in while the slots are listed.
    engine::DestroyImmediate(first);
    Games().SetDelay(engine::GamesServiceOperation::SignIn, 1'000'000);
    // The first start has already logged START FETCH, so without clearing the log the loop below
    // would stop at once.
    h.log().Clear();
    Boot();
    // The start-up is begun and finished in two calls so that the sign-in state can change between
    // them, while the slots are being listed.
    BeginStartUp();
    for (int i = 0; i < 200 && !LogHas("START FETCH"); ++i)
        h.Step(0.25f);
    ASSERT_TRUE(LogHas("START FETCH"));
    ASSERT_FALSE(Services().IsAuthenticated());
    Games().SetSignedIn(true);
    ASSERT_TRUE(FinishStartUp(0.25f));
    EXPECT_EQ(Game().Player().Money(), servicestest::TestStartSettings::START_MONEY)
        << "the deleted progress does not come back from the cloud";
    EXPECT_TRUE(Vexmoor::ServicesManager::PendingCloudDeletes().empty());
}

TEST_F(StartUp, ADeleteMadeSignedInRemovesThePreviousCloudSlotAndOverwritesTheCurrentOne)
{
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    SeedCloud(OLD_SLOT, Document(8000, 8000), 8000);
    Boot();
    ASSERT_TRUE(RunStartUp());
    ASSERT_EQ(Game().Player().Money(), 9000);
    Services().DeleteSave();
    WriteAll();
    EXPECT_EQ(CloudText(OLD_SLOT), "");
    // No save is called here: a delete made while signed in puts the fresh game into the current
    // cloud slot by itself, and nothing stays owed.
    EXPECT_NE(CloudText(SLOT).find(std::to_string(servicestest::TestStartSettings::START_MONEY)),
              std::string::npos);
    EXPECT_TRUE(Vexmoor::ServicesManager::PendingCloudDeletes().empty());
}

TEST_F(StartUp, AMenuSignInCarriesOutTheDeletesStillOwed)
{
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    SeedCloud(OLD_SLOT, Document(8000, 8000), 8000);
    DeclineSignIn();
    Boot();
    ASSERT_TRUE(RunStartUp());
    Services().DeleteSave();
    WriteAll();
    Games().SetAcceptsPrompt(true);
    Services().Authenticate();
    h.Steps(5);
    WriteAll();
    EXPECT_TRUE(Services().IsAuthenticated());
    EXPECT_EQ(CloudText(OLD_SLOT), "");
    // Unlike a delete made while signed in, an owed one leaves the current slot empty, and the
    // running game goes up only with the next save.
    EXPECT_EQ(CloudText(SLOT), "");
    EXPECT_TRUE(Vexmoor::ServicesManager::PendingCloudDeletes().empty());
    Services().Save();
    WriteAll();
    EXPECT_NE(CloudText(SLOT).find(std::to_string(servicestest::TestStartSettings::START_MONEY)),
              std::string::npos)
        << "the next save gives the cloud the current game";
}

TEST_F(StartUp, ABankThatFailsToLoadIsLoggedAndStartUpGoesOn)
{
    // The missing bank stands between two good ones, so a loaded "Master.strings" proves that
    // loading went on after the failure.
    Boot(R"([{"target": 7, "fields": {"m_banks": ["Master", "No Such Bank", "Master.strings"]}}])");
    ASSERT_TRUE(RunStartUp());
    EXPECT_TRUE(engine::Audio::system().IsBankLoaded("Master"));
    EXPECT_TRUE(engine::Audio::system().IsBankLoaded("Master.strings"));
    EXPECT_EQ(h.log().Count(LogType::Exception), 1u);
    // The bar ends where it does in a start without failures, so a failed bank does not cost a
    // step.
    EXPECT_FLOAT_EQ(bar->progress, 3.0f / 8.0f);
}

} // namespace

namespace {

TEST_F(StartUp, TheBootSceneHoldsTheServicesObjectThatStartsTheGame)
{
    // As the game's executable starts: the content, the game's boot work, the first scene.
    h.runtime().Get<engine::ContentSystem>();
    Vexmoor::BootGame(h.runtime());
    engine::SceneManager::LoadScene("Boot");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Boot");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
    ASSERT_NE(Vexmoor::ServicesManager::Instance(), nullptr);
    // This test does not use the fixture's Boot, so the counting start settings are put in by
    // hand, before the start-up reads them.
    Services().SetStartSettings(&startSettings);
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(startSettings.initialized, 1);
    EXPECT_TRUE(Services().IsAuthenticated()) << "the player accepted the sign-in prompt";
    // The services object has left the Boot scene for the one that outlasts scene changes, so
    // loading another scene does not destroy it.
    EXPECT_EQ(Services().gameObject()->scene().handle(), h.world().dontDestroyOnLoadScene().handle());
    Services().Save();
    WriteAll();
    EXPECT_TRUE(HasFile("vx-auto-save-slot-01.qsave"));
    EXPECT_TRUE(engine::Preferences::HasKey(SLOT));
    EXPECT_FALSE(CloudText(SLOT).empty());
}

} // namespace
