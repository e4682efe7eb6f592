/*
 * Tests Base64 encoding and strict decoding. Published vectors fix the basic results, a round trip
 * covers every byte value, and an exhaustive pass over final quads shows that decoding accepts
 * just the text that encoding writes. The last test feeds malformed texts to Decode and checks
 * that the CryptoError names the problem and its position.
 */
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct Base64Vector
{
    const char* plain;
    const char* encoded;
};

// RFC 4648 section 10.
const Base64Vector RFC4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, MatchesRfc4648Vectors)
{
    for (const Base64Vector& v : RFC4648) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(Base64::Encode(std::string_view(v.plain)), v.encoded);
        EXPECT_EQ(Base64::Decode(v.encoded), ToBytes(v.plain));
    }
}

TEST(Base64Test, RoundTripsEveryByteValueOnOneLineWithTheStandardAlphabet)
{
    Bytes all;
    // 7 is odd, so each run of 256 steps yields every byte value. Three runs put each value at all
    // three positions of a 3-byte group, because 256 leaves a remainder of 1, and the extra byte
    // forces padding at the end.
    for (int i = 0; i < 256 * 3 + 1; ++i) {
        all.push_back(static_cast<std::uint8_t>((i * 7) & 0xff));
    }
    const std::string text = Base64::Encode(all);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
    // The bits 111110 111111 1111 give 62, 63 and, filled with two zeros, 60: '+', '/' and '8'.
    // This pins the two symbols that the URL alphabet replaces.
    EXPECT_EQ(Base64::Encode(Bytes{0xfb, 0xff}), "+/8=");
}

TEST(Base64Test, EveryTextThatDecodesIsTheOneEncodeWrites)
{
    // All last quads of one and two data bytes: exactly one text per byte sequence is accepted.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int accepted = 0;
    for (char a : alphabet)
        for (char b : alphabet) {
            for (const std::string& text : {std::string{a, b, '=', '='}, std::string{'Q', a, b, '='}}) {
                try {
                    EXPECT_EQ(Base64::Encode(Base64::Decode(text)), text);
                    // Reached only when Decode did not throw, so refused quads are not counted.
                    ++accepted;
                } catch (const CryptoError&) {
                }
            }
        }
    // With one byte the second character must have its low four bits zero, leaving 4 of 64
    // choices: 64 x 4 = 256. With two bytes the third must have its low two bits zero, leaving 16.
    EXPECT_EQ(accepted, 256 + 64 * 16) << "one byte: 256 texts; two bytes sharing the first sextet: 64 x 16";
}

// A malformed text and a part of the message it must produce.
struct BadBase64
{
    const char* text;
    const char* problem;
};

TEST(Base64Test, InvalidTextThrowsNamingTheProblem)
{
    // Positions count from zero. The length is checked before the characters, so a single trailing
    // newline is reported as length 5, while the line breaks that bring the text to 12 are
    // reported as a bad character. 'h' has value 33, one more than the valid 'g', and so sets an
    // unused bit.
    const BadBase64 cases[] = {
        {"Zm9", "length 3 is not a multiple of 4"},
        {"Zm9v!A==", "invalid character '!' at position 4"},
        {"Zm 9", "invalid character byte 0x20 at position 2"},
        {"Zm9v\n", "length 5"},
        {"Zm9vYmFy\r\n\r\n", "invalid character byte 0x0d at position 8"},
        {"Zm-_", "invalid character '-' at position 2"},
        {"Zm9vY!9vYmFy", "invalid character '!' at position 5"},
        {"Zm9v\xc3\xa9"
         "m9vYmF",
         "invalid character byte 0xc3 at position 4"},
        {"Zg=v", "padding '=' at position 2 is not at the end"},
        {"Z===", "padding '=' at position 1 is not at the end"},
        {"====", "padding '=' at position 0"},
        {"Zg==Zm8=", "padding '=' at position 2"},
        // Same bytes as "Zg==" and "Zm8=", with the unused bits of the last character set.
        {"Zh==", "the character 'h' at position 1 sets bits past the end of the data"},
        {"Zv==", "the character 'v' at position 1 sets bits"},
        {"Zm9=", "the character '9' at position 2 sets bits"},
        {"Zm9vYm/=", "the character '/' at position 6 sets bits"},
    };
    for (const BadBase64& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Base64::Decode(c.text);
            // Continues with the next case, so one run reports every text that was wrongly
            // accepted.
            ADD_FAILURE() << "accepted";
        } catch (const CryptoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace engine
