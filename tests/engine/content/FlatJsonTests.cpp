/*
 * Holds FlatJson to the JSON library as its reference. The first two tests put a text through both
 * ParseWithLibrary and Scan, into separate documents, and require the same verdict and, for
 * accepted texts, equal contents. Their texts come from a hand-picked list and from seeded random
 * damage to one valid document. The remaining tests use Parse and look at what callers see: values
 * reached by index, the error report of a refused text, and a document nested far deeper than
 * recursion could follow.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/content/detail/FlatJson.h"

using engine::FlatJson;
using engine::JsonKind;
using OrderedJson = nlohmann::ordered_json;

namespace {

// The scanner must take exactly the texts the library's parser takes, and read them alike.
void ExpectScannerAgrees(const std::string& text)
{
    FlatJson library;
    FlatJson::SyntaxError error;
    const bool accepted = library.ParseWithLibrary(text, error);
    FlatJson scanned;
    const bool scannedOk = scanned.Scan(text);
    // The assertion leaves only this helper, not the test that called it. A caller that wants to
    // stop at the first disagreement has to ask HasFatalFailure.
    ASSERT_EQ(scannedOk, accepted) << (accepted ? "the scanner refused it"
                                                : "the library refused it: " + error.message);
    if (accepted) {
        EXPECT_TRUE(scanned == library);
    } else {
        // A refused text must not leave the values that were read before the error.
        EXPECT_TRUE(scanned.empty());
    }
}

// Takes ints because byte values such as 0xC3 would be a narrowing error in a braced list of
// signed chars. Zero bytes are kept as well, since the text grows by push_back and not from a
// terminated string.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string text;
    for (int byte : bytes)
        text.push_back(static_cast<char>(byte));
    return text;
}

// Texts at the edges of the grammar, the number types and conversions, strings and UTF-8.
std::vector<std::string> EdgeTexts()
{
    // Many entries sit on both sides of a limit. 9223372036854775807 is the largest signed 64-bit
    // integer, 18446744073709551615 the largest unsigned one, and one more fits neither. In UTF-8,
    // ED 9F BF is the last character before the surrogates and ED A0 80 an encoded surrogate; F4
    // 8F BF BF is the last code point and F4 90 80 80 lies beyond it. Texts with a NUL byte state
    // their length, because a string built from a bare literal would end at that byte.
    std::vector<std::string> texts = {
        "",
        " ",
        "{}",
        "[]",
        " [ ] ",
        "{ }",
        "null",
        "true",
        "false",
        "tru",
        "nul",
        "truex",
        "[true,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{\"a\":1 \"b\":2}",
        "[1 2]",
        "[1]]",
        "{\"a\":{}}}",
        "[[]",
        "{\"a\":[1,{\"b\":[]}],\"c\":\"d\"}",
        "\t\r\n[\t1\r,\n2 ]\n",
        "[1]x",
        "[1] [2]",
        "0",
        "-0",
        "-0.0",
        "0.0",
        "01",
        "-01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "1e+",
        "1E2",
        "1e-2",
        "1.5e+10",
        "-1.25E-3",
        "9007199254740993",
        "123456789012345678",
        "1234567890123456789",
        "-123456789012345678",
        "-1234567890123456789",
        "9223372036854775807",
        "-9223372036854775808",
        "-9223372036854775809",
        "18446744073709551615",
        "18446744073709551616",
        "100000000000000000000000",
        "1e308",
        "1.7976931348623157e308",
        "1.7976931348623159e308",
        "1e309",
        "-1e999",
        "1e-400",
        "4.9e-324",
        "2.2250738585072011e-308",
        "0.1",
        "0.30000000000000004",
        "[1e999]",
        "123.456e-789",
        std::string(400, '1'),
        "0." + std::string(400, '0') + "1",
        "\"\"",
        "\"plain\"",
        "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"",
        "\"\\u0041\\u00e9\\u20AC\"",
        "\"\\u0000x\"",
        "\"\\ud83d\\ude00\"",
        "\"\\uD83D\"",
        "\"\\uD83Dx\"",
        "\"\\uD83D\\u0041\"",
        "\"\\uDE00\"",
        "\"\\u12\"",
        "\"\\u12G4\"",
        "\"\\x\"",
        "\"\\",
        "\"open",
        "\"tab\there\"",
        "\"new\nline\"",
        "\"del\x7f\"",
        Bytes({'"', 0xC3, 0xA9, '"'}),
        Bytes({'"', 0xE2, 0x82, 0xAC, '"'}),
        Bytes({'"', 0xF0, 0x9F, 0x98, 0x80, '"'}),
        Bytes({'"', 0xC0, 0x80, '"'}),
        Bytes({'"', 0xC1, 0xBF, '"'}),
        Bytes({'"', 0xE0, 0x80, 0x80, '"'}),
        Bytes({'"', 0xE0, 0x9F, 0xBF, '"'}),
        Bytes({'"', 0xED, 0xA0, 0x80, '"'}),
        Bytes({'"', 0xED, 0x9F, 0xBF, '"'}),
        Bytes({'"', 0xF0, 0x8F, 0xBF, 0xBF, '"'}),
        Bytes({'"', 0xF4, 0x90, 0x80, 0x80, '"'}),
        Bytes({'"', 0xF4, 0x8F, 0xBF, 0xBF, '"'}),
        Bytes({'"', 0xF5, 0x80, 0x80, 0x80, '"'}),
        Bytes({'"', 0xFF, '"'}),
        Bytes({'"', 0x80, '"'}),
        Bytes({'"', 0xC3, '"'}),
        Bytes({'"', 0xE2, 0x82, '"'}),
        Bytes({'"', 0xC3}),
        Bytes({0xEF, 0xBB, 0xBF, '[', ']'}),
        Bytes({0xEF, 0xBB, '[', ']'}),
        Bytes({' ', 0xEF, 0xBB, 0xBF, '[', ']'}),
        Bytes({0xEF, 0xBB, 0xBF}),
        std::string("[1,\0]", 5),
        std::string("\"a\0b\"", 5),
        "[\"\\u0000\"]",
        // The library reads a NUL byte where a token would start as the end of the text.
        std::string("{\"a\":1}\0trailing", 16),
        std::string("{\"a\":1} \0", 9),
        std::string("{\"a\":\0}", 7),
        std::string("12\0", 3),
        std::string("\0", 1),
        // Repeated keys: one member, at its first place, with the last value; small and large objects.
        "{\"a\":1,\"b\":2,\"a\":{\"x\":[3]}}",
        "{\"a\":{\"a\":1,\"a\":2},\"a\":[]}",
    };
    std::string large = "{";
    // Forty members share 25 keys, so k0 to k14 come twice. For example, k0 is written with 0 and
    // again with 25, and must end up as one member in first place holding 25, while k15 to k24
    // keep their only value.
    for (int i = 0; i < 40; ++i)
        large += "\"k" + std::to_string(i % 25) + "\":" + std::to_string(i) + (i + 1 < 40 ? "," : "}");
    texts.push_back(large);
    // Balanced nesting is followed by the same depth with one bracket missing, an error that shows
    // only at the very end of the text.
    texts.push_back(std::string(3000, '[') + std::string(3000, ']'));
    texts.push_back(std::string(3000, '[') + std::string(2999, ']'));
    return texts;
}

TEST(FlatJson, TheScannerTakesAndReadsWhatTheLibraryDoesAtTheEdgesOfTheGrammar)
{
    for (const std::string& text : EdgeTexts()) {
        // Some texts are thousands of bytes long, so the trace shows just the beginning.
        SCOPED_TRACE(text.substr(0, 80));
        ExpectScannerAgrees(text);
    }
}

TEST(FlatJson, TheScannerAgreesWithTheLibraryOnDamagedDocuments)
{
    const std::string document = R"({"weapons": [{"id": 7, "isUnlock": true, "stats": {"kills": [
        {"target": "Zombie-Standard", "count": {"value": 30}}, {"target": "caf\u00e9 \ud83d\ude00", "count": null}],
        "time": 3605.25}, "bullets": [0, -4, 1e3, 2.5E-2, 18446744073709551615]}],
        "player": {"money": {"value": 350}, "level": {"value": 4}}, "playedTime": 0.1, "name": "\u00e9t\u00e9"})";
    // Bytes a damaged or crafted file brings: structure, escapes, UTF-8 leads and continuations, digits.
    const std::string alphabet = Bytes(
        {'{',  '}', '[', ']',  ',',  ':',  '"',  '\\', 'u',  'e',  'E',  '-',  '+',  '.',  '0', '9', ' ',
         '\n', 't', 'n', 0x00, 0x1F, 0x7F, 0x80, 0xBF, 0xC2, 0xE0, 0xED, 0xF0, 0xF4, 0xFF, 'D', '8', 'C'});
    // The fixed seed repeats the same sequence of damage on every run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 random(20261218);
    constexpr int CASES = 4000;
    for (int i = 0; i < CASES; ++i) {
        std::string text = document;
        const int edits = std::uniform_int_distribution<int>(1, 4)(random);
        // Edits build on each other: a later one picks its position in the text that the earlier
        // ones left.
        for (int e = 0; e < edits; ++e) {
            // Needs a text that is not empty, because size() - 1 would otherwise wrap around to a
            // huge position. The check at the end of the loop keeps this true.
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
            const char byte =
                alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
            switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:
                text[at] = byte;
                break;
            case 1:
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
                break;
            case 2:
                text.erase(at, 1);
                break;
            default:
                // Cuts the text off before the chosen position. Position 0 leaves nothing, as does
                // erasing the only byte of a text.
                text.resize(at);
                break;
            }
            if (text.empty()) text = "{";
        }
        SCOPED_TRACE(text);
        ExpectScannerAgrees(text);
        // Ends at the first disagreement, so that one text is reported and not thousands.
        if (HasFatalFailure()) return;
    }
}

TEST(FlatJson, HoldsWhatTheLibrarysDocumentHolds)
{
    const std::string text =
        R"({"b": [1, -2, 3.5, "x\u00e9", null, true, {}], "a": {"n": 18446744073709551615},
                                 "b": {"again": -0.0, "last": "wins"}, "c": 1e2})";
    FlatJson document;
    FlatJson::SyntaxError error;
    ASSERT_TRUE(document.Parse(text, error));
    // The limit of 1000 values is far more than this text has, so the whole document is compared.
    // The library's ordered type also makes the order of the members count.
    EXPECT_EQ(document.ToJson(document.root(), 1000), OrderedJson::parse(text));

    const FlatJson::Index root = document.root();
    // Four members are written, but "b" comes twice, which leaves b, a and c.
    ASSERT_EQ(document.size(root), 3u) << "the repeated key is one member";
    EXPECT_EQ(document.key(root, 0), "b");
    const FlatJson::Index b = document.member(root, 0);
    // The first "b" was an array and the second an object, so the kind alone tells which value was
    // kept.
    ASSERT_EQ(document.kind(b), JsonKind::Object) << "the last value, at the first place";
    EXPECT_EQ(document.string(*document.Find(b, "last")), "wins");
    EXPECT_FALSE(document.Find(b, "missing"));
    const FlatJson::Index n = *document.Find(document.member(root, 1), "n");
    EXPECT_EQ(document.kind(n), JsonKind::Unsigned);
    EXPECT_EQ(document.unsignedInteger(n), 18446744073709551615u);
    const FlatJson::Index c = *document.Find(root, "c");
    // The exponent makes 1e2 a float even though its value is whole.
    EXPECT_EQ(document.kind(c), JsonKind::Float);
    EXPECT_EQ(document.number(c), 100.0);
}

TEST(FlatJson, ARefusedTextHasTheLibrarysReport)
{
    FlatJson document;
    FlatJson::SyntaxError error;
    // After the last comma the parser expects a value and finds a bracket. 101 is the library's
    // number for a syntax error and 406 the one for a number out of range.
    ASSERT_FALSE(document.Parse("{\"a\": [1, 2,]}", error));
    EXPECT_TRUE(document.empty());
    EXPECT_TRUE(error.isParseError);
    EXPECT_EQ(error.id, 101);
    EXPECT_NE(error.message.find("syntax error while parsing value"), std::string::npos) << error.message;

    // The same document and error object are used again, so the second report has to replace the
    // first completely.
    ASSERT_FALSE(document.Parse("[1e999]", error));
    EXPECT_FALSE(error.isParseError) << "a number too large for a double is the library's range error";
    EXPECT_EQ(error.id, 406);
    EXPECT_EQ(error.token, "1e999");
}

TEST(FlatJson, APartOfADeepValueComesOutWithoutRecursion)
{
    // A walk that used one call per level would run out of stack at this depth.
    constexpr std::size_t DEPTH = 200000;
    const std::string text = std::string(DEPTH, '[') + "1" + std::string(DEPTH, ']');
    FlatJson document;
    FlatJson::SyntaxError error;
    ASSERT_TRUE(document.Parse(text, error));
    // Only a small part is turned into a library value, because dump itself recurses. Each of the
    // first 41 values is an array inside the one before; the innermost comes out empty since its
    // content would be the 42nd value.
    const std::string shown = document.ToJson(document.root(), 41).dump();
    EXPECT_EQ(shown, std::string(41, '[') + std::string(41, ']')) << "its first 41 values, in text order";
    // Comparing has to cope with this depth too.
    EXPECT_TRUE(document == document);
}

} // namespace
