/*
 * Writes the text of a language key on a label, through two components that share TextOf.
 * LocalizedText writes on activation and in SetKey, LanguageDisplayer at start and in SetText.
 * Neither listens for a change of language, so a label keeps its text until the next write.
 */
#include "game/ui/widgets/LocalizedText.h"

#include <optional>

#include "game/core/LanguageManager.h"

namespace Vexmoor {

std::string LocalizedText::TextOf(const ILanguageKey* key)
{
    const std::optional<std::string_view> text = LanguageManager::GetText(key);
    // A missing text becomes an empty string, so the label is cleared instead of keeping the
    // previous key's text.
    return text ? std::string(*text) : std::string();
}

void LocalizedText::SetKey(LanguageKey* key)
{
    m_key = key;
    Write();
}

void LocalizedText::OnActivate()
{
    Write();
}

void LocalizedText::Write()
{
    if (engine::Text* label = m_text.get()) label->SetText(TextOf(m_key.get()));
}

void LocalizedText::OnEditorReset()
{
    m_text = GetComponent<engine::Text>();
}

void LocalizedText::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_text", m_text);
    engine::Field(visitor, "m_key", m_key);
}

void LanguageDisplayer::SetText(LanguageKey* key)
{
    if (engine::Text* label = Target()) label->SetText(LocalizedText::TextOf(key));
    m_key = key;
}

void LanguageDisplayer::OnStart()
{
    SetText(m_key.get());
}

void LanguageDisplayer::VisitFields(engine::FieldVisitor& visitor)
{
    TargetScript<engine::Text>::VisitFields(visitor);
    engine::Field(visitor, "m_key", m_key);
}

} // namespace Vexmoor
