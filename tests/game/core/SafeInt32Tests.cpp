/*
 * Tests an integer type that stores its number encoded under a per-object seed yet behaves like a
 * plain int in arithmetic, comparison, hashing, formatting and JSON. Values go in through
 * construction, Set or a JSON read, and come out decoded through Value(). Setting a value,
 * computing a result or reading one picks a new seed, and the saved text holds the plain number
 * without the seed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/storage/JsonRecord.h"
#include "engine/testing/Harness.h"
#include "game/core/SafeInt32.h"

namespace {

using Vexmoor::SafeInt32;

// The range is half open: MIN_SEED is allowed, MAX_SEED is not.
bool InSeedRange(const SafeInt32& value)
{
    return value.seed() >= SafeInt32::MIN_SEED && value.seed() < SafeInt32::MAX_SEED;
}

// True when the four bytes of `plain` appear anywhere in the object's memory.
template <class T> bool HoldsPlainBytes(const T& object, int plain)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &object, sizeof(T));
    // Tries each byte offset, not just aligned ones, and stops where four bytes still fit: an
    // object of 16 bytes is searched at offsets 0 to 12.
    for (std::size_t offset = 0; offset + sizeof(int) <= sizeof(T); ++offset)
        if (std::memcmp(bytes + offset, &plain, sizeof(int)) == 0) return true;
    return false;
}

// Pairs an encoded field with a plain one. The order of the visits is the order of the keys in the
// saved text.
struct Wallet
{
    SafeInt32 money;
    int level = 1;

    void VisitFields(engine::FieldVisitor& visitor)
    {
        engine::Field(visitor, "money", money);
        engine::Field(visitor, "level", level);
    }
};

TEST(SafeInt32, ArithmeticAndComparisonsActOnTheDecodedValues)
{
    const SafeInt32 five(5);
    EXPECT_EQ((five + 3).Value(), 8);
    EXPECT_EQ((3 + five).Value(), 8);
    EXPECT_EQ((five - 7).Value(), -2);
    EXPECT_EQ((five * SafeInt32(-4)).Value(), -20);
    EXPECT_TRUE(five == 5);
    EXPECT_TRUE(5 == five);
    EXPECT_TRUE(five != 6);
    EXPECT_TRUE(five < 6 && 4 < five && five <= 5 && five >= 5 && five > -1);
    EXPECT_EQ(static_cast<int>(five), 5);
    EXPECT_EQ(five.ToString(), "5");

    SafeInt32 counter = 1;
    // The postfix form returns the old value, 1, as a separate object while the counter itself
    // moves to 2.
    EXPECT_EQ((counter++).Value(), 1);
    EXPECT_EQ(counter.Value(), 2);
    EXPECT_EQ((++counter).Value(), 3);
    // From 3: 3 + 10 = 13, 13 - 1 = 12, 12 * 2 = 24.
    counter += 10;
    counter -= 1;
    counter *= 2;
    EXPECT_EQ(counter.Value(), 24);
}

TEST(SafeInt32, FormatsItsValueAsAnIntWould)
{
    const SafeInt32 value(42);
    EXPECT_EQ(value.ToString("05"), "00042");
    EXPECT_EQ(value.ToString("+"), "+42");
    EXPECT_EQ(value.ToString(">4"), "  42");
    // The sign counts towards the width, so three places leave room for one padding zero.
    EXPECT_EQ(SafeInt32(-7).ToString("03"), "-07");
    EXPECT_EQ(SafeInt32(255).ToString("x"), "ff");
    EXPECT_EQ(value.ToString(""), "42");
    // A precision with a float type is not a valid format for an integer, so it throws instead of
    // converting.
    EXPECT_ANY_THROW(value.ToString(".2f"));
}

TEST(SafeInt32, ArithmeticWrapsAt32Bits)
{
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    EXPECT_EQ((SafeInt32(max) + 1).Value(), min);
    EXPECT_EQ((SafeInt32(min) - 1).Value(), max);
    // 65536 * 65536 is 2^32, whose low 32 bits are all 0. Plain int overflow is undefined in C++,
    // so the type has to wrap by other means.
    EXPECT_EQ((SafeInt32(65536) * 65536).Value(), 0);
    SafeInt32 top = max;
    ++top;
    EXPECT_EQ(top.Value(), min);
    for (int value : {0, 1, -1, max, min})
        EXPECT_EQ(SafeInt32(value).Value(), value);
}

TEST(SafeInt32, EqualValuesUnderDifferentOffsetsCompareAndHashEqual)
{
    const SafeInt32 a(250);
    const SafeInt32 b(250);
    EXPECT_NE(a.seed(), b.seed());
    EXPECT_TRUE(InSeedRange(a) && InSeedRange(b));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.Equals(b) && a.Equals(250) && !a.Equals(251));
    // The hash must come from the decoded value; hashing the stored bits would put equal keys in
    // different buckets of a hash map.
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(std::hash<SafeInt32>{}(a), std::hash<SafeInt32>{}(b));

    SafeInt32 changed = a;
    // Storing the same number again still changes the seed, so the encoded form changes even
    // though the value does not.
    changed.Set(250);
    EXPECT_NE(changed.seed(), a.seed());
    EXPECT_EQ((a + 0).Value(), 250);
    EXPECT_NE((a + 0).seed(), a.seed());
}

TEST(SafeInt32, SavedFormIsTheSingleKeyValue)
{
    Wallet wallet;
    wallet.money = 7;
    EXPECT_EQ(engine::JsonRecord::Write(wallet), R"({"money":{"value":7},"level":1})");
    EXPECT_EQ(engine::JsonRecord::Write(SafeInt32(-3)), R"({"value":-3})");
}

TEST(SafeInt32, ReadingSetsTheValueUnderAFreshOffset)
{
    Wallet wallet;
    const std::int64_t before = wallet.money.seed();
    engine::JsonRecord::Read(R"({"money": {"value": 42}, "level": 3})", wallet);
    EXPECT_EQ(wallet.money.Value(), 42);
    EXPECT_TRUE(InSeedRange(wallet.money));
    EXPECT_NE(wallet.money.seed(), before);

    // A counter without its key keeps its value.
    engine::JsonRecord::Read(R"({"money": {}})", wallet);
    EXPECT_EQ(wallet.money.Value(), 42);

    EXPECT_THROW(engine::JsonRecord::Read(R"({"money": {"value": "lots"}})", wallet), engine::JsonError);
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits. It is refused instead, and as with
    // the text above, the earlier value stays.
    EXPECT_THROW(engine::JsonRecord::Read(R"({"money": {"value": 4294967296}})", wallet), engine::JsonError);
    EXPECT_EQ(wallet.money.Value(), 42);
}

TEST(SafeInt32, ThePlainNumberNeverStaysInMemory)
{
    // Four different non-zero bytes make a chance match unlikely; a small number would match on
    // zero bytes found elsewhere in the object.
    const int plain = 0x1234ABCD;
    SafeInt32 counter(plain);
    EXPECT_FALSE(HoldsPlainBytes(counter, plain));

    Wallet wallet;
    wallet.money = plain;
    const std::string saved = engine::JsonRecord::Write(wallet);
    EXPECT_NE(saved.find(std::to_string(plain)), std::string::npos);
    EXPECT_FALSE(HoldsPlainBytes(wallet, plain));

    engine::JsonRecord::Read(saved, wallet);
    EXPECT_EQ(wallet.money.Value(), plain);
    // Reading handles the plain number on its way in, so the object is searched again for traces
    // of it.
    EXPECT_FALSE(HoldsPlainBytes(wallet, plain));
}

class Purse : public engine::Behaviour
{
public:
    SafeInt32 coins;
    void VisitFields(engine::FieldVisitor& visitor) override
    {
        // Visiting the base first keeps the fields of Behaviour part of what is visited.
        engine::Behaviour::VisitFields(visitor);
        engine::Field(visitor, "coins", coins);
    }
};

TEST(SafeInt32, CopiedComponentsDecodeTheSameValueUnderTheirOwnOffset)
{
    engine::testing::Harness h;
    Purse* original = engine::GameObject::Create("purse")->AddComponent<Purse>();
    original->coins = 1500;
    Purse* copy = engine::Instantiate(*original);
    EXPECT_EQ(copy->coins.Value(), 1500);
    // The copy is encoded anew, so the two components do not share a stored pattern although they
    // decode to the same 1500.
    EXPECT_NE(copy->coins.seed(), original->coins.seed());
}

} // namespace
