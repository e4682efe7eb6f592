#include "engine/storage/PreferencesSystem.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {

PreferencesSystem::PreferencesSystem(Runtime& runtime)
    : m_store(std::make_unique<PreferenceStore>(runtime.dataFolder() / "preferences.db"))
{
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
