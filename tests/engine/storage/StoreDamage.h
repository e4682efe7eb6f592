/*
 * Makes a sound preference store and breaks it in known ways, for tests that check how damage is
 * handled. A test calls MakeGoodStore, applies a StoreDamage to the closed file and keeps Contents
 * to compare with later. Some damages change raw bytes through Rewrite, others go through SQLite
 * itself with ExecuteOn and leave a valid database with the wrong content.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include <sqlite3.h>

#include "engine/storage/Files.h"
#include "engine/storage/Preferences.h"

namespace engine::storage_test {

// With 300 characters each, 200 values come to 60,000 bytes, enough for the damage at byte 8192 to
// fall inside the file.
inline constexpr int GOOD_KEYS = 200;

// A store of several pages, closed as a run leaves it (no journal beside it).
inline void MakeGoodStore(const std::filesystem::path& file)
{
    PreferenceStore store(file);
    // The letters repeat after 26 keys: key-3 is filled with 'd', and key-26 with 'a' again.
    for (int i = 0; i < GOOD_KEYS; ++i)
        store.SetString("key-" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
    store.SetFloat("sensibility", 2.5f);
    store.Close();
}

// Works on the database directly, past the checks a PreferenceStore makes on its values. It
// returns void because ASSERT_EQ leaves the function with a plain return.
inline void ExecuteOn(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

inline void Rewrite(const std::filesystem::path& file, const std::function<void(std::string&)>& change)
{
    // The file must exist, since the result is dereferenced without a check.
    std::string bytes = *Files::ReadAllText(file);
    change(bytes);
    Files::WriteAllText(file, bytes);
}

// XOR with a value other than zero changes every byte it touches. From 8192 with a count of 12,
// bytes 8192 to 8203 change; a range past the end makes at() throw.
inline void Flip(std::string& bytes, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i)
        bytes.at(i) = static_cast<char>(bytes.at(i) ^ 0xA5);
}

// A store made whole by a run, then damaged the way a file or a disk goes bad.
struct StoreDamage
{
    const char* what;
    std::function<void(const std::filesystem::path& file)> damage;
};

// A table made by something else under the store's name: no CHECK keeps its values to our types.
inline constexpr const char* FOREIGN_TABLE =
    "DROP TABLE preferences; CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// The preferences facade test takes entry 0 by its index and rewrites nothing else, so whatever
// stands first has to be a damage to a regular file.
inline const StoreDamage STORE_DAMAGES[] = {
    {"cut in half", [](const auto& file) { Rewrite(file, [](std::string& b) { b.resize(b.size() / 2); }); }},
    {"cut to a part of its header",
     [](const auto& file) { Rewrite(file, [](std::string& b) { b.resize(40); }); }},
    {"random bytes",
     [](const auto& file) {
         Rewrite(file, [](std::string& b) {
             // The fixed seed gives the same bytes in each run, so a failure can be repeated.
             std::mt19937 random(7);
             for (char& c : b)
                 c = static_cast<char>(random());
         });
     }},
    {"flipped bytes in its header",
     [](const auto& file) { Rewrite(file, [](std::string& b) { Flip(b, 0, 100); }); }},
    {"flipped bytes in a page's header",
     [](const auto& file) { Rewrite(file, [](std::string& b) { Flip(b, 4096 * 2, 12); }); }},
    {"a folder in its place",
     [](const auto& file) {
         // The inner folder makes the new one non-empty, so it cannot be removed or replaced as an
         // empty folder could.
         std::filesystem::remove(file);
         std::filesystem::create_directories(file / "inner");
     }},
    {"a table of another shape",
     [](const auto& file) {
         ExecuteOn(file, "DROP TABLE preferences; CREATE TABLE preferences (a, b, c);");
     }},
    {"a value of an unknown type",
     [](const auto& file) {
         ExecuteOn(
             file,
             (std::string(FOREIGN_TABLE) + "INSERT INTO preferences VALUES ('blob', x'00ff');").c_str());
     }},
    {"an integer no preference holds",
     [](const auto& file) {
         // The number is 2 to the power of 40, far above 2147483647, the largest 32-bit int.
         ExecuteOn(
             file,
             (std::string(FOREIGN_TABLE) + "INSERT INTO preferences VALUES ('big', 1099511627776);").c_str());
     }},
};

// The file's bytes, or what stands in its place.
inline std::string Contents(const std::filesystem::path& file)
{
    // Asked first because a folder has no bytes to read. An absent file gives "nothing", so two
    // states can be compared without handling these cases apart.
    if (std::filesystem::is_directory(file)) return "a folder";
    return Files::ReadAllText(file).value_or("nothing");
}

} // namespace engine::storage_test
