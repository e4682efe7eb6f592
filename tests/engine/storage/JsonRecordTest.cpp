/*
 * Tests turning records into JSON text and back. A record lists its fields once, in VisitFields,
 * and that one list serves both directions: Write follows its order, while Read and Parse match
 * keys to it and name the path to the field when a value does not fit. The sample records cover
 * nesting, lists, enumerations with and without names, and numbers of several widths. Whole
 * records are compared by their written text, as they define no equality operator.
 */
#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// The gap up to 1000 shows that the value of an enumerator is written, not its position.
enum class Difficulty
{
    Normal = 0,
    Hard = 1,
    Survival = 1000,
};

// Becomes an object with one key, {"value": 7}, and not a bare number.
struct Counter
{
    int value = 0;
    void VisitFields(FieldVisitor& v) { Field(v, "value", value); }
};

// SampleGame() fills this by position, as in {1200, 95.5}, so the order of the members matters as
// well as the order in VisitFields.
struct Score
{
    int points = 0;
    double time = 0.0;
    void VisitFields(FieldVisitor& v)
    {
        Field(v, "points", points);
        Field(v, "time", time);
    }
};

struct DifficultyRecord
{
    Difficulty type = Difficulty::Normal;
    bool isUnlock = false;
    std::vector<Score> scores;
    void VisitFields(FieldVisitor& v)
    {
        Field(v, "type", type);
        Field(v, "isUnlock", isUnlock);
        Field(v, "scores", scores);
    }
};

struct LevelRecord
{
    std::string id;
    std::vector<DifficultyRecord> difficulty;
    void VisitFields(FieldVisitor& v)
    {
        Field(v, "id", id);
        Field(v, "difficulty", difficulty);
    }
};

// Field order deliberately not alphabetical.
struct GameRecord
{
    std::vector<LevelRecord> levels;
    std::vector<int> enablesProps;
    Counter money;
    // Starts at 1 where Counter itself starts at 0, so a test can tell a default that was kept
    // from a counter that was built anew.
    Counter level{1};
    std::int64_t deliveredTime = 0;
    float sensibility = 3.0f;
    // Unsigned, which makes -1 and 4294967296 the nearest values outside its range on either side.
    std::uint32_t small = 0;
    void VisitFields(FieldVisitor& v)
    {
        Field(v, "levels", levels);
        Field(v, "enablesProps", enablesProps);
        Field(v, "money", money);
        Field(v, "level", level);
        Field(v, "deliveredTime", deliveredTime);
        Field(v, "sensibility", sensibility);
        Field(v, "small", small);
    }
};

GameRecord SampleGame()
{
    GameRecord game;
    // The second difficulty has no scores, so the output covers an empty list too.
    game.levels.push_back(
        {"Level-01",
         {{Difficulty::Normal, true, {{1200, 95.5}, {900, 120.25}}}, {Difficulty::Survival, false, {}}}});
    game.enablesProps = {2, 1};
    game.money.value = 350;
    game.level.value = 4;
    // Needs 64 bits; the text must show all its digits and no exponent.
    game.deliveredTime = 638400000000000000;
    // Widened to a double this float is about 0.1000000015. The writer is expected to give the
    // short form 0.1, which reads back as the same float.
    game.sensibility = 0.1f;
    game.small = 255;
    return game;
}

TEST(JsonRecordTest, WritesFieldsInTheirOrderWithEnumsAsIntegersAndShortFloats)
{
    // The raw strings join into one line without spaces, which is the compact form.
    EXPECT_EQ(
        JsonRecord::Write(SampleGame()),
        R"({"levels":[{"id":"Level-01","difficulty":[)"
        R"({"type":0,"isUnlock":true,"scores":[{"points":1200,"time":95.5},{"points":900,"time":120.25}]},)"
        R"({"type":1000,"isUnlock":false,"scores":[]}]}],)"
        R"("enablesProps":[2,1],"money":{"value":350},"level":{"value":4},)"
        R"("deliveredTime":638400000000000000,"sensibility":0.1,"small":255})");
    // The second argument asks for the indented form: four spaces a level and no newline at the
    // end.
    EXPECT_EQ(JsonRecord::Write(Counter{7}, true), "{\n    \"value\": 7\n}");
}

TEST(JsonRecordTest, RoundTripsThroughText)
{
    const GameRecord original = SampleGame();
    // Reads the indented text, while the comparison below uses the compact one, so layout must
    // have no effect on the values.
    const GameRecord copy = JsonRecord::Parse<GameRecord>(JsonRecord::Write(original, true));
    EXPECT_EQ(JsonRecord::Write(copy), JsonRecord::Write(original));
    EXPECT_EQ(copy.sensibility, 0.1f);
    EXPECT_EQ(copy.levels.at(0).difficulty.at(1).type, Difficulty::Survival);
}

TEST(JsonRecordTest, MissingKeysKeepDefaultsAndUnknownKeysAreSkipped)
{
    // Null counts as a missing key, so sensibility stays 3.0. The object for level lacks its
    // value, which therefore keeps the 1 set by GameRecord and does not fall back to Counter's 0.
    // Unknown keys are skipped whatever they hold, nested lists and objects included.
    const GameRecord game = JsonRecord::Parse<GameRecord>(R"({
        "levels": [ { "id": "A", "difficulty": [ { "isUnlock": true, "stars": 3 } ], "extra": { "deep": [1, 2] } },
                    { } ],
        "future": [ "anything", { "x": null } ],
        "level": { "other": 9 },
        "sensibility": null
    })");
    // Asserted, because the lines below index into the list. The empty object counts as a level
    // with default fields.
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

// The message is a part that the error text must contain, not the whole of it.
struct BadDocument
{
    const char* text;
    const char* message;
};

TEST(JsonRecordTest, BadDocumentsThrowNamingThePositionOrTheFieldAndChangeNothing)
{
    // Columns count from 1. The first text has 23 characters and breaks off after its comma, so
    // the error is at column 24. 3000000000 exceeds the int maximum of 2147483647. 1e300 fits a
    // double but not the float it is meant for, so it gets as far as the field's own check, which
    // 1e999 never reaches.
    const BadDocument cases[] = {
        {R"({"money": {"value": 1},)", "malformed JSON: parse error at line 1, column 24"},
        {"{\n  \"levels\": [\n    {\"id\": 'A'}\n  ]\n}", "malformed JSON: parse error at line 3, column 12"},
        {"", "malformed JSON"},
        // Numbers too large for a double: the library raises these as out_of_range, not as parse errors.
        {R"({"sensibility": 1e999})", "malformed JSON: number out of range at line 1, column 21: '1e999'"},
        {"{\"levels\": [],\n \"deliveredTime\": -2e400}",
         "number out of range at line 2, column 24: '-2e400'"},
        {"[1, 2]", "expected an object at the root, found array"},
        {R"({"levels": [{"id": "A", "difficulty": [{}, {"isUnlock": "yes"}]}]})",
         "JSON field 'levels[0].difficulty[1].isUnlock': expected true or false, found a string"},
        {R"({"money": {"value": 1.5}})", "JSON field 'money.value': expected an integer, found a number"},
        {R"({"money": {"value": 3000000000}})",
         "JSON field 'money.value': the value 3000000000 is out of range"},
        {R"({"small": -1})", "JSON field 'small': the value -1 is out of range"},
        {R"({"small": 4294967296})", "JSON field 'small': the value 4294967296 is out of range"},
        {R"({"sensibility": 1e300})", "JSON field 'sensibility': the value 1e+300 is out of range"},
        {R"({"enablesProps": {"0": 1}})", "JSON field 'enablesProps': expected an array, found an object"},
        {R"({"money": [1]})", "JSON field 'money': expected an object, found an array"},
        {R"({"levels": [{"difficulty": [{"scores": [{}, {"time": "long"}]}]}]})",
         "JSON field 'levels[0].difficulty[0].scores[1].time': expected a number, found a string"},
    };
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(c.text);
        // A new sample for every case, so that a change made by one cannot carry over to the next.
        GameRecord game = SampleGame();
        try {
            JsonRecord::Read(c.text, game);
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Read is all or nothing. In the isUnlock case the id "A" comes first and is valid, yet
        // the record keeps its old levels.
        EXPECT_EQ(JsonRecord::Write(game), JsonRecord::Write(SampleGame()));
    }
}

TEST(JsonRecordTest, ADeeplyNestedTextIsRefusedWithTheStartOfItShown)
{
    // A damaged or crafted save file: 200 KB of brackets. Its message shows only the start of it.
    constexpr std::size_t DEPTH = 100000;
    // Code that calls itself once per level would need 100000 nested calls for this text.
    const std::string text = std::string(DEPTH, '[') + std::string(DEPTH, ']');
    try {
        JsonRecord::Parse<GameRecord>(text);
        ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
        // The excerpt is cut to 40 characters: 37 brackets and three dots.
        EXPECT_EQ(std::string(e.what()), "JSON document: expected an object at the root, found array " +
                                             std::string(37, '[') + "...");
    }
    // Here the nesting sits where a string is expected; the message names the field and the kind
    // of value found, and quotes none of it.
    const std::string deepField = "{\"levels\": [{\"id\": " + text + "}]}";
    try {
        JsonRecord::Parse<GameRecord>(deepField);
        ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()), "JSON field 'levels[0].id': expected a string, found an array");
    }
}

// No enumerator has the value 0, so 0 can serve the tests as a number without a name.
enum class Prop
{
    Radar = 1,
    Turret = 2,
};

struct Gadgets
{
    std::vector<Prop> enabled;
    Prop selected = Prop::Radar;
    void VisitFields(FieldVisitor& v)
    {
        Field(v, "enabled", enabled);
        Field(v, "selected", selected);
    }
};

} // namespace

// A specialisation must be declared in a namespace that encloses the template. The unnamed
// namespace does not, so it is closed before this point and opened again after it.
template <> struct EnumNames<Prop>
{
    // The numbers repeat those of Prop by hand. A new enumerator needs an entry here as well, or
    // its number is refused on reading like the 5 in the test below.
    static constexpr EnumEntry entries[] = {{"Radar", 1}, {"Turret", 2}};
};

namespace {

TEST(JsonRecordTest, EnumerationsWithNamesAreWrittenAsNumbersAndReadOnlyAsOneOfTheirValues)
{
    Gadgets gadgets{{Prop::Turret, Prop::Radar}, Prop::Turret};
    EXPECT_EQ(JsonRecord::Write(gadgets), R"({"enabled":[2,1],"selected":2})");

    // One list may mix numbers and names. The null leaves selected at its default, Radar.
    Gadgets read = JsonRecord::Parse<Gadgets>(R"({"enabled": [1, "Turret"], "selected": null})");
    EXPECT_EQ(read.enabled, (std::vector<Prop>{Prop::Radar, Prop::Turret}));
    EXPECT_EQ(read.selected, Prop::Radar);

    // 4294967298 is 2^32 + 2: cut to 32 bits it would become 2, which is Turret, so the range has
    // to be checked before the value is narrowed.
    const BadDocument cases[] = {
        {R"({"enabled": [1, 5]})", "JSON field 'enabled[1]': 5 is not a value of Prop"},
        {R"({"selected": 0})", "JSON field 'selected': 0 is not a value of Prop"},
        {R"({"selected": 4294967298})",
         "JSON field 'selected': the value 4294967298 is out of range for Prop"},
        {R"({"selected": "Bazooka"})", "JSON field 'selected': unknown value 'Bazooka' for Prop"},
    };
    // The cases share gadgets, which works because a refused read leaves it as it was. The first
    // case fails at its second element, after a valid 1, and the old list must still be there.
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            JsonRecord::Read(c.text, gadgets);
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(JsonRecord::Write(gadgets), R"({"enabled":[2,1],"selected":2})");
    }
}

TEST(JsonRecordTest, AReaderToldToKeepUnnamedNumbersStoresThemAndStillRefusesWhatNoFieldHolds)
{
    // Keep lets a number without a name through: 5 and 0 are stored as they stand and written back
    // unchanged, so a round trip does not lose them.
    const Gadgets read = JsonRecord::Parse<Gadgets>(R"({"enabled": [1, 5, "Turret"], "selected": 0})",
                                                    JsonRecord::UnnamedValues::Keep);
    EXPECT_EQ(read.enabled, (std::vector<Prop>{Prop::Radar, static_cast<Prop>(5), Prop::Turret}));
    EXPECT_EQ(read.selected, static_cast<Prop>(0));
    EXPECT_EQ(JsonRecord::Write(read), R"({"enabled":[1,5,2],"selected":0})");

    // Keep waives the check for a name, but a number must still fit the enumeration's type, and a
    // string must still be a known name, as it brings no number to store.
    const BadDocument cases[] = {
        {R"({"selected": 4294967298})",
         "JSON field 'selected': the value 4294967298 is out of range for Prop"},
        {R"({"selected": "Bazooka"})", "JSON field 'selected': unknown value 'Bazooka' for Prop"},
    };
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(c.text);
        Gadgets gadgets;
        try {
            JsonRecord::Read(c.text, gadgets, JsonRecord::UnnamedValues::Keep);
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(JsonRecordTest, TextThatIsNotUtf8CannotBeWritten)
{
    struct Named
    {
        // The byte 0xff occurs nowhere in valid UTF-8. The space after it matters: a hex escape
        // takes in as many digits as follow, and would swallow the b of byte.
        std::string name = "bad \xff byte";
        void VisitFields(FieldVisitor& v) { Field(v, "name", name); }
    };
    EXPECT_THROW(JsonRecord::Write(Named{}), JsonError);
}

} // namespace
} // namespace engine
