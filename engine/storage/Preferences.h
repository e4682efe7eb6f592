#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/storage/IOError.h"

struct sqlite3;

namespace engine {

// The preference file is damaged: it is no preference database (another kind of file, a folder in its
// place, a table of another shape), its pages fail the database's own check, or it holds a value of a
// type or size that no preference has. A kind of IOError.
class DamagedPreferencesError : public IOError
{
public:
    using IOError::IOError;
};

// Key-value preferences kept in a SQLite file. Every value is read into memory when the store opens;
// writes change the memory at once and reach the file on Save() (also on Close() and destruction), all in
// one transaction, so a kill of the process keeps everything saved before it and never leaves a half-written
// value. A key holds one type at a time: reading it as another type answers the default.
// Not thread-safe: use one store from one thread.
class PreferenceStore
{
public:
    // Opens or creates the file (and its folders) for reading and writing. Throws, naming the path and
    // leaving the file untouched: DamagedPreferencesError when the file is damaged (see there); IOError
    // when it cannot be opened or written (no permission, a read-only or full file system, held by
    // another process too long). A path that Files::CheckPath refuses (a NUL byte, ".." after a folder
    // name) throws InvalidPathError and nothing is opened or created.
    explicit PreferenceStore(const std::filesystem::path& file);
    // A store of what the file holds, for a file that cannot be written: it is read and closed at once
    // (also where its journal cannot be made, as on a read-only file system), and nothing is ever written
    // to it; a missing file reads as no values. Changes stay in memory: Save() of a change throws IOError.
    // Throws DamagedPreferencesError, IOError or InvalidPathError as the constructor does.
    static std::unique_ptr<PreferenceStore> OpenReadOnly(const std::filesystem::path& file);
    // A store that starts with no values and never touches the file, for a file that cannot be used at
    // all. Changes stay in memory: Save() of a change throws IOError.
    static std::unique_ptr<PreferenceStore> InMemory(const std::filesystem::path& file);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Whether Save() can write to the file: false for the read-only and in-memory stores and once closed.
    bool writable() const { return m_db != nullptr; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Throws std::invalid_argument for NaN, which the file cannot hold.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last save in one transaction (nothing when there is none). On failure
    // throws IOError and keeps the changes in memory for the next attempt.
    void Save();

    // Saves and closes the file; afterwards the store keeps answering from memory, and Save() of a later
    // change throws. Throws IOError when the final save fails (the store is closed all the same).
    void Close();

private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    struct MemoryOnly
    {
    };
    PreferenceStore(const std::filesystem::path& file, MemoryOnly);

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Connect(const std::string& name, int flags);
    void ReadFile(const std::string& name, int flags);
    void LoadAll();
    void QuickCheck();
    void Disconnect();
    void Execute(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    ValueMap m_values;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> m_dirty;
    bool m_clearAll = false;
    // Made by OpenReadOnly or InMemory: the file is never written.
    bool m_readOnly = false;
};

} // namespace engine
