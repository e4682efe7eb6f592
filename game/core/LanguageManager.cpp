/*
 * Keeps one current language on the live manager and answers text lookups by passing it to the
 * key.
 */
#include "game/core/LanguageManager.h"

namespace Vexmoor {

void LanguageManager::ChangeLanguage(SystemLanguage language)
{
    LanguageManager* manager = Instance();
    if (manager == nullptr) return;
    if (manager->m_currentLanguage != language) manager->m_currentLanguage = language;
}

std::optional<std::string_view> LanguageManager::GetText(const ILanguageKey* key)
{
    LanguageManager* manager = Instance();
    // This result holds a value, so callers can tell it from a missing translation.
    if (key == nullptr || manager == nullptr) return std::string_view();
    return key->Get(manager->m_currentLanguage);
}

} // namespace Vexmoor
