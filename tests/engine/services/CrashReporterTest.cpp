/*
 * Checks that CrashReporter keeps log lines and exception reports in two separate lists in memory,
 * while its file holds both in the order of the calls, one JSON object per line. The file outlives
 * a reporter and is appended to by the next one, but the lists start empty. A file that can't be
 * written costs only the file copy.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ServiceTestSupport.h"
#include "engine/core/LogCapture.h"
#include "engine/services/CrashReporter.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

// A type of the test's own, nested in namespaces, to show that reports carry the readable, fully
// qualified type name.
struct SaveFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

TEST(CrashReporter, KeepsLinesAndReportsInMemoryAndAppendsThemToItsFile)
{
    testing::TempFolder data;
    CrashReporter reporter(data.path());
    reporter.Log("Save Game");
    reporter.RecordException(SaveFailed("disk full"));
    // Memory keeps this text as it is, while the file gets the quotes and the line break escaped,
    // so one record stays on one line.
    reporter.Log("line with \"quotes\"\nand a break");

    EXPECT_EQ(reporter.logLines(),
              (std::vector<std::string>{"Save Game", "line with \"quotes\"\nand a break"}));
    ASSERT_EQ(reporter.exceptionReports().size(), 1u);
    EXPECT_EQ(reporter.exceptionReports()[0].type, "engine::(anonymous namespace)::SaveFailed");
    EXPECT_EQ(reporter.exceptionReports()[0].message, "disk full");

    EXPECT_EQ(reporter.filePath(), data / "crash-reports.jsonl");
    EXPECT_EQ(
        Files::ReadAllText(reporter.filePath()).value_or(""),
        "{\"log\":\"Save Game\"}\n"
        "{\"exception\":{\"type\":\"engine::(anonymous namespace)::SaveFailed\",\"message\":\"disk full\"}}\n"
        "{\"log\":\"line with \\\"quotes\\\"\\nand a break\"}\n");
}

TEST(CrashReporter, AnotherRunAppendsToTheSameFile)
{
    testing::TempFolder data;
    // The temporary is destroyed at the end of this statement, so the first run is over before the
    // second reporter opens.
    CrashReporter(data.path()).Log("first run");
    CrashReporter second(data.path());
    second.RecordException(std::out_of_range("index 7"));
    EXPECT_TRUE(second.logLines().empty());
    EXPECT_EQ(Files::ReadAllText(second.filePath()).value_or(""),
              "{\"log\":\"first run\"}\n"
              "{\"exception\":{\"type\":\"std::out_of_range\",\"message\":\"index 7\"}}\n");
}

TEST(CrashReporter, UnwritableFileKeepsTheReportsAndLogsTheFailure)
{
    testing::TempFolder data;
    // A plain file stands where the reporter expects its folder, so writing below it fails without
    // any change to permissions.
    Files::WriteAllText(data / "not-a-folder", "x");
    LogCapture log;
    // Keeps the expected error off the console; LogCapture still receives it. The setting is
    // global, so it is switched back on before the checks.
    Debug::SetConsoleEnabled(false);
    CrashReporter reporter(data / "not-a-folder");
    reporter.Log("kept");
    Debug::SetConsoleEnabled(true);
    EXPECT_EQ(reporter.logLines(), std::vector<std::string>{"kept"});
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_NE(log.messages(LogType::Error)[0].find("not-a-folder"), std::string::npos);
}

} // namespace
} // namespace engine
