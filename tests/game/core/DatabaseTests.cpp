/*
 * Checks lookups in a database of assets: by wrapped index, by predicate from either end, and by
 * visiting each entry. The fixture owns the entries and the database only refers to them, so a
 * test can destroy an entry and watch how the database copes with the empty slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/core/Database.h"

namespace {

class Entry : public engine::ScriptableAsset
{
public:
    explicit Entry(std::string entryId) : id(std::move(entryId)) {}
    std::string id;
};

class EntryDatabase : public Vexmoor::Database<Entry>
{
public:
    void Fill(const std::vector<std::unique_ptr<Entry>>& entries)
    {
        m_elemets.clear();
        // Only the raw pointer is handed over, so ownership stays with the caller's vector.
        for (const auto& entry : entries)
            m_elemets.emplace_back(entry.get());
    }
};

// Five entries a, b, a, c, d: "a" appears twice so that first and last matches differ.
class DatabaseTest : public ::testing::Test
{
protected:
    DatabaseTest()
    {
        for (const char* id : {"a", "b", "a", "c", "d"})
            entries.push_back(std::make_unique<Entry>(id));
        database.Fill(entries);
    }

    static Vexmoor::Database<Entry>::Predicate Is(std::string id)
    {
        return [id](const Entry& e) { return e.id == id; };
    }

    // Declared before the database so that it is destroyed after it, and the database never
    // outlasts the entries it refers to.
    std::vector<std::unique_ptr<Entry>> entries;
    EntryDatabase database;
};

TEST_F(DatabaseTest, GetByIndexWrapsInBothDirections)
{
    const struct
    {
        int index;
        // Indexes wrap round the five entries: 7 becomes 2, and -6 becomes 4. A bare % is not
        // enough, since -6 % 5 is -1 in C++.
        int expected;
    } cases[] = {{0, 0}, {4, 4}, {5, 0}, {7, 2}, {-1, 4}, {-2, 3}, {-5, 0}, {-6, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(database.GetByIndex(c.index), entries[static_cast<std::size_t>(c.expected)].get());
    }
}

TEST_F(DatabaseTest, GetByIndexOfAnEmptyListIsAnArgumentError)
{
    database.Fill({});
    // Wrapping needs a non-zero count, so an empty list is refused before any remainder is taken.
    EXPECT_THROW(database.GetByIndex(0), engine::ArgumentException);
}

TEST_F(DatabaseTest, SearchesFindFirstAndLastMatches)
{
    EXPECT_EQ(database.Search(Is("a")), entries[0].get());
    EXPECT_EQ(database.SearchLast(Is("a")), entries[2].get());
    EXPECT_EQ(database.IndexOf(Is("a")), 0);
    EXPECT_EQ(database.IndexOf(Is("d")), 4);

    EXPECT_EQ(database.Search(Is("z")), nullptr);
    EXPECT_EQ(database.SearchLast(Is("z")), nullptr);
    EXPECT_EQ(database.IndexOf(Is("z")), -1);

    // An empty predicate counts as matching nothing, so the answers equal those of a failed
    // search.
    EXPECT_EQ(database.Search(nullptr), nullptr);
    EXPECT_EQ(database.SearchLast(nullptr), nullptr);
    EXPECT_EQ(database.IndexOf(nullptr), -1);
}

TEST_F(DatabaseTest, EntriesWhoseAssetIsGoneAreSkippedButKeepTheirIndex)
{
    // Destroying the asset leaves its slot in the list. Searches pass over it, so the first "a" is
    // now entry 2, while "b" stays at index 1 and reading slot 0 gives null.
    entries[0].reset();
    EXPECT_EQ(database.Search(Is("a")), entries[2].get());
    EXPECT_EQ(database.IndexOf(Is("b")), 1);
    EXPECT_EQ(database.GetByIndex(0), nullptr);

    std::string seen;
    database.ForEach([&](Entry& e) { seen += e.id; });
    EXPECT_EQ(seen, "bacd");
}

TEST_F(DatabaseTest, ForEachVisitsInOrderAndIgnoresAnEmptyAction)
{
    std::string seen;
    database.ForEach([&](Entry& e) { seen += e.id; });
    EXPECT_EQ(seen, "abacd");
    EXPECT_NO_THROW(database.ForEach(nullptr));
}

} // namespace
