/*
 * Converts a phrase between the table used for lookups and the two parallel lists shown to the
 * field visitor. After a load the lists are checked and copied into the table; before a save they
 * are rebuilt from it. SetText changes the table alone, so the lists stay out of date until the
 * next OnBeforeSerialize.
 */
#include "game/core/LanguageKey.h"

#include <fmt/format.h>

#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

namespace {
constexpr std::size_t LANGUAGE_CAPACITY = 8;

std::string LanguageName(SystemLanguage language)
{
    std::string_view name = engine::EnumName(language);
    // A value with no enum name still gives a readable error: a nameless 99 becomes "language 99".
    return name.empty() ? fmt::format("language {}", static_cast<std::int32_t>(language)) : std::string(name);
}
} // namespace

LanguageKey::LanguageKey()
{
    m_text.reserve(LANGUAGE_CAPACITY);
}

void LanguageKey::OnBeforeSerialize()
{
    m_keys.clear();
    m_values.clear();
    for (const auto& [language, text] : m_text) {
        m_keys.push_back(language);
        m_values.push_back(text);
    }
}

void LanguageKey::OnAfterDeserialize()
{
    const std::string file = assetPath().empty() ? name() : assetPath();
    if (m_keys.size() != m_values.size())
        throw engine::ContentException(
            file, "fields.m_values",
            fmt::format("has {} texts for {} languages in m_keys", m_values.size(), m_keys.size()));
    // Both checks run before the table is cleared, so a throw costs no texts. Each key is compared
    // with those before it: codes 3, 5, 3 throw at i = 2, j = 0.
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (m_keys[j] == m_keys[i])
                throw engine::ContentException(
                    file, fmt::format("fields.m_keys[{}]", i),
                    fmt::format("{} is listed twice (first at m_keys[{}])", LanguageName(m_keys[i]), j));
    m_text.clear();
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        m_text.emplace_back(m_keys[i], m_values[i]);
}

std::optional<std::string_view> LanguageKey::Get(SystemLanguage language) const
{
    // The returned view points into the table's own string, so changing that text or reloading the
    // asset can leave it dangling.
    for (const auto& [key, text] : m_text)
        if (key == language) return std::string_view(text);
    return std::nullopt;
}

void LanguageKey::SetText(SystemLanguage language, std::string text)
{
    for (auto& [key, value] : m_text)
        if (key == language) {
            value = std::move(text);
            return;
        }
    m_text.emplace_back(language, std::move(text));
}

void LanguageKey::VisitFields(engine::FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "m_keys", m_keys);
    engine::Field(visitor, "m_values", m_values);
}

} // namespace Vexmoor
