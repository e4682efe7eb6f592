#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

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
    std::getline(errors, line);
    EXPECT_EQ(line, "broken");
    std::ifstream plain(folder / "plain.log");
    std::getline(plain, line);
    EXPECT_EQ(line, "plain");
}

} // namespace
