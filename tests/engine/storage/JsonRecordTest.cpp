#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

enum class Difficulty
{
    Normal = 0,
    Hard = 1,
    Survival = 1000,
};

struct Counter
{
    int value = 0;
    void VisitJson(JsonFieldVisitor& v) { v.Field("value", value); }
};

struct Score
{
    int points = 0;
    double time = 0.0;
    void VisitJson(JsonFieldVisitor& v)
    {
        v.Field("points", points);
        v.Field("time", time);
    }
};

struct DifficultyRecord
{
    Difficulty type = Difficulty::Normal;
    bool isUnlock = false;
    std::vector<Score> scores;
    void VisitJson(JsonFieldVisitor& v)
    {
        v.Field("type", type);
        v.Field("isUnlock", isUnlock);
        v.Field("scores", scores);
    }
};

struct LevelRecord
{
    std::string id;
    std::vector<DifficultyRecord> difficulty;
    void VisitJson(JsonFieldVisitor& v)
    {
        v.Field("id", id);
        v.Field("difficulty", difficulty);
    }
};

// Field order deliberately not alphabetical.
struct GameRecord
{
    std::vector<LevelRecord> levels;
    std::vector<int> enablesProps;
    Counter money;
    Counter level{1};
    std::int64_t deliveredTime = 0;
    float sensibility = 3.0f;
    std::uint8_t small = 0;
    void VisitJson(JsonFieldVisitor& v)
    {
        v.Field("levels", levels);
        v.Field("enablesProps", enablesProps);
        v.Field("money", money);
        v.Field("level", level);
        v.Field("deliveredTime", deliveredTime);
        v.Field("sensibility", sensibility);
        v.Field("small", small);
    }
};

GameRecord SampleGame()
{
    GameRecord game;
    game.levels.push_back(
        {"Level-01",
         {{Difficulty::Normal, true, {{1200, 95.5}, {900, 120.25}}}, {Difficulty::Survival, false, {}}}});
    game.enablesProps = {2, 1};
    game.money.value = 350;
    game.level.value = 4;
    game.deliveredTime = 638400000000000000;
    game.sensibility = 0.1f;
    game.small = 255;
    return game;
}

TEST(JsonRecordTest, WritesFieldsInTheirOrderWithEnumsAsIntegersAndShortFloats)
{
    EXPECT_EQ(
        JsonRecord::Write(SampleGame()),
        R"({"levels":[{"id":"Level-01","difficulty":[)"
        R"({"type":0,"isUnlock":true,"scores":[{"points":1200,"time":95.5},{"points":900,"time":120.25}]},)"
        R"({"type":1000,"isUnlock":false,"scores":[]}]}],)"
        R"("enablesProps":[2,1],"money":{"value":350},"level":{"value":4},)"
        R"("deliveredTime":638400000000000000,"sensibility":0.1,"small":255})");
    EXPECT_EQ(JsonRecord::Write(Counter{7}, true), "{\n    \"value\": 7\n}");
}

TEST(JsonRecordTest, RoundTripsThroughText)
{
    const GameRecord original = SampleGame();
    const GameRecord copy = JsonRecord::Parse<GameRecord>(JsonRecord::Write(original, true));
    EXPECT_EQ(JsonRecord::Write(copy), JsonRecord::Write(original));
    EXPECT_EQ(copy.sensibility, 0.1f);
    EXPECT_EQ(copy.levels.at(0).difficulty.at(1).type, Difficulty::Survival);
}

TEST(JsonRecordTest, MissingKeysKeepDefaultsAndUnknownKeysAreSkipped)
{
    const GameRecord game = JsonRecord::Parse<GameRecord>(R"({
        "levels": [ { "id": "A", "difficulty": [ { "isUnlock": true, "stars": 3 } ], "extra": { "deep": [1, 2] } },
                    { } ],
        "future": [ "anything", { "x": null } ],
        "level": { "other": 9 },
        "sensibility": null
    })");
    ASSERT_EQ(game.levels.size(), 2u);
    EXPECT_EQ(game.levels[0].id, "A");
    ASSERT_EQ(game.levels[0].difficulty.size(), 1u);
    EXPECT_TRUE(game.levels[0].difficulty[0].isUnlock);
    EXPECT_EQ(game.levels[0].difficulty[0].type, Difficulty::Normal);
    EXPECT_TRUE(game.levels[0].difficulty[0].scores.empty());
    EXPECT_EQ(game.levels[1].id, "");
    EXPECT_EQ(game.money.value, 0);
    EXPECT_EQ(game.level.value, 1);
    EXPECT_EQ(game.sensibility, 3.0f);

    // Reading into an existing record changes only the keys present.
    GameRecord existing = SampleGame();
    JsonRecord::Read(R"({"money":{"value":5}})", existing);
    EXPECT_EQ(existing.money.value, 5);
    EXPECT_EQ(existing.level.value, 4);
    EXPECT_EQ(existing.levels.size(), 1u);
}

struct BadDocument
{
    const char* text;
    const char* message;
};

TEST(JsonRecordTest, BadDocumentsThrowNamingThePositionOrTheFieldAndChangeNothing)
{
    const BadDocument cases[] = {
        {R"({"money": {"value": 1},)", "malformed JSON: parse error at line 1, column 24"},
        {"{\n  \"levels\": [\n    {\"id\": 'A'}\n  ]\n}", "malformed JSON: parse error at line 3, column 12"},
        {"", "malformed JSON"},
        {"[1, 2]", "expected an object at the root, found array"},
        {R"({"levels": [{"id": "A", "difficulty": [{}, {"isUnlock": "yes"}]}]})",
         "JSON field 'levels[0].difficulty[1].isUnlock': expected a boolean, found string \"yes\""},
        {R"({"money": {"value": 1.5}})", "JSON field 'money.value': expected an integer, found number 1.5"},
        {R"({"money": {"value": 3000000000}})", "JSON field 'money.value': 3000000000 is out of range"},
        {R"({"small": -1})", "JSON field 'small': -1 is out of range"},
        {R"({"sensibility": 1e300})", "JSON field 'sensibility': 1e+300 is out of range"},
        {R"({"enablesProps": {"0": 1}})", "JSON field 'enablesProps': expected an array, found object"},
        {R"({"money": [1]})", "JSON field 'money': expected an object, found array [1]"},
    };
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(c.text);
        GameRecord game = SampleGame();
        try {
            JsonRecord::Read(c.text, game);
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(JsonRecord::Write(game), JsonRecord::Write(SampleGame()));
    }
}

TEST(JsonRecordTest, TextThatIsNotUtf8CannotBeWritten)
{
    struct Named
    {
        std::string name = "bad \xff byte";
        void VisitJson(JsonFieldVisitor& v) { v.Field("name", name); }
    };
    EXPECT_THROW(JsonRecord::Write(Named{}), JsonError);
}

} // namespace
} // namespace engine
