#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "game/core/ILanguageKey.h"
#include "game/core/SystemLanguage.h"

namespace Vexmoor {

// A settings asset holding the text of one phrase in each language. The table of texts is the working
// form; the content stores it as two parallel lists, `m_keys` (language codes) and `m_values` (texts),
// turned into the table after every load and rebuilt from it before every save.
class LanguageKey : public engine::ScriptableAsset, public ILanguageKey
{
public:
    LanguageKey();

    // Before a save: both lists are emptied, then every (language, text) pair of the table is appended,
    // in the table's order.
    virtual void OnBeforeSerialize();
    // After a load: the table is rebuilt from the lists, pair by pair in order. Lists of different
    // lengths, or a language listed twice, are a ContentException naming the asset and the field; the
    // table is then left as it was.
    virtual void OnAfterDeserialize();
    std::optional<std::string_view> Get(SystemLanguage language) const override;

    // Sets the text of a language in the table (adding the language at the end when it is new).
    void SetText(SystemLanguage language, std::string text);
    // The table: languages in the order they were added.
    const std::vector<std::pair<SystemLanguage, std::string>>& texts() const { return m_text; }
    // The stored lists.
    const std::vector<SystemLanguage>& storedKeys() const { return m_keys; }
    const std::vector<std::string>& storedValues() const { return m_values; }

    void VisitFields(engine::FieldVisitor& visitor) override;
    void OnAfterLoad() override { OnAfterDeserialize(); }
    void OnBeforeSave() override { OnBeforeSerialize(); }

private:
    // At most a handful of languages: a small ordered table searched in order.
    std::vector<std::pair<SystemLanguage, std::string>> m_text;
    std::vector<SystemLanguage> m_keys;
    std::vector<std::string> m_values;
};

} // namespace Vexmoor
