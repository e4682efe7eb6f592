/*
 * Turns pointer callbacks on an object into events, or into the visibility of an image.
 * UIDefaultEvents sends its four callbacks through Relay, which holds their shared enabled check;
 * UIPointerClick makes the same check itself.
 */
#include "game/ui/widgets/PointerRelays.h"

namespace Vexmoor {

void UIClickEvent::OnPointerClick(engine::PointerEventData& /*eventData*/)
{
    m_onClick.Invoke();
}

void UIClickEvent::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_onClick", m_onClick);
}

void UIPointerClick::OnPointerClick(engine::PointerEventData& eventData)
{
    if (isActiveAndEnabled()) m_onClick.Invoke(eventData);
}

void UIDefaultEvents::Relay(const engine::Event<engine::PointerEventData&>& event,
                            engine::PointerEventData& eventData)
{
    // A callback that comes while the component is off is dropped, not kept for later, so
    // listeners can get an enter without its exit.
    if (isActiveAndEnabled()) event.Invoke(eventData);
}

void UIDefaultEvents::OnPointerEnter(engine::PointerEventData& eventData)
{
    Relay(m_pointerEnter, eventData);
}

void UIDefaultEvents::OnPointerDown(engine::PointerEventData& eventData)
{
    Relay(m_pointerDown, eventData);
}

void UIDefaultEvents::OnPointerExit(engine::PointerEventData& eventData)
{
    Relay(m_pointerExit, eventData);
}

void UIDefaultEvents::OnPointerUp(engine::PointerEventData& eventData)
{
    Relay(m_pointerUp, eventData);
}

void UIImageDisable::OnCreate()
{
    // Hides the image whatever state it was saved in.
    Show(false);
}

void UIImageDisable::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    Show(true);
}

void UIImageDisable::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    Show(false);
}

void UIImageDisable::Show(bool shown)
{
    // Switches the image component and not its object, so the rest of that object stays as it is.
    if (engine::Image* image = m_image.get()) image->SetEnabled(shown);
}

void UIImageDisable::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_image", m_image);
}

} // namespace Vexmoor
