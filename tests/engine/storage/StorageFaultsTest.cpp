/*
 * Runs a table of file operations in a folder that is read-only or full and checks the error text,
 * the files already there and the number of entries left. Each operation gets a new FaultyFolder,
 * filled by Prepare before the fault begins, so the rows do not affect one another. The table runs
 * for both fault makers and both faults, which makes four runs. A last test checks how far a
 * ScopedStorageFault reaches, in folders and in time.
 */
#include "engine/storage/StorageFaults.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOError.h"

#include "FaultyFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace engine {
namespace {

using storage_test::FaultMaker;
using storage_test::FaultyFolder;

// What a folder held before it failed.
void Prepare(const std::filesystem::path& dir)
{
    // The two files have different contents and are checked after a failure: one is the target of
    // several operations, the other a bystander.
    Files::WriteAllText(dir / "save.qsave", "old");
    Files::WriteAllText(dir / "other.qsave", "other");
}

struct Operation
{
    const char* what;
    // Failure is reported by throwing IOError; returning counts as success.
    std::function<void(const FaultyFolder&)> run;
    // The system's words for the failure on a read-only and on a full file system; empty: it works.
    const char* readOnly;
    const char* full;
};

// On Linux these are the system's texts for EROFS and ENOSPC; the error's message must contain
// them.
const char* const READ_ONLY = "Read-only file system";
const char* const NO_SPACE = "No space left on device";

// On a full disk the rows with an empty last text need no new data space: an empty file, a rename,
// a removal and a read. Writing even one byte to a new file needs some, so those rows expect the
// error.
const Operation OPERATIONS[] = {
    {"replace a file", [](const FaultyFolder& dir) { Files::WriteAllText(dir / "save.qsave", "new"); },
     READ_ONLY, NO_SPACE},
    {"write a new file", [](const FaultyFolder& dir) { Files::WriteAllText(dir / "new.qsave", "new"); },
     READ_ONLY, NO_SPACE},
    {"write an empty file", [](const FaultyFolder& dir) { Files::WriteAllText(dir / "empty.qsave", ""); },
     READ_ONLY, ""},
    {"write into a new folder",
     [](const FaultyFolder& dir) { Files::WriteAllText(dir / "sub" / "new.qsave", "new"); }, READ_ONLY,
     NO_SPACE},
    {"rename a file",
     [](const FaultyFolder& dir) { Files::Move(dir / "save.qsave", dir / "save.qsave.bak"); }, READ_ONLY, ""},
    {"remove a file", [](const FaultyFolder& dir) { Files::Delete(dir / "other.qsave"); }, READ_ONLY, ""},
    {"append a line", [](const FaultyFolder& dir) { Files::AppendLine(dir / "log.txt", "line"); }, READ_ONLY,
     NO_SPACE},
    {"read", [](const FaultyFolder& dir) { EXPECT_EQ(Files::ReadAllText(dir / "save.qsave"), "old"); }, "",
     ""},
};

class StorageFaultsTest : public ::testing::TestWithParam<std::tuple<FaultMaker, StorageFault>>
{
protected:
    void SetUp() override
    {
        if (std::get<0>(GetParam()) == FaultMaker::Mount)
            if (const std::optional<std::string> refusal = FaultyFolder::MountRefusal())
                GTEST_SKIP() << "a real file system cannot be mounted here (" << *refusal
                             << "); the hook's cases still run";
    }
};

// The same table runs on the file layer's own fault and on a real tmpfs, so that the hook the other
// tests rely on fails as a real read-only or full file system does.
TEST_P(StorageFaultsTest, EachFileOperationFailsAsTheFileSystemWouldAndTouchesNothingElse)
{
    const auto [maker, fault] = GetParam();
    for (const Operation& operation : OPERATIONS) {
        SCOPED_TRACE(operation.what);
        const FaultyFolder dir(maker, fault, Prepare);
        const std::size_t entries = dir.Entries();
        const std::string expected = fault == StorageFault::ReadOnly ? operation.readOnly : operation.full;
        try {
            operation.run(dir);
            // Reached when nothing was thrown, which is right only for a row that expects no text.
            EXPECT_EQ(expected, "") << "it worked";
        } catch (const IOError& error) {
            // Needed beside the search below, because an empty text is found in any message and an
            // unexpected error would pass.
            EXPECT_FALSE(expected.empty()) << error.what();
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(dir.path().string()), std::string::npos) << error.what();
            EXPECT_EQ(Files::ReadAllText(dir / "save.qsave"), "old") << "what was there stays";
            EXPECT_EQ(Files::ReadAllText(dir / "other.qsave"), "other");
            // Prepare leaves two entries, so three are allowed: writing into "sub" may leave that
            // new folder behind when its file fails. A forgotten temporary next to it would make
            // four.
            EXPECT_LE(dir.Entries(), entries + 1) << "no temporary is left (at most the folder or file made)";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StorageFaultsTest,
                         ::testing::Combine(::testing::Values(FaultMaker::Hook, FaultMaker::Mount),
                                            ::testing::Values(StorageFault::ReadOnly, StorageFault::Full)),
                         [](const auto& info) {
                             // The two names are joined, so the four runs have distinct test
                             // names.
                             return std::string(storage_test::Name(std::get<0>(info.param))) +
                                    storage_test::Name(std::get<1>(info.param));
                         });

TEST(StorageFaults, AFaultCoversItsFolderOnlyAndEndsWithItsScope)
{
    const storage_test::TempFolder dir;
    Files::WriteAllText(dir / "faulty" / "a", "a");
    {
        const ScopedStorageFault fault(dir / "faulty", StorageFault::ReadOnly);
        EXPECT_THROW(Files::WriteAllText(dir / "faulty" / "a", "b"), IOError);
        EXPECT_THROW(Files::WriteAllText(dir / "faulty" / "deeper" / "a", "b"), IOError);
        // This folder's path starts with the same letters as the faulty one, so the fault must
        // compare whole path parts and not just the beginning of the text.
        Files::WriteAllText(dir / "faulty-not" / "a", "b");
        Files::WriteAllText(dir / "b", "b");
    }
    // The same write that threw inside the scope works now that the fault object is gone.
    Files::WriteAllText(dir / "faulty" / "a", "c");
    EXPECT_EQ(Files::ReadAllText(dir / "faulty" / "a"), "c");
}

} // namespace
} // namespace engine
