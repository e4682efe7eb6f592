/*
 * Checks that log messages reach both the harness's capture and one file per kind, and that a file
 * failure switches the files off without losing captured messages. SetLogFolder starts the files
 * and, given an empty path, stops them. Tests stop them before reading them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/testing/Harness.h"

namespace {

TEST(Log, SinksReceiveEachKindAndFilesAreWrittenPerKind)
{
    engine::testing::Harness h;
    std::filesystem::path folder = h.dataFolder() / "logs";
    engine::Debug::SetLogFolder(folder);
    engine::Debug::Log("plain");
    engine::Debug::LogWarning("careful");
    engine::Debug::LogError("broken");
    // The captured message joins the context, the exception's type name and its what() text.
    engine::Debug::LogException(std::runtime_error("boom"), "Player.OnFrame");
    engine::Debug::SetLogFolder({});

    auto entries = h.log().entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].type, engine::LogType::Log);
    EXPECT_EQ(entries[1].type, engine::LogType::Warning);
    EXPECT_EQ(entries[2].type, engine::LogType::Error);
    EXPECT_EQ(entries[3].type, engine::LogType::Exception);
    EXPECT_EQ(entries[3].message, "Player.OnFrame: std::runtime_error: boom");

    std::ifstream errors(folder / "error.log");
    std::string line;
    // The error is the first line even though a plain message and a warning were logged before it,
    // so those went elsewhere.
    std::getline(errors, line);
    EXPECT_EQ(line, "broken");
    std::ifstream plain(folder / "plain.log");
    std::getline(plain, line);
    EXPECT_EQ(line, "plain");
}

// One way to make log files fail, with what the resulting warning must say.
struct UnwritableLogs
{
    const char* what;
    // Makes the log folder (or what stands in its place) fail; answers the folder to set.
    std::function<std::filesystem::path(const std::filesystem::path& base)> make;
    bool folderFails; // the folder cannot be made, rather than a file in it written
    // The system's own error text, which ends the warning.
    const char* reason;
};

const UnwritableLogs UNWRITABLE_LOGS[] = {
    {"a file in the folder's place",
     [](const std::filesystem::path& base) {
         // The temporary stream closes at the end of this statement, so the file is in place
         // before the path is returned.
         std::ofstream(base / "logs") << "not a folder";
         return base / "logs";
     },
     true, "Not a directory"},
    {"a folder in a log file's place",
     [](const std::filesystem::path& base) {
         std::filesystem::create_directories(base / "logs" / "plain.log");
         return base / "logs";
     },
     false, "Is a directory"},
    {"a full disk",
     [](const std::filesystem::path& base) {
         std::filesystem::create_directories(base / "logs");
         // Opening /dev/full works and writing to it fails, so this row reaches the failure at a
         // later point than the other two.
         std::filesystem::create_symlink("/dev/full", base / "logs" / "plain.log");
         return base / "logs";
     },
     false, "No space left on device"},
};

// Logs 51 messages against a failing folder and expects exactly one warning, with every message
// still captured.
TEST(Log, ALogFileThatCannotBeWrittenTurnsTheFilesOffWithOneWarningAndTheLinesGoOn)
{
    for (const UnwritableLogs& logs : UNWRITABLE_LOGS) {
        SCOPED_TRACE(logs.what);
        if (std::string(logs.reason) == "No space left on device" && !std::filesystem::exists("/dev/full")) {
            ADD_FAILURE() << "this system has no /dev/full to stand for a full disk";
            // Records the failure but goes on to the next row.
            continue;
        }
        // A new harness for each row starts the message counts at zero.
        engine::testing::Harness h;
        const std::filesystem::path folder = logs.make(h.dataFolder());
        engine::Debug::SetLogFolder(folder);
        for (int i = 0; i < 50; ++i)
            engine::Debug::Log("line " + std::to_string(i));
        engine::Debug::LogError("still reported");

        const std::vector<std::string> warnings = h.log().messages(engine::LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        const std::string failed = logs.folderFails ? "cannot make the folder " + folder.string()
                                                    : "cannot write " + (folder / "plain.log").string();
        EXPECT_EQ(warnings[0], "log files are off: " + failed + ": " + logs.reason);
        EXPECT_EQ(h.log().Count(engine::LogType::Log), 50u);
        EXPECT_EQ(h.log().Count(engine::LogType::Error), 1u);
        // The error comes after the failure in plain.log, so a missing error.log shows that one
        // failure stops the files of other kinds too.
        EXPECT_FALSE(std::filesystem::exists(folder / "error.log")) << "the files stay off";

        // A folder set again is tried again.
        engine::Debug::SetLogFolder(h.dataFolder() / "other logs");
        engine::Debug::Log("written");
        engine::Debug::SetLogFolder({});
        std::ifstream plain(h.dataFolder() / "other logs" / "plain.log");
        std::string line;
        // The first line is the new one: messages from the time the files were off are not written
        // later.
        std::getline(plain, line);
        EXPECT_EQ(line, "written");
    }
}

} // namespace
