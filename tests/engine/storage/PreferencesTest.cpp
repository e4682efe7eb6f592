/*
 * Checks PreferenceStore directly: typed values and defaults, what a save, a close, a kill or a
 * reopening leaves on disk, and how damage, read-only folders and full disks are told apart.
 * Changes stay in memory until Save, Close or destruction writes them, so tests open the file with
 * a second store to see the saved state. PreferencesTest works in a temporary folder.
 * PreferenceFaults runs each case on the file layer's hook and on a mounted file system, and fills
 * the folder before the fault begins, since nothing could be written there afterwards.
 */
#include "engine/storage/Preferences.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOError.h"

#include "FaultyFolder.h"
#include "StoreDamage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using storage_test::Contents;
using storage_test::FaultMaker;
using storage_test::FaultyFolder;
using storage_test::MakeGoodStore;
using storage_test::STORE_DAMAGES;
using storage_test::StoreDamage;
using storage_test::TempFolder;

class PreferencesTest : public ::testing::Test
{
protected:
    // Must stay declared before m_file, whose initialiser uses it; members are initialised in the
    // order of their declaration.
    TempFolder m_dir;
    // Nothing creates the "prefs" folder beforehand, so opening a store here also checks that it
    // makes its own folder.
    std::filesystem::path m_file = m_dir / "prefs" / "preferences.db";
};

TEST_F(PreferencesTest, ValuesAndDefaultsByType)
{
    PreferenceStore store(m_file);
    EXPECT_EQ(store.GetInt("max-frame-rate", 30), 30);
    EXPECT_EQ(store.GetFloat("sensibility", 3.0f), 3.0f);
    EXPECT_EQ(store.GetString("vx-auto-save-slot-01"), "");
    EXPECT_FALSE(store.HasKey("max-frame-rate"));

    store.SetInt("max-frame-rate", 60);
    store.SetFloat("sensibility", 0.1f);
    store.SetString("vx-auto-save-slot-01", "c2F2ZQ==");
    store.SetString("empty", "");
    EXPECT_EQ(store.GetInt("max-frame-rate", 30), 60);
    // The comparison is exact: 0.1f has no exact binary form, but the same float must come back
    // bit for bit, not a rounded neighbour.
    EXPECT_EQ(store.GetFloat("sensibility", 3.0f), 0.1f);
    EXPECT_EQ(store.GetString("vx-auto-save-slot-01"), "c2F2ZQ==");
    // GetString answers "" for an absent key too, so HasKey is what tells a stored empty string
    // from no string.
    EXPECT_TRUE(store.HasKey("empty"));

    // Overwriting with another type changes the key's type.
    store.SetString("max-frame-rate", "sixty");
    // The old 60 must be gone with the old type; an int read now finds a string and answers its
    // default.
    EXPECT_EQ(store.GetInt("max-frame-rate", 30), 30);
    EXPECT_EQ(store.GetString("max-frame-rate"), "sixty");
}

TEST_F(PreferencesTest, AKeyOfAnotherTypeAnswersTheDefault)
{
    PreferenceStore store(m_file);
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    // The text looks like a number on purpose: GetInt must answer -1 for it, not 12.
    store.SetString("string", "12");
    store.Save();

    PreferenceStore reopened(m_file);
    // The same checks run on the store that set the values and on one that read them from the
    // file, so the types must survive the round trip through the database.
    for (PreferenceStore* s : {&store, &reopened}) {
        EXPECT_EQ(s->GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(s->GetString("int", "none"), "none");
        EXPECT_EQ(s->GetInt("float", -1), -1);
        EXPECT_EQ(s->GetString("float", "none"), "none");
        EXPECT_EQ(s->GetInt("string", -1), -1);
        EXPECT_EQ(s->GetFloat("string", -1.0f), -1.0f);
        EXPECT_TRUE(s->HasKey("string"));
    }
}

TEST_F(PreferencesTest, SavedValuesSurviveReopeningAndUnsavedOnesStayInMemory)
{
    {
        PreferenceStore store(m_file);
        store.SetInt("language", 10);
        store.SetFloat("audio-volume", 0.3f);
        // The length is given because the text holds a zero byte, which would otherwise end it
        // after "a". The five bytes are a, zero, b and the two bytes of one UTF-8 character.
        store.SetString("text", std::string("a\0b\xc3\xa9", 5));
        store.SetInt("gone", 1);
        store.Save();
        // From here on the changes are in memory only: on disk "gone" still exists and language is
        // still 10.
        store.DeleteKey("gone");
        store.SetInt("language", 4);

        // A second connection sees the saved state only.
        PreferenceStore other(m_file);
        EXPECT_EQ(other.GetInt("language"), 10);
        EXPECT_TRUE(other.HasKey("gone"));
    }
    // Destruction saved the rest.
    PreferenceStore store(m_file);
    EXPECT_EQ(store.GetInt("language"), 4);
    EXPECT_EQ(store.GetFloat("audio-volume"), 0.3f);
    EXPECT_EQ(store.GetString("text"), std::string("a\0b\xc3\xa9", 5));
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST_F(PreferencesTest, DeleteAllRemovesEveryKeyButKeepsLaterOnes)
{
    {
        PreferenceStore store(m_file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.Save();
        // The order of changes matters: the clearing has to reach the file before "c" does, or the
        // later key would be wiped along with "a" and "b".
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("c", 3);
        // Closing writes what is pending, so no Save is needed before the store is opened again.
        store.Close();
    }
    PreferenceStore store(m_file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(PreferencesTest, ChangesAfterCloseAreNotSilentlyDropped)
{
    PreferenceStore store(m_file);
    store.Close();
    store.SetInt("late", 1);
    EXPECT_EQ(store.GetInt("late"), 1);
    // The change is still readable in memory, but there is no file left to write it to, so Save
    // throws and does not pretend to have kept it.
    EXPECT_THROW(store.Save(), IOError);
    // NaN is refused when it is set, before it can reach the database; SQLite turns a NaN into
    // NULL.
    EXPECT_THROW(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

TEST_F(PreferencesTest, AKilledProcessKeepsWhatItSaved)
{
    // The child opens its own store after the fork, because an SQLite connection must not be
    // carried across one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No exception may leave this block, or the child would go on running the test framework
        // as a second copy. It exits with 1, which the parent sees as an exit and not as a kill.
        try {
            PreferenceStore store(m_file);
            store.SetInt("game-difficulty", 2);
            store.SetString("vx-auto-save-slot-01", std::string(100000, 'x'));
            store.Save();
            // These two changes follow the save. SIGKILL runs no destructors, so the store gets no
            // chance to write them, and the parent must find difficulty 2 and no "unsaved".
            store.SetInt("game-difficulty", 1);
            store.SetInt("unsaved", 5);
            ::raise(SIGKILL);
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // If the child ended in some other way, the checks below would say nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    PreferenceStore store(m_file);
    EXPECT_EQ(store.GetInt("game-difficulty"), 2);
    EXPECT_EQ(store.GetString("vx-auto-save-slot-01"), std::string(100000, 'x'));
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(PreferencesTest, AFileThatIsNoDatabaseIsAnErrorAndStaysUntouched)
{
    const std::string garbage(4096, 'g');
    // The write also makes the "prefs" folder, which does not exist yet.
    Files::WriteAllText(m_file, garbage);
    try {
        PreferenceStore store(m_file);
        FAIL() << "opened a file that is no database";
    } catch (const IOError& e) {
        EXPECT_NE(std::string(e.what()).find(m_file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Files::ReadAllText(m_file), garbage);
}

TEST_F(PreferencesTest, EachDamageIsReportedAsDamageAndTheFileStaysUntouched)
{
    for (const StoreDamage& damage : STORE_DAMAGES) {
        SCOPED_TRACE(damage.what);
        // A fresh folder for each damage, so that nothing left by one case is met by the next.
        const TempFolder dir;
        const std::filesystem::path file = dir / "preferences.db";
        MakeGoodStore(file);
        damage.damage(file);
        const std::string damaged = Contents(file);
        // Opening for writing comes first, then read-only, on the same damaged file; the
        // comparison after the loop covers both.
        for (const bool readOnly : {false, true}) {
            try {
                if (readOnly)
                    PreferenceStore::OpenReadOnly(file);
                else
                    PreferenceStore store(file);
                // ADD_FAILURE and not FAIL, which would return and leave the remaining damages
                // untried.
                ADD_FAILURE() << "opened a damaged store, read-only: " << readOnly;
            } catch (const DamagedPreferencesError& error) {
                EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
                EXPECT_EQ(error.path(), file);
            }
        }
        EXPECT_EQ(Contents(file), damaged);
    }
}

class PreferenceFaults : public ::testing::TestWithParam<FaultMaker>
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running. The hook needs no mount, so its
        // cases are not asked.
        if (GetParam() == FaultMaker::Mount)
            if (const std::optional<std::string> refusal = FaultyFolder::MountRefusal())
                GTEST_SKIP() << "a real file system cannot be mounted here (" << *refusal
                             << "); the hook's cases still run";
    }
};

TEST_P(PreferenceFaults, OnAReadOnlyFolderTheStoreIsReadAndNeverWritten)
{
    // The callback fills the folder while it can still be written; the fault begins after it.
    const FaultyFolder dir(GetParam(), StorageFault::ReadOnly, [](const std::filesystem::path& folder) {
        MakeGoodStore(folder / "preferences.db");
    });
    const std::filesystem::path file = dir / "preferences.db";
    const std::string before = Contents(file);
    try {
        PreferenceStore store(file);
        FAIL() << "opened for writing";
    } catch (const DamagedPreferencesError& error) {
        FAIL() << "a read-only store is not a damaged one: " << error.what();
    } catch (const IOError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }

    const std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenReadOnly(file);
    EXPECT_FALSE(store->writable());
    EXPECT_EQ(store->GetString("key-3"), std::string(300, 'd'));
    EXPECT_EQ(store->GetFloat("sensibility"), 2.5f);
    // With nothing changed there is nothing to write, so this save succeeds even here; the one
    // after SetInt has a change to write and throws.
    store->Save();
    store->SetInt("language", 4);
    EXPECT_EQ(store->GetInt("language"), 4) << "a change is kept in memory";
    EXPECT_THROW(store->Save(), IOError);
    EXPECT_EQ(Contents(file), before);
    EXPECT_EQ(dir.Entries(), 1u) << "no journal was made";

    // Read-only, an absent file counts as an empty store; opened for writing, the same path is an
    // error because the file cannot be made.
    const std::unique_ptr<PreferenceStore> missing = PreferenceStore::OpenReadOnly(dir / "none.db");
    EXPECT_FALSE(missing->HasKey("key-3"));
    EXPECT_THROW(PreferenceStore store(dir / "none.db"), IOError);
}

TEST_P(PreferenceFaults, OnAFullDiskAStoreOpenedBeforeFailsItsSavesAndKeepsTheChangesUntilThereIsRoom)
{
    // Declared outside the callback that fills it, so that a store opened while there was room is
    // still open once the disk is full.
    std::unique_ptr<PreferenceStore> store;
    FaultyFolder dir(GetParam(), StorageFault::Full, [&](const std::filesystem::path& folder) {
        MakeGoodStore(folder / "preferences.db");
        store = std::make_unique<PreferenceStore>(folder / "preferences.db");
    });
    const std::filesystem::path file = dir / "preferences.db";
    // Forty thousand bytes do not fit into the pages the file already has, so this save has to ask
    // for more room.
    store->SetString("big", std::string(40000, 'x'));
    store->SetInt("language", 4);
    try {
        store->Save();
        FAIL() << "saved onto a full disk";
    } catch (const DamagedPreferencesError& error) {
        // A full disk must not be taken for damage, since a caller sets a damaged store aside.
        // This catch comes first so that such an error cannot slip into the IOError branch below.
        FAIL() << "a full disk does not damage the store: " << error.what();
    } catch (const IOError& error) {
        EXPECT_NE(std::string(error.what()).find("full"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(store->writable());
    EXPECT_EQ(store->GetInt("language"), 4);
    // The good store has no "language", so -1 means that no part of the failed save reached the
    // file.
    EXPECT_EQ(PreferenceStore::OpenReadOnly(file)->GetInt("language", -1), -1) << "nothing half-written";

    dir.MakeRoom();
    // Nothing is set again: the changes kept from the failed save are what gets written now.
    store->Save();
    store.reset();
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("language"), 4);
    EXPECT_EQ(reopened.GetString("big"), std::string(40000, 'x'));
    EXPECT_EQ(reopened.GetString("key-3"), std::string(300, 'd'));
}

TEST_P(PreferenceFaults, OnAFullDiskAStoreCannotBeOpenedForWritingButIsRead)
{
    const FaultyFolder dir(GetParam(), StorageFault::Full, [](const std::filesystem::path& folder) {
        MakeGoodStore(folder / "preferences.db");
    });
    const std::filesystem::path file = dir / "preferences.db";
    const std::string before = Contents(file);
    // The existing store and one still to be made must both be refused.
    for (const std::filesystem::path& path : {file, dir / "none.db"}) {
        SCOPED_TRACE(path);
        try {
            PreferenceStore store(path);
            FAIL() << "opened for writing: the journal's index has no room";
        } catch (const DamagedPreferencesError& error) {
            FAIL() << "a full disk does not damage the store: " << error.what();
        } catch (const IOError&) {
        }
    }
    EXPECT_EQ(PreferenceStore::OpenReadOnly(file)->GetString("key-3"), std::string(300, 'd'));
    EXPECT_FALSE(PreferenceStore::OpenReadOnly(dir / "none.db")->HasKey("key-3")) << "made empty, read empty";
    EXPECT_EQ(Contents(file), before);
}

// Each test runs twice, and the parameter's name ends the test's name, so a report tells which
// kind of fault failed.
INSTANTIATE_TEST_SUITE_P(Faults, PreferenceFaults, ::testing::Values(FaultMaker::Hook, FaultMaker::Mount),
                         [](const auto& info) { return std::string(storage_test::Name(info.param)); });

TEST_F(PreferencesTest, APathWithANulByteOrThatClimbsOutIsRefusedAndNothingIsCreated)
{
    const std::filesystem::path folder = m_dir / "prefs";
    // The first name is 15 bytes long, with a zero byte after "preferences". The second leaves
    // "a", then "prefs", and would end up directly in the temporary folder, where the check below
    // would see it.
    for (const std::filesystem::path& bad :
         {folder / std::string("preferences\0.db", 15), folder / "a/../../preferences.db"}) {
        EXPECT_THROW(PreferenceStore store(bad), InvalidPathError) << bad;
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));
}

} // namespace
} // namespace engine
