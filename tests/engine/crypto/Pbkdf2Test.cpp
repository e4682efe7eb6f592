/*
 * Tests PBKDF2 with HMAC-SHA1 against known results from tables of password, salt, iteration count
 * and output length. Further tests cover what the tables leave out: output longer than one hash,
 * empty inputs and refused parameters. Expected values are hex text, which Hex converts for the
 * comparison.
 */
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/CryptoError.h"

#include "HexTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using crypto_test::Hex;

// One known result. Password and salt are std::string rather than char pointers because one vector
// contains zero bytes, at which a C string would end.
struct Pbkdf2Vector
{
    std::string password;
    std::string salt;
    int iterations;
    // Output length in bytes; the expected hex text has twice as many digits.
    std::size_t length;
    const char* expected;
};

// RFC 6070 test vectors, except the one with 16,777,216 iterations (seconds of work, no extra coverage).
const Pbkdf2Vector RFC6070[] = {
    {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
};

// Keys of a whole SHA-1 block and longer (an HMAC key longer than a block is hashed first), from an
// independent implementation (Python's hashlib.pbkdf2_hmac).
const Pbkdf2Vector BLOCK_SIZED_KEYS[] = {
    {std::string(64, 'x'), "salt", 3, 20, "7e83bd3be356536e1b79d79236d0536da34ede2c"},
    {"a pass phrase longer than one SHA-1 block of sixty-four bytes, for the key hash", "salt of sixteen!",
     1000, 48,
     "42b99c99a0dce9eb1081bd0c82c7c6b2479fa3b79cd06e1d35a1f53c602b1c65a5374f90e1b09c5cdbab495f06d9940a"},
};

TEST(Pbkdf2Test, MatchesRfc6070Vectors)
{
    for (const Pbkdf2Vector& v : RFC6070) {
        SCOPED_TRACE(v.password + " / " + std::to_string(v.iterations));
        EXPECT_EQ(Pbkdf2::HmacSha1(v.password, ToBytes(v.salt), v.iterations, v.length), Hex(v.expected));
        // The overload that takes the password as bytes must agree with the one that takes text.
        EXPECT_EQ(Pbkdf2::HmacSha1(ToBytes(v.password), ToBytes(v.salt), v.iterations, v.length),
                  Hex(v.expected));
    }
}

TEST(Pbkdf2Test, KeysOfABlockAndLongerMatchAnIndependentImplementation)
{
    for (const Pbkdf2Vector& v : BLOCK_SIZED_KEYS) {
        // Traces the size, which is what sets these cases apart: 64 bytes still fit in one hash
        // block, anything longer is hashed first.
        SCOPED_TRACE(v.password.size());
        EXPECT_EQ(Pbkdf2::HmacSha1(v.password, ToBytes(v.salt), v.iterations, v.length), Hex(v.expected));
    }
}

TEST(Pbkdf2Test, LongOutputSpansSeveralBlocksAndKeepsThePrefix)
{
    // 48 bytes = a 32-byte key and a 16-byte IV: three SHA-1 blocks, the first equal to the 20-byte result.
    const Bytes salt = ToBytes("salt");
    // SHA-1 yields 20 bytes at a time, so 48 bytes need 20 + 20 + 8. PBKDF2 computes each block on
    // its own, so asking for more output must leave the first 20 bytes unchanged. They are the
    // ones expected for the same inputs in the table above.
    const Bytes keyAndIv = Pbkdf2::HmacSha1("password", salt, 4096, 48);
    ASSERT_EQ(keyAndIv.size(), 48u);
    EXPECT_EQ(Bytes(keyAndIv.begin(), keyAndIv.begin() + 20),
              Hex("4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"));
}

TEST(Pbkdf2Test, EmptyPasswordAndSaltAreAccepted)
{
    const Bytes a = Pbkdf2::HmacSha1("", Bytes{}, 1, 20);
    EXPECT_EQ(a.size(), 20u);
    // HMAC fills a short key with zero bytes, so an empty password is valid. A different password
    // must still change the result.
    EXPECT_NE(a, Pbkdf2::HmacSha1("x", Bytes{}, 1, 20));
}

TEST(Pbkdf2Test, RejectsBadParameters)
{
    const Bytes salt = ToBytes("salt");
    // The iteration count is signed, so zero and negative values both have to be refused.
    EXPECT_THROW(Pbkdf2::HmacSha1("password", salt, 0, 20), CryptoError);
    EXPECT_THROW(Pbkdf2::HmacSha1("password", salt, -5, 20), CryptoError);
    try {
        Pbkdf2::HmacSha1("password", salt, 1, 0);
        // FAIL returns from the test at once, and is reached only if the call did not throw.
        FAIL() << "no error for an empty output";
    } catch (const CryptoError& e) {
        EXPECT_NE(std::string(e.what()).find("output length"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace engine
