#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Subsystem.h"
#include "engine/storage/Preferences.h"

namespace engine {

class Runtime;

// The Runtime's preference store: "preferences.db" in the persistent data folder, saved at shutdown.
// Made with the Runtime's first use of preferences, which is also when the stale temporary files of
// writes killed in an earlier run are removed from the data folder (see Files).
//
// Making it never fails, and the game always gets a store:
// - a damaged file (DamagedPreferencesError: cut, overwritten, a folder in its place) is moved aside to
//   "preferences-unreadable-<n>.db" (its journal with it), which nothing overwrites, and a fresh store
//   is started; one error line names both;
// - a file that cannot be written (a read-only or full data folder, no permission) is read as far as it
//   can be, and the game goes on with those values; one warning says so. Changes are kept in memory;
//   a read-only file is not tried again in the run, and a store whose saves fail (a full disk) tries
//   again at the next Save.
class PreferencesSystem final : public Subsystem
{
public:
    static constexpr const char* PREFERENCES_FILE_NAME = "preferences.db";

    explicit PreferencesSystem(Runtime& runtime);
    ~PreferencesSystem() override;
    PreferenceStore& store() { return *m_store; }

    // Writes the changes to the file; false when they could not be written (they stay in memory for the
    // next Save). The first failure after a working save is logged as a warning; a store that is only
    // read in this run, whose warning was given when it was made, fails without a line.
    bool Save();
    // Why the changes are not on disk: empty after a working Save, else the reason.
    const std::string& saveFailure() const { return m_saveFailure; }

    void OnShutdown() override;

private:
    void Open(const std::filesystem::path& file);
    void OpenUnwritable(const std::filesystem::path& file, const std::string& reason);

    std::unique_ptr<PreferenceStore> m_store;
    std::string m_saveFailure;
};

// Key-value user settings of the current Runtime. A key read as another type answers the default.
class Preferences
{
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the changes to the file in one transaction: PreferencesSystem::Save, which never throws.
    static bool Save();
    // Why the changes are not on disk (PreferencesSystem::saveFailure); empty when they are.
    static std::string SaveFailure();
};

} // namespace engine
