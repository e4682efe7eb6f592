/*
 * Holds Base64Cipher to the result of two separate steps, AES-256-CBC and Base64, which serve as
 * the reference. Base64Cipher works through long input in pieces, so the lengths and the damage
 * are placed around the piece boundaries. Both the output and the error messages must equal those
 * of the composed calls, including which error wins when an input has two.
 */
#include "engine/crypto/Base64Cipher.h"
#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"

#include "HexTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using crypto_test::Hex;

const Bytes KEY = Hex("603deb1015ca71be2b73aef0857d7781 1f352c073b6108d72d9810a30914dff4");
const Bytes IV = Hex("000102030405060708090a0b0c0d0e0f");
// The piece the cipher works in: 48 KiB of cipher text, 64 KiB of Base64.
constexpr std::size_t PIECE = 49152;

// The reference result: encrypt everything at once, then encode everything at once.
std::string Composed(std::string_view plain)
{
    return Base64::Encode(Aes256Cbc::Encrypt(plain, KEY, IV));
}

std::string Text(std::size_t length)
{
    std::string text(length, ' ');
    // 131 is odd, so the low byte runs through all 256 values before it repeats, zero bytes
    // included.
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return text;
}

std::string ErrorOf(auto&& call)
{
    try {
        call();
    } catch (const CryptoError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Base64CipherTest, GivesTheComposedTextAndBackForAnyLengthAroundItsPieces)
{
    // Padding moves the cipher length: PIECE - 16 fills exactly one piece, PIECE needs one block
    // more, and 3 * PIECE - 17 ends one block short of three pieces.
    for (std::size_t length :
         {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{47}, PIECE - 16,
          PIECE - 1, PIECE, PIECE + 1, PIECE + 16, 3 * PIECE - 17, 3 * PIECE + 5}) {
        SCOPED_TRACE(length);
        const std::string plain = Text(length);
        const std::string text = Base64Cipher::Encrypt(plain, KEY, IV);
        ASSERT_EQ(text, Composed(plain));
        EXPECT_EQ(Base64Cipher::Decrypt(text, KEY, IV), plain);
    }
}

TEST(Base64CipherTest, RefusesWhatTheComposedCallsRefuseWithTheirMessagesInTheirOrder)
{
    const std::string good = Composed(Text(2 * PIECE + 100));
    const std::string shortText = Composed("short");
    std::string badInSecondPiece = good;
    // PIECE / 3 * 4 is 65536, the Base64 length of one piece, so this index lies ten characters
    // into the second piece.
    badInSecondPiece[PIECE / 3 * 4 + 10] = '!';
    std::string paddingInFirstPiece = good;
    // Overwrites the last two characters of the first piece, where padding would be valid only if
    // the text ended there.
    paddingInFirstPiece.replace(PIECE / 3 * 4 - 2, 2, "==");
    std::string bitsPastTheEnd = shortText;
    // The 16 cipher bytes leave one byte for the last quad, so the text ends in two '=' and the
    // character before them has four unused bits. 'B' has value 1 and sets the lowest of them.
    bitsPastTheEnd[bitsPastTheEnd.size() - 3] = 'B';
    const Bytes wrongKey = Hex("00112233445566778899aabbccddeeff 00112233445566778899aabbccddeeff");
    struct Case
    {
        const char* what;
        std::string text;
        Bytes key;
        Bytes iv;
    };
    const Case cases[] = {
        {"empty", "", KEY, IV},
        {"not quads", good.substr(1), KEY, IV},
        {"a bad character in a later piece", badInSecondPiece, KEY, IV},
        {"padding inside", paddingInFirstPiece, KEY, IV},
        {"bits past the end", bitsPastTheEnd, KEY, IV},
        {"not whole blocks", Base64::Encode(std::string_view("seventeen bytes!!")), KEY, IV},
        {"not whole blocks and bad Base64", "AAA!AAAAAAAAAAAAAAAAAAAAAAAA", KEY, IV},
        {"a wrong key", good, wrongKey, IV},
        {"a short key", good, Bytes(16), IV},
        {"a short key and bad Base64", badInSecondPiece, Bytes(16), IV},
        {"a short IV", shortText, KEY, Bytes(8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference decodes all the Base64 before AES sees the key, so a Base64 error comes
        // before a key error.
        const std::string expected =
            ErrorOf([&] { Aes256Cbc::Decrypt(Base64::Decode(c.text), c.key, c.iv); });
        // Guards the comparison: if neither side failed, the two equal placeholder texts would
        // pass unnoticed.
        ASSERT_NE(expected, "(no error)");
        EXPECT_EQ(ErrorOf([&] { Base64Cipher::Decrypt(c.text, c.key, c.iv); }), expected);
    }
    EXPECT_EQ(ErrorOf([&] { Base64Cipher::Encrypt("x", Bytes(31), IV); }),
              ErrorOf([&] { Aes256Cbc::Encrypt("x", Bytes(31), IV); }));
}

} // namespace
} // namespace engine
