#pragma once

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
class PreferencesSystem final : public Subsystem
{
public:
    static constexpr const char* PREFERENCES_FILE_NAME = "preferences.db";

    explicit PreferencesSystem(Runtime& runtime);
    ~PreferencesSystem() override;
    PreferenceStore& store() { return *m_store; }
    void OnShutdown() override;

private:
    std::unique_ptr<PreferenceStore> m_store;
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
    // Writes the changes to the file in one transaction.
    static void Save();
};

} // namespace engine
