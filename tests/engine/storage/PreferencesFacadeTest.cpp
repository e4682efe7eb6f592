/*
 * Runs the static Preferences calls inside a test runtime and checks the answers, the store's file
 * and the log together. The store is read at the first Preferences call, so a test prepares the
 * data folder, then places a fault where it needs one, and makes that call last. Reports gathers
 * what was logged beyond plain lines, and PlayFrames repeats reads, changes and saves to show that
 * a known failure is not reported again. What is on disk is checked through Contents or a second
 * PreferenceStore, apart from the one the runtime holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "StoreDamage.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferencesSystem.h"
#include "engine/storage/StorageFaults.h"
#include "engine/testing/Harness.h"

namespace {

using engine::LogType;
using engine::StorageFault;
using engine::storage_test::Contents;
using engine::storage_test::MakeGoodStore;

std::filesystem::path StoreFile(engine::testing::Harness& h)
{
    return h.dataFolder() / engine::PreferencesSystem::PREFERENCES_FILE_NAME;
}

// What the runtime's store logged beyond plain lines.
std::vector<std::string> Reports(engine::testing::Harness& h)
{
    // Warnings and errors both pass, so a count of one means one report of either kind; tests that
    // care which kind also count by LogType.
    std::vector<std::string> lines;
    for (const auto& entry : h.log().entries())
        if (entry.type != LogType::Log) lines.push_back(entry.message);
    return lines;
}

// A hundred frames that read and change settings as the game does, and save now and then.
void PlayFrames(engine::testing::Harness& h)
{
    for (int frame = 0; frame < 100; ++frame) {
        engine::Preferences::GetFloat("sensibility", 3.0f);
        engine::Preferences::SetInt("frame", frame);
        // Frames 0, 25, 50 and 75 save, so the loop ends with frame 99 set in memory and no save
        // after it.
        if (frame % 25 == 0) engine::Preferences::Save();
        h.Step();
    }
}

TEST(PreferencesFacade, ValuesSurviveARestartOfTheRuntime)
{
    // The folder must outlive the first runtime, so it is made apart from both harnesses; the
    // process id keeps test processes that run at the same time out of each other's store.
    std::filesystem::path keep =
        std::filesystem::temp_directory_path() / ("vexmoor-prefs-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(keep);
    {
        engine::testing::Harness h;
        h.runtime().SetDataFolder(keep);
        engine::Preferences::SetInt("audio-volume", 7);
        engine::Preferences::SetString("language", "10");
        h.Step();
    } // shutdown saves
    {
        engine::testing::Harness h;
        h.runtime().SetDataFolder(keep);
        // The default 10 differs from the stored 7, so a lost value cannot pass for a kept one.
        EXPECT_EQ(engine::Preferences::GetInt("audio-volume", 10), 7);
        EXPECT_EQ(engine::Preferences::GetString("language"), "10");
        EXPECT_EQ(engine::Preferences::GetFloat("audio-volume", 0.5f), 0.5f)
            << "another type answers the default";
        EXPECT_FALSE(engine::Preferences::HasKey("missing"));
    }
    std::filesystem::remove_all(keep);
}

TEST(PreferencesFacade, StartRemovesTheTemporariesOfWritesKilledInAnEarlierRun)
{
    engine::testing::Harness h;
    const std::filesystem::path folder = h.dataFolder() / "earlier-run";
    std::filesystem::create_directories(folder);
    // An earlier process that had this process's id, killed while it wrote the save.
    const std::filesystem::path stale = folder / (".save.qsave.tmp-" + std::to_string(::getpid()) + "-7");
    std::ofstream(stale) << "half a save";
    std::ofstream(folder / "save.qsave") << "the save";
    // Both files lie in the folder before the runtime is pointed at it. The temporary's name holds
    // the id of a process that is alive, this one, so a live id must not be a reason to spare it.
    h.runtime().SetDataFolder(folder);

    EXPECT_EQ(engine::Preferences::GetInt("audio-volume", 10), 10);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(folder / "save.qsave"));
}

TEST(PreferencesFacade, ADamagedStoreIsKeptAsideInOneErrorLineAndAFreshOneIsStartedAndSaved)
{
    for (const engine::storage_test::StoreDamage& damage : engine::storage_test::STORE_DAMAGES) {
        SCOPED_TRACE(damage.what);
        engine::testing::Harness h;
        const std::filesystem::path file = StoreFile(h);
        // The good store holds 2.5 for sensibility, so the 3.0 expected below can only be the
        // default.
        MakeGoodStore(file);
        damage.damage(file);
        const std::string damaged = Contents(file);

        EXPECT_EQ(engine::Preferences::GetFloat("sensibility", 3.0f), 3.0f) << "a fresh store";
        const std::vector<std::string> reports = Reports(h);
        // This one asserts because reports[0] is read below and would be out of range on an empty
        // list.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(h.log().Count(LogType::Error), 1u);
        EXPECT_NE(reports[0].find(file.string() + " could not be read"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("kept aside as preferences-unreadable-1.db"), std::string::npos)
            << reports[0];
        // Where the damage put a folder in the file's place, both sides are the words "a folder",
        // so that case checks that a folder was moved but not what it holds.
        EXPECT_EQ(Contents(h.dataFolder() / "preferences-unreadable-1.db"), damaged) << "kept as it was";

        engine::Preferences::SetFloat("sensibility", 4.0f);
        EXPECT_TRUE(engine::Preferences::Save());
        // A second store reads the file itself, where a read through Preferences could be answered
        // from memory.
        EXPECT_EQ(engine::PreferenceStore(file).GetFloat("sensibility"), 4.0f);
        PlayFrames(h);
        EXPECT_EQ(Reports(h).size(), 1u);
    }
}

TEST(PreferencesFacade, ADamagedStoreThatCannotBeKeptAsideLeavesDefaultsInMemoryAndTheFileAsItWas)
{
    engine::testing::Harness h;
    const std::filesystem::path file = StoreFile(h);
    MakeGoodStore(file);
    engine::storage_test::STORE_DAMAGES[0].damage(file);
    const std::string damaged = Contents(file);
    // The fault comes after the damage, because it would also refuse the writes that make and
    // damage the store.
    const engine::ScopedStorageFault readOnly(h.dataFolder(), StorageFault::ReadOnly);

    EXPECT_FALSE(engine::Preferences::HasKey("key-3"));
    ASSERT_EQ(Reports(h).size(), 1u);
    EXPECT_NE(Reports(h)[0].find("the game goes on with default settings"), std::string::npos)
        << Reports(h)[0];
    EXPECT_NE(Reports(h)[0].find(file.string()), std::string::npos) << Reports(h)[0];
    engine::Preferences::SetInt("language", 4);
    EXPECT_EQ(engine::Preferences::GetInt("language"), 4);
    EXPECT_FALSE(engine::Preferences::Save());
    EXPECT_EQ(Contents(file), damaged);
}

TEST(PreferencesFacade, OnAReadOnlyFolderTheGameRunsOnWhatWasReadWithOneWarningAndNoWrites)
{
    engine::testing::Harness h;
    const std::filesystem::path file = StoreFile(h);
    MakeGoodStore(file);
    const std::string before = Contents(file);
    const engine::ScopedStorageFault readOnly(h.dataFolder(), StorageFault::ReadOnly);

    EXPECT_EQ(engine::Preferences::GetFloat("sensibility", 3.0f), 2.5f) << "what the file holds";
    EXPECT_EQ(engine::Preferences::GetString("key-3"), std::string(300, 'd'));
    ASSERT_EQ(Reports(h).size(), 1u);
    EXPECT_EQ(h.log().Count(LogType::Warning), 1u);
    EXPECT_NE(Reports(h)[0].find(file.string() + " cannot be written"), std::string::npos) << Reports(h)[0];

    engine::Preferences::SetFloat("sensibility", 5.0f);
    EXPECT_FALSE(engine::Preferences::Save());
    EXPECT_FALSE(engine::Preferences::SaveFailure().empty());
    EXPECT_EQ(engine::Preferences::GetFloat("sensibility"), 5.0f) << "kept for the run";
    PlayFrames(h);
    EXPECT_EQ(Reports(h).size(), 1u) << "nothing tried again, nothing said again";
    // Shutdown saves as well; calling it by hand leaves the log readable afterwards, before the
    // harness goes.
    h.runtime().Get<engine::PreferencesSystem>().OnShutdown();
    EXPECT_EQ(Reports(h).size(), 1u);
    EXPECT_EQ(Contents(file), before);
}

TEST(PreferencesFacade, OnAFullDiskFailingSavesWarnOnceKeepTheChangesAndSaveThemOnceThereIsRoom)
{
    engine::testing::Harness h;
    const std::filesystem::path file = StoreFile(h);
    engine::Preferences::SetInt("language", 10);
    // This puts 10 on disk and opens the store for writing while there is room, so the failures
    // below are failures to save and not to open.
    ASSERT_TRUE(engine::Preferences::Save());
    // Held by pointer so that the fault can end in the middle of the test.
    auto full = std::make_unique<engine::ScopedStorageFault>(h.dataFolder(), StorageFault::Full);

    engine::Preferences::SetInt("language", 4);
    EXPECT_FALSE(engine::Preferences::Save());
    EXPECT_FALSE(engine::Preferences::Save());
    ASSERT_EQ(Reports(h).size(), 1u);
    EXPECT_NE(Reports(h)[0].find("the changes could not be saved"), std::string::npos) << Reports(h)[0];
    PlayFrames(h);
    EXPECT_EQ(Reports(h).size(), 1u);
    // The file still has the 10 saved earlier, though memory has held 4 through two failed saves
    // and the four in PlayFrames.
    EXPECT_EQ(engine::PreferenceStore::OpenReadOnly(file)->GetInt("language"), 10);

    full.reset();
    EXPECT_TRUE(engine::Preferences::Save());
    EXPECT_TRUE(engine::Preferences::SaveFailure().empty());
    EXPECT_EQ(engine::PreferenceStore::OpenReadOnly(file)->GetInt("language"), 4);
    // Frame 99 was set after the loop's last attempt to save, at frame 75, so it reached the disk
    // through the save just made.
    EXPECT_EQ(engine::PreferenceStore::OpenReadOnly(file)->GetInt("frame"), 99);
}

TEST(PreferencesFacade, AStartOnAFullDiskReadsTheStoreAndWarnsOnce)
{
    engine::testing::Harness h;
    const std::filesystem::path file = StoreFile(h);
    MakeGoodStore(file);
    const engine::ScopedStorageFault full(h.dataFolder(), StorageFault::Full);

    EXPECT_EQ(engine::Preferences::GetFloat("sensibility", 3.0f), 2.5f);
    PlayFrames(h);
    // The start and the four saves in PlayFrames meet the same full folder, yet share one warning.
    ASSERT_EQ(Reports(h).size(), 1u);
    EXPECT_EQ(h.log().Count(LogType::Warning), 1u);
}

} // namespace
