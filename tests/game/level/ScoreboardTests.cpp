// The scoreboard: kills by database, shots, coins and boxes, the points and display text of each slot
// kind, and the rows, coins and experience at the difficulty's and the level's multipliers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/AssetDatabase.h"
#include "engine/testing/Harness.h"
#include "game/enemies/EnemySettings.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "tests/game/ai/AITestSupport.h"

namespace {

using Vexmoor::Scoreboard;
using Type = Vexmoor::Scoreboard::Slot::Type;

// A level director whose difficulty the test sets.
class DifficultyDirector final : public Vexmoor::GameManager
{
public:
    // The values are filled by position: the rewards test sets {0, 1.5, 0, 2}, and its results
    // show the second scaling experience and the fourth scaling money. All ones leave the rewards
    // to the level's own multipliers.
    Vexmoor::Data::GameDifficultyStats stats{1.0f, 1.0f, 1.0f, 1.0f};
    Vexmoor::Data::GameDifficultyStats GetDifficultyStats() const override { return stats; }
};

// Writes a small content folder into the harness's data folder and loads the scoreboard from it as
// an asset, so its databases, wallet ceiling and slots come in through the same references as real
// content.
class ScoreboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files below name TestEnemySettings, so the types are registered before anything is
        // loaded.
        aitest::RegisterTestTypes();
        const std::filesystem::path root = h.dataFolder() / "content";
        Write(root, "Walker.asset.json", R"({"type": "TestEnemySettings", "fields": {"id": "Walker"}})");
        Write(root, "Brute.asset.json", R"({"type": "TestEnemySettings", "fields": {"id": "Brute"}})");
        // Stranger is a valid enemy asset that neither database lists, which makes it the kind
        // AddKill must refuse.
        Write(root, "Stranger.asset.json", R"({"type": "TestEnemySettings", "fields": {"id": "Stranger"}})");
        Write(root, "Normals.asset.json",
              R"({"type": "EnemyDatabase", "fields": {"m_elemets": ["Walker.asset.json"]}})");
        Write(root, "Specials.asset.json",
              R"({"type": "EnemyDatabase", "fields": {"m_elemets": ["Brute.asset.json"]}})");
        // This ceiling of 100 is what the coins test runs into when it adds 250.
        Write(root, "Player.asset.json", R"({"type": "PlayerSettings", "fields": {"maxMoney": 100}})");
        // The order of the slots fixes the order of the rows: the rewards test reads row 0 as
        // KillNormals, row 1 as Headshot and row 2 as SuccesfulShots.
        Write(root, "Score.asset.json", R"({"type": "Scoreboard", "fields": {
            "m_specialEnemies": "Specials.asset.json", "m_normalEnemies": "Normals.asset.json",
            "m_playerSettings": "Player.asset.json",
            "m_slots": [{"m_type": "KillNormals"}, {"m_type": "Headshot"}, {"m_type": "SuccesfulShots"}]}})");
        Write(root, "Empty.asset.json", R"({"type": "Scoreboard", "fields": {}})");
        assets().SetRoot(root);
        board = assets().Load<Scoreboard>("Score.asset.json");
        // GetScores and GetMoneyAndExperience are passed only the level, so the difficulty
        // multipliers reach them through this director.
        director = engine::GameObject::Create("Director")->AddComponent<DifficultyDirector>();
    }

    static void Write(const std::filesystem::path& root, const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    engine::AssetDatabase& assets() { return engine::AssetDatabase::Current(); }
    // The load result is dereferenced unchecked, so the name has to be one of the enemy files
    // SetUp wrote.
    Vexmoor::EnemySettings& Kind(const std::string& name)
    {
        return *assets().Load<Vexmoor::EnemySettings>(name + ".asset.json");
    }
    // The hits come first and the misses after them: Shots(10, 9) records nine hits and then one
    // miss. More hits than shots would simply record every shot as a hit.
    void Shots(int shots, int hits)
    {
        for (int i = 0; i < shots; ++i)
            board->AddShot(i < hits);
    }

    engine::testing::Harness h;
    // The fixture holds board and director as plain pointers and never deletes them.
    Scoreboard* board = nullptr;
    DifficultyDirector* director = nullptr;
};

TEST_F(ScoreboardTest, KillsCountByDatabaseAndAnUnlistedKindIsAnError)
{
    std::vector<int> totals;
    // The listener receives the running total over both databases, not the count of the kind just
    // killed: the Brute raises it to 3 while the normal kills stay at 2.
    board->OnKill.Add([&](int total) { totals.push_back(total); });
    board->AddKill(Kind("Walker"), true);
    board->AddKill(Kind("Walker"), false);
    // A special enemy never counts a headshot.
    board->AddKill(Kind("Brute"), true);
    // FAIL is reached only if AddKill returns normally, so a missing exception cannot pass
    // unnoticed.
    try {
        board->AddKill(Kind("Stranger"), true);
        FAIL();
    } catch (const Scoreboard::InvalidEnemyException& error) {
        EXPECT_STREQ(error.what(), "Stranger is not in the database.");
    }
    // The refused kill leaves no trace: it was passed as a headshot, yet the headshots stay at the
    // single one from the first Walker and OnKill reports no fourth total.
    EXPECT_EQ(board->stats().kills, 2);
    EXPECT_EQ(board->stats().specialKills, 1);
    EXPECT_EQ(board->stats().headshots, 1);
    EXPECT_EQ(totals, (std::vector<int>{1, 2, 3}));
    // The lookups ignore case: the ids in the files are "Walker" and "Brute".
    EXPECT_TRUE(board->IsNormal("WALKER"));
    EXPECT_TRUE(board->IsSpecial("brute"));
    board->Reset();
    EXPECT_EQ(board->stats().kills, 0);
}

// One shooting record with the points and the marked-up text it must give.
struct ShotCase
{
    int shots;
    int hits;
    float points;
    const char* text;
};

class ScoreboardShotTest : public ScoreboardTest, public ::testing::WithParamInterface<ShotCase>
{
};

// The points are the integer quotient (1 only for every shot a hit); the text shows the real percentage.
TEST_P(ScoreboardShotTest, SuccessfulShotsScoreOnlyAPerfectRecord)
{
    // 10 hits of 10 give 10 / 10 = 1, and 9 of 10 give 9 / 10 = 0 in integers although the text
    // says 90. With no shots there is nothing to divide by, and both the points and the percentage
    // are 0.
    Shots(GetParam().shots, GetParam().hits);
    EXPECT_FLOAT_EQ(board->Points(Type::SuccesfulShots), GetParam().points);
    EXPECT_EQ(board->PointsText(Type::SuccesfulShots), GetParam().text);
}

// The text reads hits, slash, shots, then the percentage, with the slash and the percent sign
// shrunk and raised by tags. The tags are compared literally, so a change in the markup fails here
// even when the numbers are right.
INSTANTIATE_TEST_SUITE_P(
    Records, ScoreboardShotTest,
    ::testing::Values(
        ShotCase{10, 10, 1.0f,
                 "10<voffset=4><size=65%>/</size></voffset>10 100<voffset=5><size=65%>%</size></voffset>"},
        ShotCase{10, 9, 0.0f,
                 "9<voffset=4><size=65%>/</size></voffset>10 90<voffset=5><size=65%>%</size></voffset>"},
        ShotCase{0, 0, 0.0f,
                 "0<voffset=4><size=65%>/</size></voffset>0 0<voffset=5><size=65%>%</size></voffset>"}));

TEST_F(ScoreboardTest, CoinsAreClampedToTheWalletCeilingAndPracticeAndBoxesAddUp)
{
    // A negative amount cannot take the count below 0.
    board->AddCoins(-5);
    EXPECT_EQ(board->stats().coins, 0);
    board->AddCoins(250);
    EXPECT_EQ(board->stats().coins, 100);
    board->AddBox();
    board->AddPracticePoints(7);
    board->AddPracticeSpecialPoints(2);
    EXPECT_FLOAT_EQ(board->Points(Type::PickAmmoBox), 1.0f);
    EXPECT_FLOAT_EQ(board->Points(Type::ArcheryPoints), 7.0f);
    EXPECT_FLOAT_EQ(board->Points(Type::TacticalHead), 2.0f);
    // Nothing sets the time: the time kinds stay at 0.
    EXPECT_FLOAT_EQ(board->Points(Type::PipeTime), 0.0f);
    // Coins are shown as the plain clamped number, without the tags the shots text carries.
    EXPECT_EQ(board->PointsText(Type::PickCoins), "100");
}

TEST_F(ScoreboardTest, RowsAndRewardsApplyTheDifficultyAndTheLevelMultipliers)
{
    Vexmoor::LevelSettings level;
    level.moneyMultiplier = 1.0f;
    level.experienceMultiplier = 2.0f;
    // Each point is worth 1.5 x 2 = 3 experience and 2 x 1 = 2 money. The two zeros are guards:
    // taking either of those fields for a reward would turn it into 0.
    director->stats = {0.0f, 1.5f, 0.0f, 2.0f};
    // None of the kills is a headshot, so the Headshot slot has 0 points and serves as the row
    // without experience.
    board->AddKill(Kind("Walker"), false);
    board->AddKill(Kind("Walker"), false);
    board->AddKill(Kind("Walker"), false);
    // A perfect record is needed for the third slot to earn its single point; one miss would drop
    // it to 0.
    Shots(4, 4);
    const std::vector<Scoreboard::Score> rows = board->GetScores(level);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].points, "3");
    EXPECT_EQ(rows[0].experience, "xp 9");
    // A slot without experience shows none.
    EXPECT_EQ(rows[1].points, "0");
    EXPECT_EQ(rows[1].experience, "");
    EXPECT_EQ(rows[2].experience, "xp 3");
    // money: floor(2 x 3) + floor(2 x 0) + floor(2 x 1); experience: 9 + 0 + 3.
    EXPECT_EQ(board->GetMoneyAndExperience(level), (std::pair<int, int>{8, 12}));

    // A negative level multiplier is not clamped: each point now costs 2, so the total is -6 + 0 -
    // 2 = -8.
    level.moneyMultiplier = -1.0f;
    EXPECT_EQ(board->GetMoneyAndExperience(level).first, -8);
}

// The empty asset also lacks databases and player settings, so both calls have to return without
// relying on any of them.
TEST_F(ScoreboardTest, AScoreboardWithoutSlotsGivesNoRowsAndNoReward)
{
    Vexmoor::LevelSettings level;
    auto* empty = assets().Load<Scoreboard>("Empty.asset.json");
    EXPECT_TRUE(empty->GetScores(level).empty());
    EXPECT_EQ(empty->GetMoneyAndExperience(level), (std::pair<int, int>{0, 0}));
}

} // namespace
