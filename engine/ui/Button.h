#pragma once

#include "engine/content/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A selectable that raises onClick when a pointer pressed on it is released on it, without a drag
// taking the pointer away, while it is active, enabled and interactable.
class Button : public Selectable, public IPointerClickHandler
{
public:
    // The click: listeners authored with the scene, then those added by code.
    PersistentEvent<> onClick;

    // Raises onClick as a click would (also when not interactable).
    void Press() { onClick.Invoke(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void VisitFields(FieldVisitor& visitor) override;
};

} // namespace engine
