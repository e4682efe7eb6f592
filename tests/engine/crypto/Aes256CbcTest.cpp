/*
 * Tests AES-256 in CBC mode, first against published vectors and then by round trips and damaged
 * input. The vectors carry no padding, so they need Padding::None; the calls without that argument
 * add padding on encryption and check it on decryption. Failures arrive as CryptoError, and
 * ErrorOf turns them into text so that a test can look for the part of the message that matters.
 */
#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/CryptoError.h"

#include "HexTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using crypto_test::Hex;

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt) and F.2.6 (CBC-AES256.Decrypt): four blocks, no padding.
const Bytes NIST_KEY = Hex("603deb1015ca71be2b73aef0857d7781 1f352c073b6108d72d9810a30914dff4");
const Bytes NIST_IV = Hex("000102030405060708090a0b0c0d0e0f");
const Bytes NIST_PLAIN = Hex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
                             "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
const Bytes NIST_CIPHER = Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d"
                              "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b");

// Runs the call and returns the message of its CryptoError, or a fixed text when nothing was
// thrown. Other exception types pass through and fail the test.
std::string ErrorOf(auto&& call)
{
    try {
        call();
    } catch (const CryptoError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(Aes256CbcTest, MatchesNistVectorsWithoutPadding)
{
    EXPECT_EQ(Aes256Cbc::Encrypt(NIST_PLAIN, NIST_KEY, NIST_IV, Aes256Cbc::Padding::None), NIST_CIPHER);
    EXPECT_EQ(Aes256Cbc::Decrypt(NIST_CIPHER, NIST_KEY, NIST_IV, Aes256Cbc::Padding::None), NIST_PLAIN);
}

TEST(Aes256CbcTest, PaddedEncryptionStartsWithTheNistBlocksAndAddsAFullPaddingBlock)
{
    const Bytes cipher = Aes256Cbc::Encrypt(NIST_PLAIN, NIST_KEY, NIST_IV);
    // The 64 plain bytes already fill four blocks, yet padding still adds a fifth, giving 80
    // bytes. Without it the decryption could not tell padding from data.
    ASSERT_EQ(cipher.size(), NIST_PLAIN.size() + 16);
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 64), NIST_CIPHER);
    EXPECT_EQ(Aes256Cbc::Decrypt(cipher, NIST_KEY, NIST_IV), NIST_PLAIN);

    // The padding block decrypts, without the padding check, to sixteen bytes of 0x10.
    const Bytes raw = Aes256Cbc::Decrypt(cipher, NIST_KEY, NIST_IV, Aes256Cbc::Padding::None);
    EXPECT_EQ(Bytes(raw.begin() + 64, raw.end()), Bytes(16, 0x10));
}

TEST(Aes256CbcTest, RoundTripsEveryLengthAroundTheBlockSize)
{
    // Lengths 0 to 49 cover empty input and both sides of the boundaries at 16, 32 and 48.
    for (std::size_t length = 0; length <= 49; ++length) {
        SCOPED_TRACE(length);
        Bytes plain(length);
        for (std::size_t i = 0; i < length; ++i) {
            plain[i] = static_cast<std::uint8_t>(i * 31 + 7);
        }
        const Bytes cipher = Aes256Cbc::Encrypt(plain, NIST_KEY, NIST_IV);
        // Padding adds 1 to 16 bytes: length 15 gives 16, length 16 gives 32, and length 0 still
        // gives one block of 16.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
        EXPECT_EQ(Aes256Cbc::Decrypt(cipher, NIST_KEY, NIST_IV), plain);
    }
}

TEST(Aes256CbcTest, TextOverloadEncryptsTheUtf8Bytes)
{
    // The two escaped bytes are one accented letter in UTF-8, so the byte count differs from the
    // letter count.
    const std::string text = "{\"name\":\"Gr\xc3\xa9ta\"}";
    EXPECT_EQ(Aes256Cbc::Encrypt(text, NIST_KEY, NIST_IV),
              Aes256Cbc::Encrypt(ToBytes(text), NIST_KEY, NIST_IV));
    EXPECT_EQ(ToString(Aes256Cbc::Decrypt(Aes256Cbc::Encrypt(text, NIST_KEY, NIST_IV), NIST_KEY, NIST_IV)),
              text);
}

TEST(Aes256CbcTest, WrongKeyOrDamagedDataIsAClearError)
{
    // These 44 bytes encrypt to 48, which is why the text cut by one byte below reports length 47.
    const Bytes plain = ToBytes("{\"weapons\":[],\"levels\":[],\"playedTime\":12.5}");
    const Bytes cipher = Aes256Cbc::Encrypt(plain, NIST_KEY, NIST_IV);

    Bytes wrongKey = NIST_KEY;
    // One flipped key bit garbles the whole decrypted text, including its padding. CBC carries no
    // integrity check, so bad padding is the only sign, and another wrong key could by chance give
    // valid padding; the fixed inputs keep this result repeatable.
    wrongKey[0] ^= 0x01;
    EXPECT_NE(ErrorOf([&] { Aes256Cbc::Decrypt(cipher, wrongKey, NIST_IV); }).find("bad padding"),
              std::string::npos);

    Bytes damagedLastBlock = cipher;
    // Changing one cipher bit in the last block scrambles all 16 bytes it decrypts to, padding
    // included.
    damagedLastBlock.back() ^= 0x80;
    EXPECT_NE(ErrorOf([&] { Aes256Cbc::Decrypt(damagedLastBlock, NIST_KEY, NIST_IV); }).find("bad padding"),
              std::string::npos);

    const Bytes truncatedByOneByte(cipher.begin(), cipher.end() - 1);
    EXPECT_NE(ErrorOf([&] {
                  Aes256Cbc::Decrypt(truncatedByOneByte, NIST_KEY, NIST_IV);
              }).find("length 47 is not a multiple of 16"),
              std::string::npos);

    // Dropping the final block leaves a text whose last block is plain data, not padding.
    const Bytes truncatedByOneBlock(cipher.begin(), cipher.end() - 16);
    EXPECT_NE(
        ErrorOf([&] { Aes256Cbc::Decrypt(truncatedByOneBlock, NIST_KEY, NIST_IV); }).find("bad padding"),
        std::string::npos);

    EXPECT_NE(ErrorOf([&] { Aes256Cbc::Decrypt(Bytes{}, NIST_KEY, NIST_IV); }).find("empty"),
              std::string::npos);
}

TEST(Aes256CbcTest, BadSizesAreRejectedBeforeAnyWork)
{
    // Each size is wrong by one byte, and the message must name both the required and the actual
    // size.
    const Bytes shortKey(31, 1);
    const Bytes longIv(17, 1);
    EXPECT_NE(ErrorOf([&] {
                  Aes256Cbc::Encrypt(NIST_PLAIN, shortKey, NIST_IV);
              }).find("key must be 32 bytes, got 31"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] {
                  Aes256Cbc::Decrypt(NIST_CIPHER, NIST_KEY, longIv);
              }).find("IV must be 16 bytes, got 17"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] {
                  // Without padding the input itself must be whole blocks, so 15 bytes are refused
                  // on encryption too.
                  Aes256Cbc::Encrypt(Bytes(15), NIST_KEY, NIST_IV, Aes256Cbc::Padding::None);
              }).find("not a multiple of 16"),
              std::string::npos);
}

} // namespace
} // namespace engine
