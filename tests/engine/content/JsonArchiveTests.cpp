/*
 * Checks how ReadFields fills a component from a JSON record and how WriteFields turns it back
 * into JSON. Most cases are rows of tables: a small record beside either the text it is written
 * back as or the full error message. A row works on a newly made component, so values from earlier
 * rows cannot hide a mistake. Records are read under the name "test.json", which then opens the
 * expected messages, followed by the path of the field and the problem.
 */
#include "ContentTestSupport.h"

#include <cmath>
#include <limits>

#include "engine/content/detail/JsonArchive.h"

using contenttest::AllKinds;
using contenttest::ContentTest;
using engine::Json;

namespace {

class JsonArchive : public ContentTest
{
protected:
    // Makes a new object on each call, so the component starts from the defaults of its type.
    // Objects from earlier calls are not removed here.
    AllKinds& Fresh()
    {
        engine::GameObject* object = engine::GameObject::Create("kinds");
        return *object->AddComponent<AllKinds>();
    }
};

// One value of one field, before and after a round trip. The two texts differ where content allows
// several spellings: the colour "#FF000080" comes back as four numbers, with 0x80 as 128 / 255 =
// 0.5019608.
struct RoundTrip
{
    const char* field;
    const char* input;   // the value as authored
    // Compared with the dumped text, so the form of a number counts: a whole number in a float
    // field comes back as 1.0, while 7.0 in an integer field comes back as 7. An enum value with a
    // name is written by that name, as 7 becomes "Asleep" for mood, and one without a name stays a
    // number, as 3 does.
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

// Flags come back in the order of their type, not of the input: ["Look", "Move"] is written as
// "Move|Look". Curve keys are sorted by time, so the key at time 1 moves behind the one at time 0,
// and the parts a key left out are written with their defaults.
TEST_F(JsonArchive, EveryFieldKindReadsAndWritesBack)
{
    for (const RoundTrip& test : ROUND_TRIPS) {
        SCOPED_TRACE(std::string(test.field) + " = " + test.input);
        AllKinds& kinds = Fresh();
        // The record has a single member, so all other fields keep their defaults and only the
        // tested one is looked up in the result.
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
    // These values differ from the defaults, or the test could not tell a field that was left
    // alone from one that was reset. For stats.health the default is 100, as the table above
    // shows.
    kinds.count = 9;
    kinds.stats.health = 3;
    // The inner record names only weights. Reading it must change the existing stats in place,
    // because building a new one would bring health back to 100.
    engine::ReadFields("test.json", Json::parse(R"({"text": "x", "stats": {"weights": [1]}})"), kinds);
    EXPECT_EQ(kinds.count, 9);
    EXPECT_EQ(kinds.stats.health, 3);
    EXPECT_EQ(kinds.text, "x");

    Json written = engine::WriteFields(kinds);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    // The order comes from the description of the type, not from the record or the alphabet:
    // "text" is the first key that was read but the seventh one written. Adding or moving a field
    // in AllKinds means changing this list.
    const std::vector<std::string> expected = {
        "flag",    "count",    "big",    "mask",         "ratio", "precise",  "text",    "v2",     "v3",
        "v4",      "rotation", "color",  "area",         "mood",  "channels", "numbers", "triple", "stats",
        "history", "curve",    "object", "transformRef", "probe", "settings", "onHit",   "onCount"};
    EXPECT_EQ(keys, expected);
    // An event without listeners is written with an empty list and not left out.
    EXPECT_EQ(written["onHit"].dump(), R"({"listeners":[]})");
}

TEST_F(JsonArchive, EulerAnglesInContentBecomeTheSameRotationAsInCode)
{
    AllKinds& kinds = Fresh();
    engine::ReadFields("test.json", Json::parse(R"({"rotation": {"euler": [30, 45, 60]}})"), kinds);
    engine::Quaternion expected = engine::Quaternion::Euler(30, 45, 60);
    // The parts are compared one by one, so the signs have to match as well. The negated
    // quaternion would be the same rotation but would fail here.
    EXPECT_FLOAT_EQ(kinds.rotation.x, expected.x);
    EXPECT_FLOAT_EQ(kinds.rotation.y, expected.y);
    EXPECT_FLOAT_EQ(kinds.rotation.z, expected.z);
    EXPECT_FLOAT_EQ(kinds.rotation.w, expected.w);
}

// A record that must be refused and the complete message for it. The message is compared as a
// whole, so a change of wording in the reader has to be made here too.
struct BadField
{
    const char* record;
    const char* message;
};

// Paths join members with dots and elements with their index, counted from 0. In the history row
// the first element is good and the second is not, so the path must say history[1].health. Where
// several names can be given, only the wrong one is reported: "Move|Fly" complains about 'Fly'
// alone.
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
        // A new component for each row, since a refused record may already have changed fields
        // before the error.
        AllKinds& kinds = Fresh();
        EXPECT_EQ(ErrorOf([&] { engine::ReadFields("test.json", Json::parse(test.record), kinds); }),
                  test.message);
    }
}

// Every numeric path of the reader: a number its field cannot hold is an error, not a wrapped,
// infinite or dropped value.
const BadField OUT_OF_RANGE[] = {
    {R"({"int8": 128})", "test.json: int8: the value 128 is out of range"},
    {R"({"int8": -129})", "test.json: int8: the value -129 is out of range"},
    {R"({"uint8": 300})", "test.json: uint8: the value 300 is out of range"},
    {R"({"uint8": -1})", "test.json: uint8: the value -1 is out of range"},
    {R"({"int16": -70000})", "test.json: int16: the value -70000 is out of range"},
    {R"({"uint16": 65536.0})", "test.json: uint16: the value 65536.0 is out of range"},
    {R"({"uint64": -1})", "test.json: uint64: the value -1 is out of range"},
    {R"({"uint64": 9223372036854775808})",
     "test.json: uint64: the value 9223372036854775808 is out of range"},
    {R"({"bytes": [1, 128]})", "test.json: bytes[1]: the value 128 is out of range"},
    {R"({"grade": 256})", "test.json: grade: the value 256 is out of range for Grade"},
    {R"({"grade": -1})", "test.json: grade: the value -1 is out of range for Grade"},
    {R"({"sides": 40000})", "test.json: sides: the value 40000 is out of range for Sides"},
    {R"({"mood": 4294967296})", "test.json: mood: the value 4294967296 is out of range for Mood"},
    {R"({"mood": 18446744073709551615})",
     "test.json: mood: the value 18446744073709551615 is out of range for Mood"},
    {R"({"ratio": 1e300})", "test.json: ratio: the value 1e+300 is out of range for a float"},
    {R"({"ratio": -3.5e38})", "test.json: ratio: the value -3.5e+38 is out of range for a float"},
    {R"({"position": [0, 1e39, 0]})", "test.json: position[1]: the value 1e+39 is out of range for a float"},
    {R"({"position": {"z": -1e300}})",
     "test.json: position.z: the value -1e+300 is out of range for a float"},
    {R"({"rotation": [0, 0, 0, 1e39]})",
     "test.json: rotation[3]: the value 1e+39 is out of range for a float"},
    {R"({"rotation": {"euler": [0, 1e39, 0]}})",
     "test.json: rotation.euler[1]: the value 1e+39 is out of range for a float"},
    {R"({"tint": [1, 1, 1e39]})", "test.json: tint[2]: the value 1e+39 is out of range for a float"},
    {R"({"tint": {"a": 1e39}})", "test.json: tint.a: the value 1e+39 is out of range for a float"},
    {R"({"area": {"width": 1e39}})", "test.json: area.width: the value 1e+39 is out of range for a float"},
    {R"({"triple": [1, 2, 3, 4, 5]})", "test.json: triple: expected at most 3 values, found 5"},
    {R"({"curve": {"keys": [{"time": 0}, {"time": "NaN", "value": 1}]}})",
     "test.json: curve.keys[1].time: must be a finite number"},
    {R"({"curve": {"keys": [{"time": "-Infinity"}]}})",
     "test.json: curve.keys[0].time: must be a finite number"},
    {R"({"curve": {"keys": [{"time": 0, "value": 1e39}]}})",
     "test.json: curve.keys[0].value: the value 1e+39 is out of range for a float"},
    {R"({"curve": {"postWrapMode": 4294967296}})",
     "test.json: curve.postWrapMode: the value 4294967296 is out of range for WrapMode"},
    {R"({"onRatio": {"listeners": [{"floatArgument": 1e39}]}})",
     "test.json: onRatio.listeners[0].floatArgument: the value 1e+39 is out of range for a float"},
};

// The range is checked on the number as written, before it is converted. Otherwise 300 would
// become 44 in a uint8 field, and 4294967296 would become 0 in a 32-bit enum and pass for a valid
// value. Array elements and the parts of vectors are checked in the same way, with their index or
// name in the path.
TEST_F(JsonArchive, NumbersOutOfTheRangeOfTheirFieldAreContentErrors)
{
    for (const BadField& test : OUT_OF_RANGE) {
        SCOPED_TRACE(test.record);
        auto* numbers = engine::GameObject::Create("numbers")->AddComponent<contenttest::Numbers>();
        EXPECT_EQ(ErrorOf([&] { engine::ReadFields("test.json", Json::parse(test.record), *numbers); }),
                  test.message);
    }
}

TEST_F(JsonArchive, NumbersAtTheEndsOfTheirRangeAreRead)
{
    auto* numbers = engine::GameObject::Create("numbers")->AddComponent<contenttest::Numbers>();
    // The counterpart of the table above: these integers are the last ones accepted, and one step
    // further is an error, as with 255 here and 256 there for grade.
    engine::ReadFields("test.json", Json::parse(R"({
        "int8": -128, "uint8": 255, "int16": -32768, "uint16": 65535, "uint64": 9223372036854775807,
        "bytes": [127, -128], "grade": 255, "sides": -32768, "mood": -2147483648,
        "ratio": 3.4028235e38, "position": [-3.4028235e38, 1e-50, 0], "triple": [7],
        "curve": {"keys": [{"time": 0, "value": 1, "outTangent": "Infinity"}]}})"),
                       *numbers);
    EXPECT_EQ(numbers->int8, -128);
    EXPECT_EQ(numbers->uint8, 255);
    EXPECT_EQ(numbers->int16, -32768);
    EXPECT_EQ(numbers->uint16, 65535);
    // For this unsigned field the accepted range ends at the largest signed 64-bit value; the
    // table above refuses the next number.
    EXPECT_EQ(numbers->uint64, 9223372036854775807u);
    EXPECT_EQ(numbers->bytes, (std::vector<std::int8_t>{127, -128}));
    EXPECT_EQ(static_cast<int>(numbers->grade), 255);
    EXPECT_EQ(static_cast<int>(numbers->sides), -32768);
    EXPECT_EQ(static_cast<int>(numbers->mood), -2147483647 - 1);
    // As a double, 3.4028235e38 lies slightly above the largest float and only rounds to it. A
    // check that compared the double directly with that maximum would refuse a number the writer
    // itself produces.
    EXPECT_EQ(numbers->ratio, std::numeric_limits<float>::max())
        << "the largest float, as the writer writes it";
    EXPECT_EQ(numbers->position.x, -std::numeric_limits<float>::max());
    EXPECT_EQ(numbers->position.y, 0.0f) << "below the smallest float is zero, not an error";
    EXPECT_EQ(numbers->triple, (std::array<int, 3>{7, 0, 0})) << "a shorter array keeps the defaults";
    // Only the time of a key has to be finite. A tangent may be infinite, which JSON cannot write
    // as a number and so spells as a string.
    EXPECT_TRUE(std::isinf(numbers->curve[0].outTangent)) << "an infinite tangent is a step";

    Json written = engine::WriteFields(*numbers);
    // This is the short form for a float. Widened to a double and dumped as such, the same value
    // would come out with many more digits.
    EXPECT_EQ(written["ratio"].dump(), "3.4028235e+38");
    auto* again = engine::GameObject::Create("again")->AddComponent<contenttest::Numbers>();
    // Reads the written text into a second component, which shows that the largest float survives
    // saving and loading unchanged.
    engine::ReadFields("test.json", written, *again);
    EXPECT_EQ(again->ratio, numbers->ratio);
}

// A null reference is written as null, as the first table shows, but a live object outside the
// file has nothing in the file that could stand for it. Writing null for it would lose the link
// silently, so an error names the field and the object.
TEST_F(JsonArchive, WritingAReferenceOutsideTheFileIsAnError)
{
    AllKinds& kinds = Fresh();
    kinds.object = engine::GameObject::Create("elsewhere");
    EXPECT_EQ(
        ErrorOf([&] { engine::WriteFields(kinds, nullptr, "out.json"); }),
        "out.json: object: cannot write a reference to GameObject 'elsewhere': it is outside this file");
}

} // namespace
