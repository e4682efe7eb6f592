#pragma once

#include <optional>
#include <string_view>

#include "game/core/DontDestroy.h"
#include "game/core/ILanguageKey.h"
#include "game/core/Singleton.h"
#include "game/core/SystemLanguage.h"

namespace Vexmoor {

// Holds the current language and turns language keys into their text in it. It lives on a persistent
// object; its operations are static and read the live instance.
class LanguageManager final : public Singleton<LanguageManager>
{
public:
    using RequiredComponents = engine::Requires<DontDestroy>;

    // Makes the language current. Without a live manager nothing happens.
    static void ChangeLanguage(SystemLanguage language);
    // The key's text in the current language: the empty text for a null key (or without a live manager),
    // nothing when the key has no text in the current language.
    static std::optional<std::string_view> GetText(const ILanguageKey* key);

    // The current language: 0 until ChangeLanguage first sets it.
    SystemLanguage currentLanguage() const { return m_currentLanguage; }

private:
    SystemLanguage m_currentLanguage = static_cast<SystemLanguage>(0);
};

} // namespace Vexmoor
