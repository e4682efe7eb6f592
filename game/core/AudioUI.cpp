/*
 * Turns a click on a UI object into one AudioManager sound chosen by the serialized type, with the
 * selectable cached at creation deciding whether the click counts.
 */
#include "game/core/AudioUI.h"

#include "game/core/AudioManager.h"

namespace Vexmoor {

void AudioUI::OnCreate()
{
    Script::OnCreate();
    m_selectable = GetComponent<engine::Selectable>();
}

void AudioUI::OnPointerClick(engine::PointerEventData& /*eventData*/)
{
    // A missing selectable also silences the click, so an object without one plays nothing.
    if (!m_selectable || !m_selectable->interactable()) return;
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    switch (m_type) {
    case AudioType::Default:
        audio->Play("UI", "", "Button Generic");
        break;
    case AudioType::Volume:
        audio->Play("UI", "", "Button Volume");
        break;
    case AudioType::Buy:
        audio->Play("UI", "", "Button Buy");
        break;
    }
}

void AudioUI::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_type", m_type);
}

} // namespace Vexmoor
