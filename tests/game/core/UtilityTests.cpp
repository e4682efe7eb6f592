/*
 * Pins down the behaviour of the general helpers: null tests that know about destroyed engine
 * objects, text comparison and formatting, list operations, and calls that act on objects, scenes
 * and files. Most text and number checks are tables of inputs and expected results, where the edge
 * cases sit beside the ordinary ones. Tests that create engine objects declare a harness first and
 * hold a Ref to whatever they destroy, because a Ref can still be tested afterwards while a raw
 * pointer would dangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <stack>
#include <string>
#include <vector>

#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/EngineUtility.h"
#include "game/core/JobScheduleController.h"
#include "game/core/Script.h"
#include "game/core/Utility.h"

namespace {

using Vexmoor::Utility;

class Probe : public Vexmoor::Script
{
};

// A type with no virtual functions and no tie to the engine, for which the null test can look at
// the pointer alone.
struct PlainRecord
{
    int value = 0;
};

// The virtual destructor makes this type polymorphic without making it an engine object, so the
// null test must also accept a pointer that has run-time type information but no engine base.
class PolymorphicRecord
{
public:
    virtual ~PolymorphicRecord() = default;
};

TEST(UtilityNull, EngineAwareNullTests)
{
    engine::testing::Harness h;
    Probe* live = engine::GameObject::Create("live")->AddComponent<Probe>();
    // The Ref is what makes the later check possible: it tells that its target is gone, whereas
    // the pointer itself was not null when stored.
    engine::Ref<Probe> destroyed = engine::GameObject::Create("gone")->AddComponent<Probe>();
    engine::DestroyImmediate(destroyed->gameObject());
    const PlainRecord record;
    const PolymorphicRecord polymorphic;
    // The same live object seen through its interface must give the same answer as through its own
    // class.
    const Vexmoor::IScript* asInterface = live;

    EXPECT_TRUE(Utility::IsNull(nullptr));
    EXPECT_TRUE(Utility::IsNull(static_cast<Probe*>(nullptr)));
    EXPECT_TRUE(Utility::IsNull(destroyed));
    EXPECT_TRUE(Utility::IsNull(engine::Ref<Probe>()));
    EXPECT_FALSE(Utility::IsNull(live));
    EXPECT_FALSE(Utility::IsNull(asInterface));
    EXPECT_FALSE(Utility::IsNull(engine::Ref<Probe>(live)));
    EXPECT_FALSE(Utility::IsNull(&record));
    EXPECT_FALSE(Utility::IsNull(&polymorphic));

    // With several arguments, IsNull is true as soon as one of them is null, and IsNotNull
    // requires that none is. Here the destroyed probe decides the result although the other two
    // are live.
    EXPECT_TRUE(Utility::IsNull(live, &record, destroyed));
    EXPECT_FALSE(Utility::IsNull(live, &record, asInterface, &polymorphic));
    EXPECT_TRUE(Utility::IsNotNull(live, &record));
    EXPECT_FALSE(Utility::IsNotNull(live, destroyed));
}

TEST(UtilityNull, CompareScriptTreatsDestroyedScriptsAsNull)
{
    engine::testing::Harness h;
    Probe* a = engine::GameObject::Create("a")->AddComponent<Probe>();
    Probe* b = engine::GameObject::Create("b")->AddComponent<Probe>();
    engine::Ref<Vexmoor::IScript> gone = engine::GameObject::Create("gone")->AddComponent<Probe>();
    engine::DestroyImmediate(gone->gameObject());
    const engine::Ref<Vexmoor::IScript> none;

    EXPECT_TRUE(Utility::CompareScript(none, none));
    // Two references that both lead to nothing are equal, even though one of them once had a
    // target and the other never did.
    EXPECT_TRUE(Utility::CompareScript(gone, none));
    EXPECT_FALSE(Utility::CompareScript(a, none));
    EXPECT_FALSE(Utility::CompareScript(gone, a));
    EXPECT_TRUE(Utility::CompareScript(a, a));
    EXPECT_FALSE(Utility::CompareScript(a, b));
}

TEST(UtilityText, ComparisonsIgnoreCaseOrdinally)
{
    EXPECT_TRUE(Utility::StringContain("Level-01-City", "01-CITY"));
    EXPECT_FALSE(Utility::StringContain("Level", "Levels"));
    // An empty search text is contained in the text, as in a usual substring search.
    EXPECT_TRUE(Utility::StringContain("anything", ""));
    EXPECT_TRUE(Utility::StringContain("Weapon:EP", ":ep", Vexmoor::StringComparison::OrdinalIgnoreCase));
    // Ignoring case is the default; asking for Ordinal makes the same pair differ.
    EXPECT_FALSE(Utility::StringContain("Weapon:EP", ":ep", Vexmoor::StringComparison::Ordinal));
    EXPECT_TRUE(Utility::StringCompare("Zombie", "zOMBIE"));
    EXPECT_FALSE(Utility::StringCompare("Zombie", "Zombies"));
    EXPECT_TRUE(Utility::StringEndsWidth("hand_R", "_r"));
    // The ending is longer than the text, so the comparison must give up before it would start
    // ahead of the first character.
    EXPECT_FALSE(Utility::StringEndsWidth("r", "_r"));
}

TEST(UtilityText, ValidityOfBlankTexts)
{
    const struct
    {
        const char* text;
        bool valid;
        bool notNull;
    } cases[] = {{"", false, false}, {"   ", false, true}, {" \t\n", false, true}, {" a ", true, true}};
    // IsNotNull rejects just the empty text, while validity also rejects texts made of white space
    // alone. The last row shows that blanks around a letter do no harm.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utility::IsValidString(c.text), c.valid);
        EXPECT_EQ(Vexmoor::StringUtility::IsValid(c.text), c.valid);
        EXPECT_EQ(Vexmoor::StringUtility::IsUnvalid(c.text), !c.valid);
        EXPECT_EQ(Vexmoor::StringUtility::IsNotNull(c.text), c.notNull);
    }
    // A group is valid when none of its texts is invalid. An empty group has no text that could
    // fail, so it counts as valid.
    EXPECT_TRUE(Vexmoor::StringUtility::IsValid({"a", "b"}));
    EXPECT_FALSE(Vexmoor::StringUtility::IsValid({"a", "  "}));
    EXPECT_TRUE(Vexmoor::StringUtility::IsValid(std::span<const std::string>()));
}

TEST(UtilityText, CaseIsIgnoredInEveryScriptOneCodePointAtATime)
{
    using Vexmoor::StringComparison;
    using Vexmoor::StringUtility;
    const struct
    {
        const char* a;
        const char* b;
        bool equal;
    } pairs[] = {
        {"\u00c9cole", "\u00e9COLE", true},                 // Latin-1
        {"\u0416\u0443\u043a", "\u0436\u0423\u041a", true}, // Cyrillic
        {"\u03c3\u03c2", "\u03a3\u03a3", true},             // Greek, final sigma too
        {"\u0105\u017c", "\u0104\u017b", true},             // Latin Extended-A
        {"stra\u00dfe", "STRASSE", false},                  // one code point never becomes two
        {"\u0131", "I", false},                             // no fold onto ASCII
        {"\u00e9", "e", false},
        {"\xff", "\xff", true}, // invalid UTF-8: the same bytes
        {"\xff", "\xfe", false},
    };
    // Every pair goes through both comparisons: the folded one must match the table, and the
    // ordinal one must agree with plain equality of the bytes. For the invalid \xff this means
    // that it equals itself but not \xfe.
    for (const auto& p : pairs) {
        SCOPED_TRACE(::testing::Message() << p.a << " / " << p.b);
        EXPECT_EQ(Utility::StringCompare(p.a, p.b), p.equal);
        EXPECT_EQ(StringUtility::Equals(p.a, p.b, StringComparison::Ordinal), std::string_view(p.a) == p.b);
    }
    EXPECT_TRUE(Utility::StringContain("Level \u00c9t\u00e9 01", "\u00c9T\u00c9"));
    EXPECT_TRUE(Utility::StringContain("\u0417\u043e\u043c\u0431\u0438", "\u041e\u041c"));
    EXPECT_FALSE(
        Utility::StringContain("\u0417\u043e\u043c\u0431\u0438", "\u041e\u041c", StringComparison::Ordinal));
    EXPECT_TRUE(Utility::StringEndsWidth("Gro\u00dfer Kopf \u00c4", "kopf \u00e4"));
    // The ending does occur in the text, but one character before its end, so a mere search would
    // wrongly accept it.
    EXPECT_FALSE(Utility::StringEndsWidth("Kopf \u00c4x", "kopf \u00e4"));
    // Folding changes the length in bytes (the micro sign becomes a Greek capital mu): the end still
    // has to be the text's end.
    EXPECT_TRUE(Utility::StringEndsWidth("a\u00b5", "\u03bc"));
    // Every text ends with the empty ending.
    EXPECT_TRUE(Utility::StringEndsWidth("\u00e9", ""));
}

TEST(UtilityText, WhiteSpaceOfEveryKindIsBlank)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"\u00a0", false},                // no-break space
        {"\u3000\u2003\u2028 \t", false}, // ideographic and em spaces, line separator
        {"\u0085\u1680\u205f", false},
        {"\u00a0x\u00a0", true},
        {"\u200b", true}, // a zero-width space is no white space
        {"\xa0", true},   // a lone continuation byte is no space either
    };
    // A text is valid once it holds one character that is not white space, and the Unicode spaces
    // count as white space like the ASCII ones. None of these texts is empty, so IsNotNull holds
    // for blank ones as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utility::IsValidString(c.text), c.valid);
        EXPECT_EQ(Vexmoor::StringUtility::IsValid(c.text), c.valid);
        EXPECT_TRUE(Vexmoor::StringUtility::IsNotNull(c.text));
    }
}

TEST(UtilityText, MoneyToStringGroupsDigitsByThreeWithDots)
{
    // The sign is no digit for the grouping: -999 must not turn into "-.999". The smallest int has
    // no positive counterpart, so simply negating it would overflow; it is here to keep the
    // conversion clear of that.
    const struct
    {
        int value;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1.000"},
                 {-1500, "-1.500"},
                 {1234567, "1.234.567"},
                 {-999, "-999"},
                 {std::numeric_limits<int>::max(), "2.147.483.647"},
                 {std::numeric_limits<int>::min(), "-2.147.483.648"}};
    for (const auto& c : cases)
        EXPECT_EQ(Utility::MoneyToString(c.value), c.text) << c.value;
}

TEST(UtilityText, TimeToStringShowsMinutesAndSecondsUnderAnHourElseHoursAndMinutes)
{
    // The text does not say which form it uses: 61 s reads "01:01" as minutes and seconds, and
    // 3661 s reads "01:01" as hours and minutes. The last row rounds up to a full minute, where
    // cutting off the fraction would give "00:59".
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00"},
        {59.0f, "00:59"},
        {61.0f, "01:01"},
        {3599.0f, "59:59"},
        {3600.0f, "01:00"},
        {3661.0f, "01:01"},
        {86399.0f, "23:59"},
        // A day or more shows the whole hours, not the hour of the day.
        {90000.0f, "25:00"},
        {360000.0f, "100:00"},
        {59.9996f, "01:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::TimeToString(c.seconds), c.text) << c.seconds;
    // The overload for a TimeSpan follows the same rule of whole hours: two days and one hour are
    // 49 hours.
    EXPECT_EQ(Utility::TimeToString(std::chrono::duration_cast<Vexmoor::TimeSpan>(std::chrono::hours(49))),
              "49:00");
}

TEST(UtilityText, TimeToStringOfANegativeDurationShowsItsMinutesAndSecondsWithinTheirUnits)
{
    // Never an hour or more, so always minutes and seconds, each the component within its larger
    // unit, with its sign.
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {
        {-1.0f, "00:-01"},     {-61.0f, "-01:-01"},  {-3599.0f, "-59:-59"}, {-3600.0f, "00:00"},
        {-3661.0f, "-01:-01"}, {-3720.0f, "-02:00"}, {-90000.0f, "00:00"},  {-0.4f, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::TimeToString(c.seconds), c.text) << c.seconds;
}

TEST(UtilityText, TimeToStringRejectsDurationsThatAreNoTime)
{
    // 1e30 is a finite number but far too long for a time span. Converting such a value to an
    // integer type is undefined in C++, so it has to be rejected beforehand, like NaN and
    // infinity.
    for (float seconds :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f})
        EXPECT_THROW(Utility::TimeToString(seconds), engine::ArgumentException) << seconds;
}

TEST(UtilityLists, RotationsAndMoves)
{
    std::vector<char> list = {'a', 'b', 'c'};
    // Left moves the first element to the end, and right moves the last one to the front.
    Utility::RotateLeft(list);
    EXPECT_EQ(list, (std::vector<char>{'b', 'c', 'a'}));
    Utility::RotateRigth(list);
    EXPECT_EQ(list, (std::vector<char>{'a', 'b', 'c'}));
    Utility::RotateRigth(list);
    EXPECT_EQ(list, (std::vector<char>{'c', 'a', 'b'}));
    // Four steps on three elements act like one, since a full turn of three changes nothing.
    Utility::RotateLeft(list, 4);
    EXPECT_EQ(list, (std::vector<char>{'a', 'b', 'c'}));

    std::vector<char> letters = {'a', 'b', 'c', 'd'};
    // Takes the element at the first index out and puts it back at the second, shifting those in
    // between: 'a' goes from 0 to 3. The next call moves it from 3 back to 1. Swap, further down,
    // leaves the elements in between where they are.
    Utility::Ratate(letters, 0, 3);
    EXPECT_EQ(letters, (std::vector<char>{'b', 'c', 'd', 'a'}));
    Utility::Ratate(letters, 3, 1);
    EXPECT_EQ(letters, (std::vector<char>{'b', 'a', 'c', 'd'}));
    Utility::Swap(letters, 0, 3);
    EXPECT_EQ(letters, (std::vector<char>{'d', 'a', 'c', 'b'}));
    // Index 4 is one past the last element, and -1 lies before the first. Both must be refused
    // before anything is moved.
    EXPECT_THROW(Utility::Ratate(letters, 4, 0), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Utility::Swap(letters, -1, 0), engine::ArgumentOutOfRangeException);

    // With no elements there is no length to reduce the step count by, so an empty list has to be
    // left alone first, even when a count is given.
    std::vector<char> empty;
    EXPECT_NO_THROW(Utility::RotateLeft(empty));
    EXPECT_NO_THROW(Utility::RotateRigth(empty, 3));
}

// A generator that counts its draws.
struct CountingGenerator
{
    using result_type = std::uint32_t;
    // The standard library's distributions require a result type and constant bounds from a
    // generator. These bounds match the full 32-bit range that the wrapped engine returns.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()()
    {
        ++draws;
        return engine_.operator()();
    }
    // The fixed seed makes every run draw the same sequence, on which the shuffle test relies.
    std::mt19937 engine_{7};
    int draws = 0;
};

TEST(UtilityLists, ShuffleDrawsOncePerPositionAndKeepsTheElements)
{
    CountingGenerator single;
    std::vector<int> one = {42};
    Utility::Shuffle(one, single);
    EXPECT_EQ(one, std::vector<int>{42});
    // One element has nowhere else to go, so the generator must stay untouched.
    EXPECT_EQ(single.draws, 0);

    CountingGenerator random;
    std::vector<int> values = {1, 2, 3, 4, 5, 6, 7, 8};
    Utility::Shuffle(values, random);
    // Eight elements need seven choices. The count is a lower bound because turning a draw into an
    // even choice within a small range may reject some draws and repeat them.
    EXPECT_GE(random.draws, 7);
    // Sorting a copy and comparing it with the original numbers proves that nothing was lost or
    // doubled.
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A shuffle may by chance return the original order. This check holds steadily because of the
    // fixed seed, so a change of the seed or the algorithm could break it without there being an
    // error.
    EXPECT_NE(values, sorted);
}

TEST(UtilityLists, SearchesAndRemovals)
{
    const std::vector<int> values = {5, 8, 13, 8};
    EXPECT_EQ(Utility::IndexOf(values, 8), 1);
    EXPECT_EQ(Utility::IndexOf(values, 7), -1);
    // The same name accepts a value or a condition; 13 at index 2 is the first element above 10.
    EXPECT_EQ(Utility::IndexOf(values, [](int v) { return v > 10; }), 2);
    EXPECT_EQ(Utility::IndexOf(values, [](int v) { return v > 20; }), -1);
    EXPECT_EQ(Utility::Search(values, [](int v) { return v % 2 == 0; }), 8);
    EXPECT_EQ(Utility::SearchAll(values, [](int v) { return v % 2 == 0; }), (std::vector<int>{8, 8}));

    std::vector<int> list = values;
    // Removing by value takes out the first match alone, so the second 8 stays, and a value that
    // is not in the list changes nothing.
    Utility::Remove(list, 8);
    EXPECT_EQ(list, (std::vector<int>{5, 13, 8}));
    Utility::Remove(list, 99);
    EXPECT_EQ(list, (std::vector<int>{5, 13, 8}));

    std::stack<int> stack;
    for (int v : {1, 2, 3, 4, 5, 6})
        stack.push(v);
    // A stack can be reached just at its top, so removing from the middle means taking elements
    // off and putting them back. The ones kept must end up in their old order: 5 is still on top.
    Utility::Remove(stack, [](int v) { return v % 2 == 0; });
    std::vector<int> left;
    for (; !stack.empty(); stack.pop())
        left.push_back(stack.top());
    EXPECT_EQ(left, (std::vector<int>{5, 3, 1}));
}

// A row found by the id it answers to, as records are.
struct Row
{
    int id;
    // Comparing a row with a number is the one equality defined here. The searches therefore have
    // to write the element on one side and the sought value on the other, without converting the
    // value to a Row.
    bool operator==(int other) const { return id == other; }
};

TEST(UtilityLists, TryGetFindsByTheElementsOwnEquality)
{
    engine::testing::Harness h;
    const std::vector<Row> rows = {{3}, {7}, {7}};
    Row found{0};
    EXPECT_TRUE(Utility::TryGet(rows, 7, found));
    EXPECT_EQ(found.id, 7);
    // A failed search resets the output: found held the row with id 7 and now holds a default one,
    // so callers cannot carry on with an old result.
    EXPECT_FALSE(Utility::TryGet(rows, 9, found));
    EXPECT_EQ(found.id, 0);
    int index = 5;
    // Two rows have the id 7, and the first one's index is returned. When nothing matches, the
    // index becomes -1 instead of keeping its earlier value.
    EXPECT_TRUE(Utility::TryGetIndex(rows, 7, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(Utility::TryGetIndex(rows, 9, index));
    EXPECT_EQ(index, -1);

    // A matching element that is null is not "got".
    Probe* live = engine::GameObject::Create("live")->AddComponent<Probe>();
    engine::Ref<Probe> gone = engine::GameObject::Create("gone")->AddComponent<Probe>();
    engine::DestroyImmediate(gone->gameObject());
    const std::vector<engine::Ref<Probe>> refs = {gone, live};
    // It starts out filled, so the check below can tell that the failed search cleared it. The
    // destroyed probe does equal the empty Ref, and yet the result is false.
    engine::Ref<Probe> got = live;
    EXPECT_FALSE(Utility::TryGet(refs, engine::Ref<Probe>(), got));
    EXPECT_FALSE(got);
    EXPECT_TRUE(Utility::TryGet(refs, engine::Ref<Probe>(live), got));
    EXPECT_EQ(got.get(), live);
}

TEST(UtilityLists, ForEachReadsTheCountOnceAndStartsWhereAsked)
{
    std::vector<int> list = {1, 2, 3};
    std::vector<int> seen;
    Utility::ForEach(list, [&](int& v) {
        seen.push_back(v);
        // The element passed in must not be used after this line, since growing the vector may
        // move its elements and leave the reference dangling. For the same reason the walk has to
        // go by index and not by iterator.
        if (v == 1) list.push_back(4);
    });
    // The 4 appended during the first call is not visited, because the end was fixed at three
    // elements.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    seen.clear();
    Utility::ForEach(list, 2, [&](int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST(UtilityObjects, DisableDestroyAndMoveObjects)
{
    engine::testing::Harness h;
    std::vector<Probe*> probes;
    for (const char* name : {"p0", "p1", "p2"})
        probes.push_back(engine::GameObject::Create(name)->AddComponent<Probe>());

    // The number is the index to start from, so p0 stays active.
    Utility::Disable(probes, 1);
    EXPECT_TRUE(probes[0]->gameObject()->activeSelf());
    EXPECT_FALSE(probes[1]->gameObject()->activeSelf());
    EXPECT_FALSE(probes[2]->gameObject()->activeSelf());

    Vexmoor::IScript* asInterface = probes[1];
    Utility::SetActiveIScript(asInterface, true);
    EXPECT_TRUE(probes[1]->gameObject()->activeSelf());
    // A null interface pointer has to be passed over without being dereferenced.
    Utility::SetActiveIScript(static_cast<Vexmoor::IScript*>(nullptr), true);

    // The list contains a null entry, which must be skipped and not end in a crash.
    std::vector<engine::GameObject*> objects = {probes[0]->gameObject(), nullptr};
    Utility::Disable(objects);
    EXPECT_FALSE(probes[0]->gameObject()->activeSelf());

    engine::Scene other = engine::SceneManager::CreateScene("other");
    Utility::MoveObjectToScene(probes[0], other);
    EXPECT_EQ(probes[0]->gameObject()->scene(), other);
    Utility::MoveGameObjectToScene(asInterface, other);
    EXPECT_EQ(probes[1]->gameObject()->scene(), other);
    // An empty Scene names no target, and the object is then found in the active scene.
    Utility::MoveObjectToScene(probes[2]->gameObject(), engine::Scene());
    EXPECT_EQ(probes[2]->gameObject()->scene(), engine::SceneManager::GetActiveScene());

    // The Refs are made while all three probes are alive. One is destroyed beforehand so that
    // Destroy meets an entry that is already gone.
    std::vector<engine::Ref<Probe>> refs(probes.begin(), probes.end());
    engine::DestroyImmediate(probes[1]->gameObject());
    Utility::Destroy(refs);
    // One frame is stepped before checking, so that a destruction put off until the end of the
    // frame has taken place.
    h.Step();
    for (const auto& ref : refs)
        EXPECT_FALSE(ref);
}

TEST(UtilityJobs, GetMinPerJob)
{
    // Plain integer division with a guard for zero workers, which gives 0. A negative count is not
    // caught, so 100 / -1 is -100, and fewer tasks than workers gives 0, as 2 / 4 shows.
    const struct
    {
        int tasks;
        int workers;
        int expected;
    } cases[] = {{100, 0, 0}, {100, -1, -100}, {100, 3, 33}, {2, 4, 0}, {64, 8, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(Utility::GetMinPerJob(c.tasks, c.workers), c.expected) << c.tasks << "/" << c.workers;
}

TEST(UtilityFiles, GetFilesRecursiveListsAFoldersFilesBeforeItsSubfolders)
{
    engine::testing::Harness h;
    const std::filesystem::path root = h.dataFolder() / "tree";
    // The folders must exist first, since opening an output file does not create them.
    for (const char* folder : {"b", "a/deep"})
        std::filesystem::create_directories(root / folder);
    // The names are written out of alphabetical order, so the sorted list expected below cannot
    // come from the order of creation.
    for (const char* file : {"z.txt", "m.txt", "b/1.txt", "a/2.txt", "a/deep/3.txt"})
        std::ofstream(root / file) << "x";

    // Within a folder the files come first, sorted by name, and then each subfolder is listed
    // completely before the next: a/deep comes before b.
    std::vector<std::string> expected;
    for (const char* file : {"m.txt", "z.txt", "a/2.txt", "a/deep/3.txt", "b/1.txt"})
        expected.push_back((root / file).string());
    EXPECT_EQ(Utility::GetFilesRecursive(root.string()), expected);
}

} // namespace

namespace {

TEST(JobScheduleController, PersistsAcrossLoadsAndWaitsEveryFrameQuietly)
{
    engine::testing::Harness h;
    engine::GameObject* object = engine::GameObject::Create("jobs");
    object->AddComponent<Vexmoor::JobScheduleController>();
    // Adding the controller is enough to bring this component along. It must be in place already,
    // because the scene is checked before a single frame has run.
    ASSERT_NE(object->GetComponent<Vexmoor::DontDestroy>(), nullptr);
    EXPECT_EQ(object->scene(), h.world().dontDestroyOnLoadScene());
    // Three frames give the controller's repeated work a chance to throw; an exception would show
    // up as an entry in the log.
    h.Steps(3);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);
}

} // namespace

namespace {

TEST(EngineUtility, CollectionTestsAndSetActive)
{
    engine::testing::Harness h;
    const std::vector<int> empty;
    const std::vector<int> three = {1, 2, 3};
    EXPECT_FALSE(Vexmoor::EngineUtility::IsValidCollection(empty));
    EXPECT_TRUE(Vexmoor::EngineUtility::IsUnvalidCollection(empty));
    EXPECT_TRUE(Vexmoor::EngineUtility::IsValidCollection(three));
    // These are the nearest indices outside 0..2, one on either side.
    for (int index : {-1, 3})
        EXPECT_FALSE(Vexmoor::EngineUtility::IsValidIndex(three, index)) << index;
    EXPECT_TRUE(Vexmoor::EngineUtility::IsValidIndex(three, 2));
    EXPECT_FALSE(Vexmoor::EngineUtility::IsValidIndex(empty, 0));

    engine::GameObject* a = engine::GameObject::Create("a");
    engine::Ref<engine::GameObject> gone = engine::GameObject::Create("gone");
    engine::DestroyImmediate(gone.get());
    // A destroyed and a null entry stand beside the live one, and neither may keep it from being
    // switched off or cause a crash.
    const std::vector<engine::Ref<engine::GameObject>> objects = {a, gone, nullptr};
    Vexmoor::EngineUtility::SetActive(objects, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(Vexmoor::EngineUtility::IsNull(gone));
    EXPECT_TRUE(Vexmoor::EngineUtility::IsNotNull(a));
}

} // namespace
