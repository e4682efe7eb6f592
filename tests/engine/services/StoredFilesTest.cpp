/*
 * Ties the files that the services store to the fixtures, to the readers and to the fuzz driver.
 * One test replays fixed player actions on real services and compares the resulting files with the
 * fixtures as text. Others feed fixtures and damaged files through the fuzz driver, and the
 * damaged ones also through the reader that must refuse them. Game requests answer through a
 * queue, so the helpers follow each request with a frame that ticks the service and drains that
 * queue.
 */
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

// The seeds of the fuzz driver: one file of each kind the stand-ins read back, as they write it.
std::filesystem::path FixtureFolder()
{
    // Without the variable the path is relative, so the tests must then be started from the root
    // of the source tree.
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

    // Each call gives a service with its own data folder but the shared m_cloud, so two of them
    // behave like two devices using one cloud.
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
        // Tick has to come first: it produces the answers that are posted to m_queue, and Drain
        // then runs them on the test's thread.
        service.Tick();
        m_queue.Drain();
    }

    SavedGameMetadata Open(GamesService& service, const std::string& name)
    {
        // The callback fills this local by reference, so the frame must run before the method
        // returns.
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
    // The poster given to each service points at this queue, so the queue must outlive them. It
    // does because the services are locals of a test body, destroyed before the fixture's members.
    testing::MainThreadQueue m_queue;
    LogCapture m_log;
};

TEST_F(StoredFilesTest, TheFixturesAreTheFilesTheServicesWrite)
{
    // Two players on two devices: achievements, scores and a saved game left in conflict.
    std::unique_ptr<GamesService> phone = Device(m_phone, {"ana", "Ana"});
    // Starting as a second player puts two entries on the leaderboard, one of them negative, and a
    // name beyond ASCII into the profiles.
    std::unique_ptr<GamesService> tablet = Device(m_tablet, {"bo", "Bo \xc3\xa9"});
    phone->UnlockAchievement("zombie_hunter", nullptr);
    phone->IncrementAchievement("city_explorer", 2, nullptr);
    phone->ReportScore("leaderboard_city", 1200, nullptr);
    tablet->ReportScore("leaderboard_city", -40, nullptr);
    Frame(*phone);
    Frame(*tablet);
    // From here both devices belong to the same player, which is needed for them to compete over
    // one saved game.
    tablet->SetAccount({"ana", "Ana"});
    Commit(*phone, Open(*phone, "vx-auto-save-slot-01"), R"({"playedTime":10})", 10s);
    // Both devices open the 10 s save before either writes again. The tablet then commits 60 s, so
    // the phone's commit of 120 s rests on an outdated opening, and the file keeps the conflict.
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
    // Only the presence of the variable counts, so even the value 0 turns rewriting on. The
    // comparison below then reads back what was just written.
    const bool update = std::getenv("VEX_UPDATE_FIXTURES") != nullptr;
    for (const auto& [file, fixture] : produced) {
        const std::string written = Files::ReadAllText(file).value_or("(missing)");
        if (update) Files::WriteAllText(FixtureFolder() / fixture, written);
        EXPECT_EQ(Files::ReadAllText(FixtureFolder() / fixture).value_or("(missing)"), written)
            << fixture << " differs from what the service writes (VEX_UPDATE_FIXTURES=1 rewrites it)";
    }
}

// Runs every reader of the fuzz driver on the file's text; the readers' own errors are normal.
void RunFuzzChecks(const std::string& text)
{
    // The driver's return value is not used. Callers watch for an exception that escapes from it.
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST_F(StoredFilesTest, TheFuzzChecksPassOnTheSeeds)
{
    const std::vector<std::filesystem::path> seeds = Files::List(FixtureFolder());
    // The six files produced by the test above plus the server answer, which is an input. A new
    // fixture means raising this number.
    ASSERT_EQ(seeds.size(), 7u);
    for (const std::filesystem::path& seed : seeds)
        EXPECT_NO_THROW(RunFuzzChecks(*Files::ReadAllText(seed))) << seed;
}

TEST_F(StoredFilesTest, DamagedFilesAreRefusedByTheirReaderWithItsOwnError)
{
    // The damaged files (also seeds of the fuzz driver) and the reader each one is meant for.
    using Read = void (*)(const std::string&, const std::filesystem::path&);
    // These lambdas capture nothing, which lets them convert to the plain function pointer Read.
    // CATALOG needs no capture because it lives at namespace scope.
    const Read savedGame = [](const std::string& t, const std::filesystem::path& f) {
        GamesServiceFiles::ParseSavedGame(t, f);
    };
    const Read scores = [](const std::string& t, const std::filesystem::path& f) {
        GamesServiceFiles::ParseScores(t, f);
    };
    const Read achievements = [](const std::string& t, const std::filesystem::path& f) {
        GamesServiceFiles::ParseAchievements(CATALOG, t, f);
    };
    const Read signIn = [](const std::string& t, const std::filesystem::path& f) {
        GamesServiceFiles::ParseDeviceState(t, f);
    };
    const Read profiles = [](const std::string& t, const std::filesystem::path& f) {
        GamesServiceFiles::ParseProfiles(t, f);
    };
    // The start of a file's name picks its reader, so a new damaged file must begin with one of
    // these prefixes to be checked by more than the fuzz driver.
    const std::pair<const char*, Read> meantFor[] = {
        {"saved-game-", savedGame}, {"leaderboard-", scores}, {"achievement-", achievements},
        {"sign-in-", signIn},       {"profiles-", profiles},
    };
    const std::filesystem::path folder = FixtureFolder().parent_path() / "damaged-files";
    const std::vector<std::filesystem::path> files = Files::List(folder);
    ASSERT_EQ(files.size(), 17u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = *Files::ReadAllText(file);
        EXPECT_NO_THROW(RunFuzzChecks(text));
        const std::string name = file.filename().string();
        for (const auto& entry : meantFor) {
            if (!name.starts_with(entry.first)) continue;
            try {
                entry.second(text, file);
                // Records the failure without leaving the test, so the remaining files are still
                // checked.
                ADD_FAILURE() << "accepted";
            } catch (const DamagedFileError& error) {
                // The error has to name the file, so that someone reading the log can tell which
                // one is damaged.
                EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
            }
        }
    }
    // Checked apart from the loop because this reader throws RemoteConfigError, not
    // DamagedFileError.
    EXPECT_THROW(
        RemoteConfigService::ParseValuesFile(
            *Files::ReadAllText(folder / "remote-config-number-too-large-for-a-double.json"), "values.json"),
        RemoteConfigError);
}

TEST(GamesServiceFiles, IsStorableTextAcceptsWellFormedUtf8Only)
{
    struct Case
    {
        std::string text;
        bool storable;
    };
    // The explicit length of 12 keeps the text after the embedded nul, where a plain literal would
    // stop. The fourth row covers sequences of two, three and four bytes. Among the refused ones,
    // ED A0 80 would decode to U+D800 and F4 90 80 80 to U+110000, one past the last code point.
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
