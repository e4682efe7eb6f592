#include "engine/storage/PreferencesSystem.h"

#include <fmt/format.h>

#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOError.h"

namespace engine {

namespace {

// More damaged stores kept aside than this means something else is wrong: stop looking for a name.
constexpr int MAX_ASIDE_COPIES = 1000;
constexpr const char* ASIDE_STEM = "preferences-unreadable-";
constexpr const char* ASIDE_EXTENSION = ".db";
// The files SQLite keeps beside a database: the journals belong to its content and go aside with it;
// the shared index of the write-ahead journal is rebuilt from the journal.
constexpr const char* JOURNAL_SUFFIXES[] = {"-wal", "-journal"};
constexpr const char* INDEX_SUFFIX = "-shm";

// Writes killed in an earlier run leave their temporary files in the data folder; clear them out
// before anything else of this run writes there.
void RemoveStaleTemporaries(const std::filesystem::path& dataFolder)
{
    try {
        Files::RemoveStaleTemporaries(dataFolder);
    } catch (const IOError& error) {
        Debug::LogException(error, "data folder");
    }
}

bool Taken(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix)
{
    return std::filesystem::path(path.string() + suffix);
}

// Renames the store (a file or whatever stands in its place) and its journals to the first free
// "preferences-unreadable-<n>.db" beside it and answers that name; throws IOError when it cannot.
std::filesystem::path KeepAside(const std::filesystem::path& file)
{
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        const std::filesystem::path aside =
            file.parent_path() / (ASIDE_STEM + std::to_string(n) + ASIDE_EXTENSION);
        bool free = !Taken(aside);
        for (const char* suffix : JOURNAL_SUFFIXES)
            free = free && !Taken(WithSuffix(aside, suffix));
        if (!free) continue;
        // The journals first: a kill before the store itself moves leaves the store in place, to be
        // moved at the next start, never a journal that a fresh store would take for its own.
        for (const char* suffix : JOURNAL_SUFFIXES)
            if (Taken(WithSuffix(file, suffix)))
                Files::Move(WithSuffix(file, suffix), WithSuffix(aside, suffix));
        Files::Move(file, aside);
        try {
            Files::Delete(WithSuffix(file, INDEX_SUFFIX));
        } catch (const IOError&) {
            // A stale index beside a fresh store is rebuilt by the database; nothing is lost.
        }
        return aside;
    }
    throw IOError(fmt::format("no free name to keep the damaged preferences '{}' aside", file.string()),
                  file);
}

} // namespace

PreferencesSystem::PreferencesSystem(Runtime& runtime)
{
    RemoveStaleTemporaries(runtime.dataFolder());
    Open(runtime.dataFolder() / PREFERENCES_FILE_NAME);
}

PreferencesSystem::~PreferencesSystem()
{
    if (!m_store->writable()) return;
    try {
        m_store->Close();
    } catch (const IOError& error) {
        // Changes made by the destruction hooks after the shutdown's save; a failing save said so already.
        if (m_saveFailure.empty())
            Debug::LogWarning(fmt::format("preferences: the last changes are not saved: {}", error.what()));
    }
}

void PreferencesSystem::Open(const std::filesystem::path& file)
{
    try {
        m_store = std::make_unique<PreferenceStore>(file);
        return;
    } catch (const DamagedPreferencesError& damage) {
        std::filesystem::path aside;
        try {
            aside = KeepAside(file);
        } catch (const IOError& error) {
            m_store = PreferenceStore::InMemory(file);
            m_saveFailure =
                fmt::format("preferences '{}' are damaged and cannot be kept aside", file.string());
            Debug::LogError(
                fmt::format("preferences: {} could not be read ({}) and cannot be kept aside ({}); "
                            "the game goes on with default settings, which are not saved in this run",
                            file.string(), damage.what(), error.what()));
            return;
        }
        try {
            m_store = std::make_unique<PreferenceStore>(file);
            Debug::LogError(
                fmt::format("preferences: {} could not be read ({}); kept aside as {}, and a fresh "
                            "store is started",
                            file.string(), damage.what(), aside.filename().string()));
        } catch (const IOError& error) {
            m_store = PreferenceStore::InMemory(file);
            m_saveFailure = error.what();
            Debug::LogError(
                fmt::format("preferences: {} could not be read ({}); kept aside as {}, but no fresh "
                            "store can be made ({}); the game goes on with default settings, which "
                            "are not saved in this run",
                            file.string(), damage.what(), aside.filename().string(), error.what()));
        }
    } catch (const IOError& error) {
        OpenUnwritable(file, error.what());
    }
}

void PreferencesSystem::OpenUnwritable(const std::filesystem::path& file, const std::string& reason)
{
    m_saveFailure = reason;
    try {
        m_store = PreferenceStore::OpenReadOnly(file);
        Debug::LogWarning(
            fmt::format("preferences: {} cannot be written ({}); the game goes on with the settings "
                        "read from it, and changes are not saved in this run",
                        file.string(), reason));
    } catch (const IOError& error) {
        m_store = PreferenceStore::InMemory(file);
        Debug::LogWarning(
            fmt::format("preferences: {} cannot be written ({}) nor read ({}); the game goes on "
                        "with default settings, which are not saved in this run",
                        file.string(), reason, error.what()));
    }
}

bool PreferencesSystem::Save()
{
    try {
        m_store->Save();
    } catch (const IOError& error) {
        if (!m_store->writable()) return false;
        if (m_saveFailure.empty())
            Debug::LogWarning(
                fmt::format("preferences: the changes could not be saved ({}); they are kept and "
                            "saved by the next save that works",
                            error.what()));
        m_saveFailure = error.what();
        return false;
    }
    if (m_store->writable()) m_saveFailure.clear();
    return true;
}

void PreferencesSystem::OnShutdown()
{
    Save();
}

namespace {
PreferencesSystem& System()
{
    return Runtime::Current().Get<PreferencesSystem>();
}
PreferenceStore& Store()
{
    return System().store();
}
} // namespace

int Preferences::GetInt(std::string_view key, int defaultValue)
{
    return Store().GetInt(key, defaultValue);
}
void Preferences::SetInt(std::string_view key, int value)
{
    Store().SetInt(key, value);
}
float Preferences::GetFloat(std::string_view key, float defaultValue)
{
    return Store().GetFloat(key, defaultValue);
}
void Preferences::SetFloat(std::string_view key, float value)
{
    Store().SetFloat(key, value);
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue)
{
    return Store().GetString(key, defaultValue);
}
void Preferences::SetString(std::string_view key, std::string_view value)
{
    Store().SetString(key, value);
}
bool Preferences::HasKey(std::string_view key)
{
    return Store().HasKey(key);
}
void Preferences::DeleteKey(std::string_view key)
{
    Store().DeleteKey(key);
}
void Preferences::DeleteAll()
{
    Store().DeleteAll();
}
bool Preferences::Save()
{
    return System().Save();
}
std::string Preferences::SaveFailure()
{
    return System().saveFailure();
}

} // namespace engine
