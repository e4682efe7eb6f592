// The achievements of the games-service stand-in once loaded: a request that changes nothing takes no
// memory beyond the request itself, one that changes progress only the file's write. The heap
// allocations, on every thread, are counted (testing::CountAllocations).

#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "ServiceTestSupport.h"
#include "engine/core/Log.h"
#include "engine/services/GamesService.h"
#include "engine/storage/Files.h"
#include "engine/testing/AllocationCounter.h"

namespace engine {
namespace {

using testing::CountAllocations;

class GamesAchievementsAllocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Debug::SetConsoleEnabled(false);
        m_service->SetCatalog({{{"zombie_hunter", 1000, false}, {"the_fury", 0, true}}, {}});
    }
    void TearDown() override { Debug::SetConsoleEnabled(true); }

    // Increments or unlocks `times` times, a frame each, and answers how many of them went through.
    int Requests(const char* id, int steps, int times)
    {
        int done = 0;
        for (int i = 0; i < times; ++i) {
            auto answer = [&done](bool ok) { done += ok ? 1 : 0; };
            if (steps > 0)
                m_service->IncrementAchievement(id, steps, answer);
            else
                m_service->UnlockAchievement(id, answer);
            m_service->Tick();
            m_queue.Drain();
        }
        return done;
    }

    testing::TempFolder m_cloud;
    testing::TempFolder m_data;
    testing::MainThreadQueue m_queue;
    std::unique_ptr<GamesService> m_service =
        std::make_unique<GamesService>(m_data.path(), m_cloud.path(), m_queue.poster());
    std::filesystem::path m_file = m_cloud / "players/player-1/achievements.json";
};

TEST_F(GamesAchievementsAllocationTest, RequestsOnLoadedProgressTakeNoMemoryButTheRequestsAndTheWrites)
{
    constexpr int TIMES = 10;
    // What a request itself takes (its callback, its place in the queues): one that fails signed out.
    Requests("zombie_hunter", 1, 3);
    const std::uint64_t request =
        CountAllocations([&] { EXPECT_EQ(Requests("zombie_hunter", 1, TIMES), 0); });

    m_service->SetSignedIn(true);
    ASSERT_EQ(Requests("the_fury", 0, 1), 1);
    ASSERT_EQ(Requests("zombie_hunter", 1, 3), 3);
    const std::uint64_t unchanged =
        CountAllocations([&] { EXPECT_EQ(Requests("the_fury", 0, TIMES), TIMES); });
    const std::uint64_t changed =
        CountAllocations([&] { EXPECT_EQ(Requests("zombie_hunter", 1, TIMES), TIMES); });

    // The file holds the progress, as the library writes the document.
    const std::string text = Files::ReadAllText(m_file).value_or("");
    const nlohmann::json expected = {{"the_fury", {{"state", "Unlocked"}, {"steps", 0}}},
                                     {"zombie_hunter", {{"state", "Revealed"}, {"steps", 3 + TIMES}}}};
    EXPECT_EQ(text, expected.dump(2));
    const std::uint64_t writes = CountAllocations([&] {
        for (int i = 0; i < TIMES; ++i)
            Files::WriteAllText(m_file, text);
    });

    ASSERT_GT(request, 0u) << "the counter counts";
    EXPECT_EQ(unchanged, request) << "an unlocked achievement neither reads nor writes the file";
    EXPECT_EQ(changed, request + writes) << "progress changes in place and is written, not read again";
}

TEST_F(GamesAchievementsAllocationTest, ProgressWrittenByAnotherDeviceIsReadAgain)
{
    m_service->SetSignedIn(true);
    ASSERT_EQ(Requests("zombie_hunter", 2, 1), 1);

    testing::TempFolder tabletData;
    GamesService tablet(tabletData.path(), m_cloud.path(), m_queue.poster());
    tablet.SetCatalog({{{"zombie_hunter", 1000, false}, {"the_fury", 0, true}}, {}});
    tablet.SetSignedIn(true);
    bool done = false;
    tablet.IncrementAchievement("zombie_hunter", 40, [&](bool ok) { done = ok; });
    tablet.Tick();
    m_queue.Drain();
    ASSERT_TRUE(done);

    ASSERT_EQ(Requests("zombie_hunter", 1, 1), 1);
    std::vector<Achievement> achievements;
    m_service->LoadAchievements(
        [&](ResponseStatus, std::vector<Achievement> loaded) { achievements = loaded; });
    m_service->Tick();
    m_queue.Drain();
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].currentSteps, 43) << "the phone continues the tablet's progress";
    EXPECT_EQ(achievements[1].state, AchievementState::Hidden);
}

} // namespace
} // namespace engine
