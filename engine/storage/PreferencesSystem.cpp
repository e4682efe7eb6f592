#include "engine/storage/PreferencesSystem.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOError.h"

namespace engine {

namespace {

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

} // namespace

PreferencesSystem::PreferencesSystem(Runtime& runtime)
{
    RemoveStaleTemporaries(runtime.dataFolder());
    m_store = std::make_unique<PreferenceStore>(runtime.dataFolder() / PREFERENCES_FILE_NAME);
}

PreferencesSystem::~PreferencesSystem() = default;

void PreferencesSystem::OnShutdown()
{
    try {
        m_store->Save();
    } catch (const std::exception& error) {
        Debug::LogException(error, "preferences");
    }
}

namespace {
PreferenceStore& Store()
{
    return Runtime::Current().Get<PreferencesSystem>().store();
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
void Preferences::Save()
{
    Store().Save();
}

} // namespace engine
