/*
 * Checks the text each static Log call builds and where it ends up: in the engine log, which the
 * harness captures, or in the crash reporter set through CrashReporting. Engine lines carry a
 * level prefix while the reporter gets the bare text, and extra lines given with an exception have
 * no prefix in either place. The reporter pointer is global state, so the fixture sets it before
 * each test and clears it afterwards. The last test works without the fixture to follow that
 * pointer through the boot and the end of a runtime.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/CrashReporter.h"
#include "engine/services/ServicesSystem.h"
#include "engine/testing/Harness.h"
#include "game/core/CoreTypes.h"
#include "game/core/CrashReporting.h"
#include "game/core/Log.h"

namespace {

using engine::LogType;
using Vexmoor::Log;

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override { Vexmoor::CrashReporting::Set(&reporter); }
    // Runs before the fixture's members are destroyed, so the global pointer never outlives the
    // reporter it points to.
    void TearDown() override { Vexmoor::CrashReporting::Set(nullptr); }

    std::vector<std::string> Lines(LogType type) { return h.log().messages(type); }

    engine::testing::Harness h;
    // Has to stay below the harness: members are built in declaration order, and this one asks the
    // harness for its data folder.
    engine::CrashReporter reporter{h.dataFolder()};
};

TEST_F(LogTest, PartsJoinWithoutNullOrEmptyOnesBehindTheLevelPrefix)
{
    Log::Info("a", nullptr, "", std::string("b"));
    // No part is left to join, yet a line with the bare prefix is still written.
    Log::Info(nullptr, "");
    Log::Warning("x", "y");
    EXPECT_EQ(Lines(LogType::Log),
              (std::vector<std::string>{"VX: Info => ab", "VX: Info => ", "VX: Warning => xy"}));
    EXPECT_TRUE(Lines(LogType::Warning).empty()) << "warnings go to the plain log";
    EXPECT_TRUE(reporter.logLines().empty());
}

TEST_F(LogTest, ANullTextCountsAsEmptyInTheSingleMessageForms)
{
    // A typed null pointer and a bare nullptr can select different overloads, so both spellings
    // are used below.
    const char* missing = nullptr;
    Log::Info(missing);
    Log::Warning(nullptr);
    Log::Error(missing);
    EXPECT_EQ(Lines(LogType::Log), (std::vector<std::string>{"VX: Info => ", "VX: Warning => "}));
    EXPECT_EQ(Lines(LogType::Error), (std::vector<std::string>{"VX: Error => "}));
    // One entry from three calls: only the error is forwarded, and its null text arrives as an
    // empty line.
    EXPECT_EQ(reporter.logLines(), (std::vector<std::string>{""}));
    EXPECT_EQ(Log::GetInfo(missing), "VX: Info => ");
    EXPECT_EQ(Log::GetWarning(nullptr), "VX: Warning => ");
    EXPECT_EQ(Log::GetError(missing), "VX: Error => ");
}

TEST_F(LogTest, GetMessageJoinsOnlyNonEmptyParts)
{
    EXPECT_EQ(Log::GetMessage({}), "");
    // A default string_view has a null data pointer, which must count as empty just like "".
    EXPECT_EQ(Log::GetMessage({std::string_view(), "", ""}), "");
    // No separator is added; the spaces in the result come from the parts themselves.
    EXPECT_EQ(Log::GetMessage({"Slot ", "", "auto", std::string_view(), " loaded"}), "Slot auto loaded");
    EXPECT_EQ(Log::GetError("x"), "VX: Error => x");
    EXPECT_EQ(Log::GetWarning(std::string_view()), "VX: Warning => ");
}

TEST_F(LogTest, ErrorGoesPrefixedToTheErrorLogAndBareToTheCrashReporter)
{
    Log::Error("x");
    Log::Error("save ", "failed");
    EXPECT_EQ(Lines(LogType::Error),
              (std::vector<std::string>{"VX: Error => x", "VX: Error => save failed"}));
    EXPECT_EQ(reporter.logLines(), (std::vector<std::string>{"x", "save failed"}));
    EXPECT_TRUE(Lines(LogType::Log).empty());
}

TEST_F(LogTest, ExceptionWritesTheExceptionFirstThenEachExtraLineThenTheReport)
{
    std::runtime_error error("cloud save broke");
    Log::Exception(error, "slot a", "try 2");

    std::vector<engine::LogCapture::Entry> entries = h.log().entries();
    // Stops the test here if the count is wrong, because the entries are indexed below.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].type, LogType::Exception);
    // Looks for the text inside the message, which leaves the engine free to add wording around
    // it.
    EXPECT_NE(entries[0].message.find("cloud save broke"), std::string::npos);
    EXPECT_EQ(entries[1].message, "slot a");
    EXPECT_EQ(entries[2].message, "try 2");
    // The extra lines are plain log entries, not exceptions, so counting exceptions still gives
    // one per call.
    EXPECT_EQ(entries[1].type, LogType::Log);
    EXPECT_EQ(reporter.logLines(), (std::vector<std::string>{"slot a", "try 2"}));
    ASSERT_EQ(reporter.exceptionReports().size(), 1u);
    EXPECT_EQ(reporter.exceptionReports()[0].message, "cloud save broke");
}

TEST_F(LogTest, ExceptionWithoutExtrasOnlyLogsAndReportsTheException)
{
    Log::Exception(std::runtime_error("e"));
    EXPECT_EQ(h.log().Count(LogType::Exception), 1u);
    EXPECT_TRUE(Lines(LogType::Log).empty());
    EXPECT_TRUE(reporter.logLines().empty());
    EXPECT_EQ(reporter.exceptionReports().size(), 1u);
}

TEST_F(LogTest, SilentExceptionKeepsTheExtrasOutOfThePlainLog)
{
    Log::SilentException(std::runtime_error("e"), "context");
    EXPECT_EQ(h.log().Count(LogType::Exception), 1u);
    // The one difference from Exception: the extra line reaches the reporter but not the engine
    // log.
    EXPECT_TRUE(Lines(LogType::Log).empty());
    EXPECT_EQ(reporter.logLines(), (std::vector<std::string>{"context"}));
    EXPECT_EQ(reporter.exceptionReports().size(), 1u);
}

TEST_F(LogTest, WithoutACrashReporterOnlyTheEngineLogsAreWritten)
{
    // Undoes the fixture's setup. The reporter object itself lives on, so its empty lists below
    // prove that nothing was sent to it.
    Vexmoor::CrashReporting::Set(nullptr);
    Log::Error("x");
    Log::Exception(std::runtime_error("e"), "extra");
    EXPECT_EQ(h.log().Count(LogType::Error), 1u);
    EXPECT_EQ(h.log().Count(LogType::Exception), 1u);
    EXPECT_TRUE(reporter.logLines().empty());
    EXPECT_TRUE(reporter.exceptionReports().empty());
}

// The harness sits in an inner scope so that the runtime ends in the middle of the test.
TEST(CoreBoot, ReportsToTheRuntimesCrashReporterUntilTheRuntimeGoes)
{
    Vexmoor::CrashReporting::Set(nullptr);
    {
        engine::testing::Harness h;
        Vexmoor::BootCore(h.runtime());
        // A second boot must not forward twice: the error below has to appear once in the
        // reporter.
        Vexmoor::BootCore(h.runtime());
        engine::CrashReporter& reporter = h.runtime().Get<engine::ServicesSystem>().crashReporter();
        EXPECT_EQ(Vexmoor::CrashReporting::Get(), &reporter);
        Log::Error("boom");
        EXPECT_EQ(reporter.logLines(), (std::vector<std::string>{"boom"}));
    }
    // The reporter died with its runtime, so the pointer must be null by now, or the next error
    // would write to a dead object.
    EXPECT_EQ(Vexmoor::CrashReporting::Get(), nullptr);
    // A fresh harness is needed to capture the engine log, as the first one is gone.
    engine::testing::Harness after;
    Log::Error("after the runtime");
    EXPECT_EQ(after.log().Count(LogType::Error), 1u);
}

} // namespace
