#include "ContentTestSupport.h"

#include <cmath>

#include "engine/content/JsonArchive.h"

using contenttest::AllKinds;
using contenttest::ContentTest;
using engine::Json;

namespace {

class JsonArchive : public ContentTest
{
protected:
    AllKinds& Fresh()
    {
        engine::GameObject* object = engine::GameObject::Create("kinds");
        return *object->AddComponent<AllKinds>();
    }
};

struct RoundTrip
{
    const char* field;
    const char* input;   // the value as authored
    const char* written; // the value as saved again
};

// Every field kind: read from content, then written back in its canonical form.
const RoundTrip ROUND_TRIPS[] = {
    {"flag", "true", "true"},
    {"count", "-42", "-42"},
    {"count", "7.0", "7"},
    {"big", "9007199254740993", "9007199254740993"},
    {"mask", "4294967295", "4294967295"},
    {"ratio", "0.1", "0.1"},
    {"ratio", "\"NaN\"", "\"NaN\""},
    {"ratio", "\"-Infinity\"", "\"-Infinity\""},
    {"precise", "0.123456789012", "0.123456789012"},
    {"text", "\"Blood Wall\"", "\"Blood Wall\""},
    {"v2", "[1, 2.5]", "[1.0,2.5]"},
    {"v2", "{\"y\": 3}", "[0.0,3.0]"},
    {"v3", "[1, -2, 3]", "[1.0,-2.0,3.0]"},
    {"v4", "[1, 2, 3, 4]", "[1.0,2.0,3.0,4.0]"},
    {"rotation", "[0, 0, 1, 0]", "[0.0,0.0,1.0,0.0]"},
    {"rotation", "{\"w\": 0.5, \"x\": 0.5}", "[0.5,0.0,0.0,0.5]"},
    {"color", "[1, 0.5, 0]", "[1.0,0.5,0.0,1.0]"},
    {"color", "\"#FF000080\"", "[1.0,0.0,0.0,0.5019608]"},
    {"color", "{\"g\": 1, \"a\": 0.25}", "[0.0,1.0,0.0,0.25]"},
    {"area", "[1, 2, 30, 40]", "[1.0,2.0,30.0,40.0]"},
    {"mood", "\"Angry\"", "\"Angry\""},
    {"mood", "7", "\"Asleep\""},
    {"mood", "3", "3"},
    {"channels", "\"Move|Shoot\"", "\"Move|Shoot\""},
    {"channels", "[\"Look\", \"Move\"]", "\"Move|Look\""},
    {"channels", "0", "\"None\""},
    {"channels", "12", "12"},
    {"numbers", "[3, 1, 2]", "[3,1,2]"},
    {"triple", "[1, 2]", "[1.0,2.0,0.0]"},
    {"stats", "{\"health\": 5, \"weights\": [0.25]}", "{\"health\":5,\"weights\":[0.25]}"},
    {"stats", "{\"weights\": []}", "{\"health\":100,\"weights\":[]}"},
    {"history", "[{\"health\": 1}, {\"weights\": [2]}]",
     "[{\"health\":1,\"weights\":[]},{\"health\":100,\"weights\":[2.0]}]"},
    {"curve",
     "{\"keys\": [{\"time\": 1, \"value\": 2, \"inTangent\": 0.5}, {\"time\": 0, \"value\": 1}],"
     " \"postWrapMode\": \"Loop\"}",
     "{\"keys\":[{\"time\":0.0,\"value\":1.0,\"inTangent\":0.0,\"outTangent\":0.0},"
     "{\"time\":1.0,\"value\":2.0,\"inTangent\":0.5,\"outTangent\":0.0}],"
     "\"preWrapMode\":\"ClampForever\",\"postWrapMode\":\"Loop\"}"},
    {"object", "null", "null"},
};

TEST_F(JsonArchive, EveryFieldKindReadsAndWritesBack)
{
    for (const RoundTrip& test : ROUND_TRIPS) {
        SCOPED_TRACE(std::string(test.field) + " = " + test.input);
        AllKinds& kinds = Fresh();
        Json record = Json::object();
        record[test.field] = Json::parse(test.input);
        engine::ReadFields("test.json", record, kinds);
        Json written = engine::WriteFields(kinds);
        EXPECT_EQ(written[test.field].dump(), test.written);
    }
}

TEST_F(JsonArchive, ReadingKeepsTheDefaultsOfMissingFieldsAndWritingKeepsTheDescriptionOrder)
{
    AllKinds& kinds = Fresh();
    kinds.count = 9;
    kinds.stats.health = 3;
    engine::ReadFields("test.json", Json::parse(R"({"text": "x", "stats": {"weights": [1]}})"), kinds);
    EXPECT_EQ(kinds.count, 9);
    EXPECT_EQ(kinds.stats.health, 3);
    EXPECT_EQ(kinds.text, "x");

    Json written = engine::WriteFields(kinds);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    const std::vector<std::string> expected = {
        "flag",    "count",    "big",    "mask",         "ratio", "precise",  "text",    "v2",     "v3",
        "v4",      "rotation", "color",  "area",         "mood",  "channels", "numbers", "triple", "stats",
        "history", "curve",    "object", "transformRef", "probe", "settings", "onHit",   "onCount"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(written["onHit"].dump(), R"({"listeners":[]})");
}

TEST_F(JsonArchive, EulerAnglesInContentBecomeTheSameRotationAsInCode)
{
    AllKinds& kinds = Fresh();
    engine::ReadFields("test.json", Json::parse(R"({"rotation": {"euler": [30, 45, 60]}})"), kinds);
    engine::Quaternion expected = engine::Quaternion::Euler(30, 45, 60);
    EXPECT_FLOAT_EQ(kinds.rotation.x, expected.x);
    EXPECT_FLOAT_EQ(kinds.rotation.y, expected.y);
    EXPECT_FLOAT_EQ(kinds.rotation.z, expected.z);
    EXPECT_FLOAT_EQ(kinds.rotation.w, expected.w);
}

struct BadField
{
    const char* record;
    const char* message;
};

const BadField BAD_FIELDS[] = {
    {R"({"bogus": 1})", "test.json: bogus: unknown field"},
    {R"({"stats": {"hp": 1}})", "test.json: stats.hp: unknown field"},
    {R"({"count": "x"})", "test.json: count: expected an integer, found a string"},
    {R"({"count": 3000000000})", "test.json: count: the value 3000000000 is out of range"},
    {R"({"mask": -1})", "test.json: mask: the value -1 is out of range"},
    {R"({"flag": 1})", "test.json: flag: expected true or false, found an integer"},
    {R"({"mood": "Furious"})",
     "test.json: mood: unknown value 'Furious' for Mood (expected one of Calm, Angry, Asleep)"},
    {R"({"channels": "Move|Fly"})",
     "test.json: channels: unknown value 'Fly' for Channels (expected one of None, Move, Look, Shoot)"},
    {R"({"v3": [1, 2]})", "test.json: v3: expected a 3-vector [x, y, z], found an array of 2"},
    {R"({"color": "#GG0000"})",
     "test.json: color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#GG0000\""},
    {R"({"history": [{"health": 1}, {"health": "x"}]})",
     "test.json: history[1].health: expected an integer, found a string"},
    {R"({"numbers": {"a": 1}})", "test.json: numbers: expected an array, found an object"},
    {R"({"object": {"ref": 99}})",
     "test.json: object: dangling reference: no object with id 99 in this file"},
    {R"({"object": {"id": 99}})",
     "test.json: object: unknown key 'id' in a reference (expected \"ref\" and \"instance\")"},
    {R"({"curve": {"keys": [{"time": 0, "slope": 1}]}})", "test.json: curve.keys[0].slope: unknown field"},
};

TEST_F(JsonArchive, BadFieldsAreContentErrorsNamingFileAndFieldPath)
{
    for (const BadField& test : BAD_FIELDS) {
        SCOPED_TRACE(test.record);
        AllKinds& kinds = Fresh();
        EXPECT_EQ(ErrorOf([&] { engine::ReadFields("test.json", Json::parse(test.record), kinds); }),
                  test.message);
    }
}

TEST_F(JsonArchive, WritingAReferenceOutsideTheFileIsAnError)
{
    AllKinds& kinds = Fresh();
    kinds.object = engine::GameObject::Create("elsewhere");
    EXPECT_EQ(
        ErrorOf([&] { engine::WriteFields(kinds, nullptr, "out.json"); }),
        "out.json: object: cannot write a reference to GameObject 'elsewhere': it is outside this file");
}

} // namespace
