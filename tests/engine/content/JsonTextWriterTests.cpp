/*
 * Holds the text streamed straight from an object's fields to what the JSON library dumps for a
 * document built from the same fields. Streamed and Dumped take the same object, indent and namer,
 * so a difference between their strings comes from the way of writing alone. The writer is driven
 * in a fixed order: Begin, the object's VisitFields, then Finish. Broken UTF-8 and a repeated key
 * are recorded on the writer and read after the visit, while a reference that cannot be written
 * throws on both paths.
 */
#include "ContentTestSupport.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/content/detail/JsonTextWriter.h"

using contenttest::AllKinds;
using contenttest::ContentTest;
using engine::Json;

namespace {

// Names the objects of one "file" for references to them.
class TestNamer final : public engine::IReferenceNamer
{
public:
    // Keyed by address, so an object has an id only if the test put that very object in the map.
    std::unordered_map<const engine::Object*, std::int64_t> ids;
    std::optional<std::int64_t> LocalId(const engine::Object& object) override
    {
        const auto found = ids.find(&object);
        // An empty result, rather than an invented number, tells the caller that the object has no
        // id here.
        if (found == ids.end()) return std::nullopt;
        return found->second;
    }
};

class JsonTextWriting : public ContentTest
{
protected:
    // The text streamed from the object's fields, checked to have nothing the writer had to report.
    template <class T>
    static std::string Streamed(T& object, int indent, engine::IReferenceNamer* namer = nullptr)
    {
        engine::JsonTextWriter writer("out.json", namer, indent);
        writer.Begin();
        object.VisitFields(writer);
        EXPECT_FALSE(writer.repeatedKey());
        // The streamed message is evaluated only when the expectation fails, so an empty textError
        // is not dereferenced on success.
        EXPECT_FALSE(writer.textError()) << *writer.textError();
        return writer.Finish();
    }
    // What the library writes of the document the document writer builds.
    template <class T>
    static std::string Dumped(T& object, int indent, engine::IReferenceNamer* namer = nullptr)
    {
        return engine::WriteFields(object, namer, "out.json")
            .dump(indent, ' ', false, Json::error_handler_t::strict);
    }
};

// For the library, -1 means one compact line, while 0 still breaks lines but indents them by
// nothing.
constexpr int INDENTS[] = {-1, 0, 2, 4};

TEST_F(JsonTextWriting, TheTextIsTheDocumentsForEveryFieldKind)
{
    Write("settings/Target.asset.json", R"({"type": "TestSettings", "fields": {"damage": 3}})");
    auto* settings = assets().Load<contenttest::TestSettings>("settings/Target.asset.json");
    ASSERT_NE(settings, nullptr);
    engine::GameObject* owner = engine::GameObject::Create("owner");
    AllKinds& kinds = *owner->AddComponent<AllKinds>();
    auto* probe = owner->AddComponent<contenttest::Probe>();
    TestNamer namer;
    namer.ids[owner] = 1;
    namer.ids[probe] = 7;

    kinds.flag = true;
    kinds.count = std::numeric_limits<std::int32_t>::min();
    kinds.big = std::numeric_limits<std::int64_t>::max();
    kinds.mask = std::numeric_limits<std::uint32_t>::max();
    // The float nearest 0.1 becomes 0.10000000149011612 when widened to double, so both paths must
    // agree on the precision they print.
    kinds.ratio = 0.1f;
    kinds.precise = 1e300;
    kinds.text =
        "quote \" backslash \\ slash / \x01\x1f\b\f\n\r\t del \x7f caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
    kinds.v2 = {-0.0f, 3.0f};
    // JSON has no number for NaN or the infinities, so both paths must agree on a substitute.
    kinds.v3 = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                -std::numeric_limits<float>::infinity()};
    kinds.v4 = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), 1e20f, 1e-7f};
    kinds.rotation = engine::Quaternion(0.5f, -0.5f, 0.25f, 1.0f / 3.0f);
    kinds.color = engine::Color(1.0f, 0.5019608f, 0.0f, 0.25f);
    kinds.area = engine::Rect(1.0f, 2.0f, 30.5f, 40.0f);
    kinds.mood = static_cast<contenttest::Mood>(3);
    kinds.channels = static_cast<contenttest::Channels>(5);
    kinds.numbers = {3, -1, 0};
    kinds.triple = {0.1f, 0.2f, 0.3f};
    // The library writes an empty array as [] even when indenting, so the writer must not break
    // the line inside one.
    kinds.stats.weights = {};
    kinds.history = {contenttest::Stats{1, {0.25f, 2.0f}}, contenttest::Stats{}};
    kinds.curve.AddKey(0.0f, 1.0f);
    kinds.curve.AddKey(1.0f, 2.0f);
    kinds.object = owner;
    kinds.probe = probe;
    kinds.settings = settings;

    for (int indent : INDENTS) {
        SCOPED_TRACE(indent);
        EXPECT_EQ(Streamed(kinds, indent, &namer), Dumped(kinds, indent, &namer));
    }

    // The other spellings of enumerations and doubles: a name, flags as names, no value, the edges.
    kinds.mood = contenttest::Mood::Asleep;
    kinds.channels = static_cast<contenttest::Channels>(12);
    kinds.precise = -0.0;
    kinds.object = nullptr;
    // Covers the sign of negative zero, the smallest positive double, a fraction without an exact
    // binary form, a whole number held as a double, and two values JSON cannot express as numbers.
    for (double precise : {-0.0, 5e-324, 0.1, 123456789.0, std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::infinity()}) {
        kinds.precise = precise;
        SCOPED_TRACE(precise);
        EXPECT_EQ(Streamed(kinds, 4, &namer), Dumped(kinds, 4, &namer));
    }
    kinds.channels = contenttest::Channels::None;
    EXPECT_EQ(Streamed(kinds, -1, &namer), Dumped(kinds, -1, &namer));
}

TEST_F(JsonTextWriting, ATextThatIsNotUtf8IsReportedWithTheLibrarysMessage)
{
    AllKinds& kinds = *engine::GameObject::Create("kinds")->AddComponent<AllKinds>();
    // In turn: a byte that cannot occur in UTF-8, a three-byte sequence that ends after two bytes,
    // and a zero character spelled in two bytes, which UTF-8 forbids.
    for (const char* bad : {"bad \xff byte", "cut \xE2\x82", "\xC0\x80 overlong"}) {
        SCOPED_TRACE(bad);
        kinds.text = bad;
        std::string expected;
        try {
            Dumped(kinds, 4);
            ADD_FAILURE() << "the library wrote it";
        } catch (const nlohmann::json::exception& error) {
            expected = error.what();
        }
        // The writer is driven by hand because Streamed expects no text error. The visit itself
        // does not throw; the message waits on the writer.
        engine::JsonTextWriter writer("out.json", nullptr, 4);
        writer.Begin();
        kinds.VisitFields(writer);
        ASSERT_TRUE(writer.textError());
        EXPECT_EQ(*writer.textError(), expected);
    }
}

// Visits the name "a" again after "b", with another value, so the repetition is neither adjacent
// nor identical.
struct Twice
{
    int a = 1;
    int b = 2;
    void VisitFields(engine::FieldVisitor& visitor)
    {
        engine::Field(visitor, "a", a);
        engine::Field(visitor, "b", b);
        engine::Field(visitor, "a", b);
    }
};

TEST_F(JsonTextWriting, AFieldNamedTwiceIsReportedAndAReferenceOutsideTheFileThrowsAsTheDocumentDoes)
{
    Twice twice;
    engine::JsonTextWriter writer("out.json", nullptr, -1);
    writer.Begin();
    twice.VisitFields(writer);
    EXPECT_TRUE(writer.repeatedKey());

    AllKinds& kinds = *engine::GameObject::Create("kinds")->AddComponent<AllKinds>();
    kinds.history = {contenttest::Stats{}};
    kinds.object = engine::GameObject::Create("elsewhere");
    // The library path's message is first held to a literal and then used as the expectation for
    // the streamed path, so the two cannot drift together unnoticed.
    const std::string expected = ErrorOf([&] { Dumped(kinds, -1); });
    EXPECT_EQ(
        expected,
        "out.json: object: cannot write a reference to GameObject 'elsewhere': it is outside this file");
    EXPECT_EQ(ErrorOf([&] { Streamed(kinds, -1); }), expected);
}

} // namespace
