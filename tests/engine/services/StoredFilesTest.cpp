#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "engine/core/LogCapture.h"
#include "engine/services/GamesService.h"
#include "engine/services/GamesServiceFiles.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/storage/Files.h"

// The fuzz driver of the services' stored files, linked into this test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace engine {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// The seeds of the fuzz driver: one file of each kind the stand-ins read back, as they write it.
std::filesystem::path FixtureFolder()
{
    const char* source = std::getenv("VEX_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/engine/services/fixtures/stored-files";
}

const GamesServiceCatalog CATALOG{
    {{"zombie_hunter", 0, false}, {"city_explorer", 5, false}, {"the_fury", 0, true}},
    {{"leaderboard_city"}},
};

class StoredFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { Debug::SetConsoleEnabled(false); }
    void TearDown() override { Debug::SetConsoleEnabled(true); }

    std::unique_ptr<GamesService> Device(const testing::TempFolder& data, PlayerProfile account)
    {
        auto service = std::make_unique<GamesService>(data.path(), m_cloud.path(), m_queue.poster());
        service->SetCatalog(CATALOG);
        service->SetAccount(std::move(account));
        service->SetSignedIn(true);
        return service;
    }

    void Frame(GamesService& service)
    {
        service.Tick();
        m_queue.Drain();
    }

    SavedGameMetadata Open(GamesService& service, const std::string& name)
    {
        SavedGameMetadata opened;
        service.OpenSavedGame(name, [&](SavedGameRequestStatus, const SavedGameMetadata& m) { opened = m; });
        Frame(service);
        return opened;
    }

    void Commit(GamesService& service, const SavedGameMetadata& metadata, std::string_view data,
                std::chrono::milliseconds playedTime)
    {
        service.CommitSavedGame(metadata, {"Save Game", playedTime},
                                std::vector<std::uint8_t>(data.begin(), data.end()), nullptr);
        Frame(service);
    }

    testing::TempFolder m_cloud;
    testing::TempFolder m_phone;
    testing::TempFolder m_tablet;
    testing::TempFolder m_data;
    testing::MainThreadQueue m_queue;
    LogCapture m_log;
};

TEST_F(StoredFilesTest, TheFixturesAreTheFilesTheServicesWrite)
{
    // Two players on two devices: achievements, scores and a saved game left in conflict.
    std::unique_ptr<GamesService> phone = Device(m_phone, {"ana", "Ana"});
    std::unique_ptr<GamesService> tablet = Device(m_tablet, {"bo", "Bo \xc3\xa9"});
    phone->UnlockAchievement("zombie_hunter", nullptr);
    phone->IncrementAchievement("city_explorer", 2, nullptr);
    phone->ReportScore("leaderboard_city", 1200, nullptr);
    tablet->ReportScore("leaderboard_city", -40, nullptr);
    Frame(*phone);
    Frame(*tablet);
    tablet->SetAccount({"ana", "Ana"});
    Commit(*phone, Open(*phone, "vx-auto-save-slot-01"), R"({"playedTime":10})", 10s);
    const SavedGameMetadata onPhone = Open(*phone, "vx-auto-save-slot-01");
    const SavedGameMetadata onTablet = Open(*tablet, "vx-auto-save-slot-01");
    Commit(*tablet, onTablet, R"({"playedTime":60})", 60s);
    Commit(*phone, onPhone, R"({"playedTime":120})", 120s);

    // The remote configuration's server answer, fetched and kept as the activated values.
    const std::filesystem::path server = FixtureFolder() / "remote-config.server.json";
    RemoteConfigService remote(m_data.path(), server);
    RemoteConfigTaskResult fetched;
    remote.FetchAndActivate([&](const RemoteConfigTaskResult& result) { fetched = result; });
    remote.Tick();
    ASSERT_TRUE(fetched.succeeded) << fetched.error;

    const std::pair<std::filesystem::path, const char*> produced[] = {
        {m_phone / "games-service.json", "games-service.json"},
        {m_cloud / "players.json", "players.json"},
        {m_cloud / "players/ana/achievements.json", "achievements.json"},
        {m_cloud / "leaderboards/leaderboard_city.json", "leaderboard_city.json"},
        {m_cloud / "players/ana/saved-games/vx-auto-save-slot-01.json", "vx-auto-save-slot-01.json"},
        {m_data / "remote-config.json", "remote-config.json"},
    };
    const bool update = std::getenv("VEX_UPDATE_FIXTURES") != nullptr;
    for (const auto& [file, fixture] : produced) {
        const std::string written = Files::ReadAllText(file).value_or("(missing)");
        if (update) Files::WriteAllText(FixtureFolder() / fixture, written);
        EXPECT_EQ(Files::ReadAllText(FixtureFolder() / fixture).value_or("(missing)"), written)
            << fixture << " differs from what the service writes (VEX_UPDATE_FIXTURES=1 rewrites it)";
    }
}

TEST_F(StoredFilesTest, TheFuzzChecksPassOnTheSeedsAndOnHostileFiles)
{
    std::vector<std::string> inputs;
    for (const std::filesystem::path& file : Files::List(FixtureFolder()))
        inputs.push_back(*Files::ReadAllText(file));
    ASSERT_EQ(inputs.size(), 7u);
    const char* hostile[] = {
        "",
        "{}",
        R"({"signedIn": true, "promptDeclined": 1e999})",
        R"({"ana": "\u0000", "bo": "caf\u00e9"})",
        R"({"zombie_hunter": {"state": "Unlocked", "steps": 1e20}})",
        R"({"city_explorer": {"state": "Revealed", "steps": -1}})",
        R"({"scores": [{"player": "ana", "score": 1e300}]})",
        R"({"scores": [{"player": "ana", "score": -9223372036854775808}]})",
        R"({"version": 18446744073709551615, "copies": [{"description": "", "playedTimeMs": 0, "data": "00ff"}]})",
        R"({"version": 1, "copies": [{"description": "x", "playedTimeMs": 1e300, "data": "ab"}]})",
        R"({"version": 1, "copies": [{"description": "x", "playedTimeMs": 1, "data": "ABC"}]})",
        R"({"weapon_ak47_price": 1e999, "x": 18446744073709551615})",
        R"({"a": -0.0, "b": 5e-324, "c": "\ud83d\ude00"})",
        "{\"a\": \"\xff\"}",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
        "]]]]]",
    };
    for (const char* text : hostile)
        inputs.emplace_back(text);
    inputs.push_back("{\"signedIn\": true,\0 \"promptDeclined\": false}"s);
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        EXPECT_NO_THROW(
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
    }
}

TEST(GamesServiceFiles, IsStorableTextAcceptsWellFormedUtf8Only)
{
    struct Case
    {
        std::string text;
        bool storable;
    };
    const Case cases[] = {
        {"", true},
        {"Save Game", true},
        {std::string("nul \0 inside", 12), true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"\xf4\x8f\xbf\xbf", true},  // U+10FFFF
        {"\xff", false},             // never a UTF-8 byte
        {"\x80", false},             // continuation without a lead
        {"\xc3", false},             // cut short
        {"\xe2\x82", false},         // cut short
        {"\xc0\xaf", false},         // overlong '/'
        {"\xe0\x80\xaf", false},     // overlong '/'
        {"\xed\xa0\x80", false},     // a surrogate
        {"\xf4\x90\x80\x80", false}, // above U+10FFFF
        {"\xc3\x28", false},         // lead without continuation
    };
    for (const Case& c : cases)
        EXPECT_EQ(GamesServiceFiles::IsStorableText(c.text), c.storable) << c.text;
}

} // namespace
} // namespace engine
