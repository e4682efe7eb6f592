#pragma once

#include "engine/content/PersistentEvent.h"
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Raises its click event on every click of its object, enabled or not.
class UIClickEvent : public Script, public engine::IPointerClickHandler
{
public:
    engine::PersistentEvent<>& OnClick() { return m_onClick; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::PersistentEvent<> m_onClick;
};

// Raises its click event with the pointer's data on a click while active and enabled.
class UIPointerClick : public Script, public engine::IPointerClickHandler
{
public:
    engine::Event<engine::PointerEventData&> m_onClick;

    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// Relays the pointer's down, enter, exit and up on its object, with the pointer's data, while active
// and enabled.
class UIDefaultEvents : public Script,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerUpHandler
{
public:
    engine::Event<engine::PointerEventData&> m_pointerDown;
    engine::Event<engine::PointerEventData&> m_pointerEnter;
    engine::Event<engine::PointerEventData&> m_pointerExit;
    engine::Event<engine::PointerEventData&> m_pointerUp;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    void Relay(const engine::Event<engine::PointerEventData&>& event, engine::PointerEventData& eventData);
};

// Shows an image only while its object is pressed: hidden at creation, shown on pointer down, hidden
// on pointer up.
class UIImageDisable : public Script, public engine::IPointerDownHandler, public engine::IPointerUpHandler
{
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    void Show(bool shown);

    engine::Ref<engine::Image> m_image;
};

} // namespace Vexmoor
