#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageKey.h"
#include "game/core/Script.h"
#include "game/core/TargetScript.h"

namespace Vexmoor {

// A label bound to a language key: it shows the key's text in the current language at activation and
// whenever the key is set.
class LocalizedText : public Script
{
public:
    LanguageKey* Key() const { return m_key.get(); }
    // Stores the key and writes its text at once.
    void SetKey(LanguageKey* key);

    // The key's text in the current language; empty for a null key or a language the key lacks.
    static std::string TextOf(const ILanguageKey* key);

    // Takes the label of its own object.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;

private:
    void Write();

    engine::Ref<engine::Text> m_text;
    engine::Ref<LanguageKey> m_key;
};

// What shows a language key's text.
template <class T> class ILanguageDisplayer
{
public:
    virtual ~ILanguageDisplayer() = default;
    virtual void SetText(T* key) = 0;
};

// Writes its key's text on its target label at start, and a new key's text whenever one is given.
class LanguageDisplayer final : public TargetScript<engine::Text>, public ILanguageDisplayer<LanguageKey>
{
public:
    // Writes the key's text on the target, then stores the key.
    void SetText(LanguageKey* key) override;
    LanguageKey* Key() const { return m_key.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    engine::Ref<LanguageKey> m_key;
};

} // namespace Vexmoor
