#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;

namespace engine {

// Key-value preferences kept in a SQLite file. Every value is read into memory when the store opens;
// writes change the memory at once and reach the file on Save() (also on Close() and destruction), all in
// one transaction, so a kill of the process keeps everything saved before it and never leaves a half-written
// value. A key holds one type at a time: reading it as another type answers the default.
// Not thread-safe: use one store from one thread.
class PreferenceStore
{
public:
    // Opens or creates the file (and its folders). Throws IOError naming the path when the file cannot be
    // opened, is not a preference database or holds a value of an unknown type; the file is left untouched.
    // A path that Files::CheckPath refuses (a NUL byte, ".." after a folder name) throws InvalidPathError
    // and nothing is opened or created.
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const std::filesystem::path& path() const { return m_path; }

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

    // Writes every change since the last save in one transaction. On failure throws IOError and keeps the
    // changes in memory for the next attempt.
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

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void LoadAll();
    void Execute(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    ValueMap m_values;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> m_dirty;
    bool m_clearAll = false;
};

} // namespace engine
