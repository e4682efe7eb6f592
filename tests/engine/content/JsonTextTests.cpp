/*
 * Checks ParseJsonText, first alone and then through the loaders built on it. The first tests
 * compare complete messages with their line and column, find the exact depth at which nesting is
 * refused, and replace the wording and the exception type. The later ones put the same errors into
 * asset, template, scene and project files, and also look at what is left after the failure: the
 * failed load adds nothing, and project settings already in use remain.
 */
#include "ContentTestSupport.h"

#include "engine/content/detail/JsonArchive.h"
#include "engine/content/detail/JsonText.h"
#include "engine/scene/Scene.h"

using contenttest::ContentTest;
using contenttest::TestSettings;
using engine::Json;

namespace {

// Returns the message of the content error, or an empty string when the text is accepted. Other
// exceptions pass through and fail the test.
std::string ParseError(std::string_view text, const engine::JsonTextOptions& options = {})
{
    try {
        engine::ParseJsonText<Json>(text, "a.json", options);
    } catch (const engine::ContentException& error) {
        return error.what();
    }
    return {};
}

// Nested(2) is "[[]]": balanced, and exactly as deep as the number given.
std::string Nested(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonText, ErrorsOfTheJsonLibraryNameTheFileLineAndColumn)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Lines and columns count from 1. A number that is too large is reported where it starts,
    // column 7 for {"a": 1e999}. A text that ends too early is reported one past its end: {"type":
    // with its trailing space has 9 characters, so the column is 10.
    const Case cases[] = {
        {R"({"type": )",
         "a.json: invalid JSON: line 1, column 10: syntax error while parsing value - unexpected "
         "end of input; expected '[', '{', or a literal"},
        {R"({"a": 1e999})", "a.json: invalid JSON: line 1, column 7: the number 1e999 is too large"},
        {"{\n  \"a\": [1,\n    -2e400]}",
         "a.json: invalid JSON: line 3, column 5: the number -2e400 is too large"},
        {"[1] x",
         "a.json: invalid JSON: line 1, column 5: syntax error while parsing value - invalid literal; "
         "last read: '1] x'; expected end of input"},
        {"[\"\\ud800\"]",
         "a.json: invalid JSON: line 1, column 9: syntax error while parsing value - invalid "
         "string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: "
         "'\"\\ud800\"'"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(ParseError(test.text), test.message);
    }
    // In range: the largest double and integers too large for 64 bits (read as doubles) are numbers.
    EXPECT_EQ(engine::ParseJsonText<Json>("[1.7976931348623157e308, 18446744073709551616]", "a.json")[1],
              1.8446744073709552e19);
}

TEST(JsonText, NestingDeeperThanTheLimitIsAnErrorAtTheBracketThatGoesTooDeep)
{
    // The limit itself is still accepted; the errors begin one level deeper.
    Json deepest = engine::ParseJsonText<Json>(Nested(engine::MAX_JSON_DEPTH), "a.json");
    EXPECT_TRUE(deepest.is_array());
    EXPECT_EQ(
        ParseError("\n" + Nested(engine::MAX_JSON_DEPTH + 1)),
        "a.json: invalid JSON: line 2, column 513: arrays and objects nested more than 512 levels deep");
    // The object takes one level, so the 512th bracket of the array is the 513th level. The 8
    // characters before the array put it in column 520.
    EXPECT_EQ(ParseError("{\"[[[\": " + Nested(engine::MAX_JSON_DEPTH) + "}"),
              "a.json: invalid JSON: line 1, column 520: arrays and objects nested more than 512 levels deep")
        << "brackets inside strings do not count";
}

// Joins the three parts with bars so that the test can see what was passed in each. The exception
// is deliberately not a content error, which shows that the parser threw nothing of its own.
[[noreturn]] void RaiseOwn(const std::string& file, const std::string& field, const std::string& problem)
{
    throw std::invalid_argument(file + "|" + field + "|" + problem);
}

TEST(JsonText, ALoaderGivesItsOwnWordsAndItsOwnException)
{
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // and leaves out the library's own words after it.
    EXPECT_EQ(ParseError("[", {.invalid = "is not valid JSON"})
                  .rfind("a.json: is not valid JSON: line 1, column 2: ", 0),
              0u);
    try {
        engine::ParseJsonText<nlohmann::json>("[1e999]", "b.json",
                                              {.invalid = "not JSON", .raise = RaiseOwn});
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        // The field is empty, as the two bars in a row show, because the error concerns the text
        // of the file and not one of its fields.
        EXPECT_STREQ(error.what(), "b.json||not JSON: line 1, column 2: the number 1e999 is too large");
    }
}

// Every content file goes through the same parse: a number too large for a double, or a document
// nested too deep, is a content error naming the file, and nothing of the failed load stays.
class ContentFiles : public ContentTest
{
};

TEST_F(ContentFiles, ANumberTooLargeForADoubleIsAContentErrorAndLeavesNothingBehind)
{
    Write("settings/Huge.asset.json", R"({"type": "TestSettings", "fields": {"damage": 1e999}})");
    EXPECT_EQ(ErrorOf([&] { assets().Load<TestSettings>("settings/Huge.asset.json"); }),
              "settings/Huge.asset.json: invalid JSON: line 1, column 47: the number 1e999 is too large");
    // The failed asset must not count as loaded.
    EXPECT_FALSE(assets().IsLoaded("settings/Huge.asset.json"));

    Write("templates/huge.template.json", R"({"transform": {"localPosition": [0, 2e400, 0]}})");
    EXPECT_EQ(ErrorOf([&] { assets().Load<engine::Template>("templates/huge.template.json"); }),
              "templates/huge.template.json: invalid JSON: line 1, column 37: the number 2e400 is too large");

    // Taken before the attempt, so the later check does not depend on how many scenes the test
    // starts with.
    const int scenes = engine::SceneManager::sceneCount();
    // Object A is valid and comes before the bad number in B. It would be left in the world if
    // objects were created before the whole text had been parsed.
    Write("scenes/Broken.scene.json",
          "{\"objects\": [{\"name\": \"A\"},\n {\"name\": \"B\", \"layer\": -1e999}]}");
    EXPECT_EQ(ErrorOf([&] { engine::SceneManager::LoadScene("Broken"); }),
              "scenes/Broken.scene.json: invalid JSON: line 2, column 25: the number -1e999 is too large");
    EXPECT_EQ(h.world().objectCount(), 0u);
    EXPECT_EQ(engine::SceneManager::sceneCount(), scenes);

    // Overwrites the project file on disk while its earlier settings are in use. They may only be
    // replaced once the new text has been read, so both the scene list and the running time
    // settings must be unchanged afterwards.
    Write("project.json", R"({"time": {"fixedTimestep": 1e999}})");
    EXPECT_EQ(ErrorOf([&] { content().ReloadProject(); }),
              "project.json: invalid JSON: line 1, column 28: the number 1e999 is too large");
    EXPECT_EQ(content().project().scenes.size(), 3u) << "the settings in use stay";
    EXPECT_FLOAT_EQ(h.runtime().time().maximumDeltaTime, 0.25f);
}

TEST_F(ContentFiles, ADocumentNestedTooDeepIsAContentError)
{
    // Kept as written until the navigation module reads it: a copy would recurse as deep as it nests.
    Write("project.json", "{\"navigation\": {\"tiles\": " + Nested(100000) + "}}");
    // The two objects are levels 1 and 2, so the 511th bracket is the 513th level. With 25
    // characters before the first bracket, that is column 536.
    EXPECT_EQ(
        ErrorOf([&] { content().ReloadProject(); }),
        "project.json: invalid JSON: line 1, column 536: arrays and objects nested more than 512 levels "
        "deep");
    EXPECT_EQ(content().project().scenes.size(), 3u);
}

} // namespace
