#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/storage/PreferencesSystem.h"
#include "engine/testing/Harness.h"

namespace {

TEST(PreferencesFacade, ValuesSurviveARestartOfTheRuntime)
{
    std::filesystem::path keep = std::filesystem::temp_directory_path() / "vexmoor-prefs-restart";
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
    h.runtime().SetDataFolder(folder);

    EXPECT_EQ(engine::Preferences::GetInt("audio-volume", 10), 10);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(folder / "save.qsave"));
}

} // namespace
