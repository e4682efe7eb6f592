/*
 * Works out a control's state from a few flags and shows it on a target graphic. Pointer events
 * and setters change a flag or setting and then call UpdateTransition, which derives the state
 * afresh, so no stored state can fall out of step. Activation registers the control with the
 * current UI system, and deactivation or destruction takes it out again. The button adds a click
 * event behind the same interactable check.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace engine {

void ColorBlock::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "normalColor", normalColor);
    Field(visitor, "highlightedColor", highlightedColor);
    Field(visitor, "pressedColor", pressedColor);
    Field(visitor, "selectedColor", selectedColor);
    Field(visitor, "disabledColor", disabledColor);
    Field(visitor, "colorMultiplier", colorMultiplier);
    Field(visitor, "fadeDuration", fadeDuration);
}

void SpriteState::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "highlightedSprite", highlightedSprite);
    Field(visitor, "pressedSprite", pressedSprite);
    Field(visitor, "selectedSprite", selectedSprite);
    Field(visitor, "disabledSprite", disabledSprite);
}

void Selectable::SetInteractable(bool value)
{
    if (m_interactable == value) return;
    m_interactable = value;
    // Drops a press in progress, so enabling the control again does not show it as pressed. The
    // pointer-inside flag stays, so a highlight can return.
    if (!value) m_pointerDown = false;
    UpdateTransition();
}

bool Selectable::IsInteractable() const
{
    // The null check must come before the group lookup, which dereferences the game object.
    return m_interactable && gameObject() != nullptr && CanvasGroup::Combine(*gameObject()).interactable;
}

void Selectable::SetTransition(Transition transition)
{
    m_transition = transition;
    UpdateTransition();
}

void Selectable::SetColors(const ColorBlock& colors)
{
    m_colors = colors;
    UpdateTransition();
}

void Selectable::SetSpriteState(const SpriteState& state)
{
    m_spriteState = state;
    UpdateTransition();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    m_targetGraphic = graphic;
    UpdateTransition();
}

SelectionState Selectable::currentSelectionState() const
{
    // The order is the priority: disabled hides everything else, and a held press still shows as
    // pressed after the pointer has slid off the control.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateTransition()
{
    // Changes made while inactive show nothing yet; OnActivate calls this again to catch up.
    if (!isActiveAndEnabled()) return;
    const SelectionState state = currentSelectionState();
    Graphic* target = m_targetGraphic.get();
    switch (m_transition) {
    case Transition::ColorTint: {
        if (target == nullptr) return;
        Color color = m_colors.normalColor;
        switch (state) {
        case SelectionState::Highlighted:
            color = m_colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            color = m_colors.pressedColor;
            break;
        case SelectionState::Selected:
            color = m_colors.selectedColor;
            break;
        case SelectionState::Disabled:
            color = m_colors.disabledColor;
            break;
        case SelectionState::Normal:
            break;
        }
        target->SetTint(color * m_colors.colorMultiplier);
        break;
    }
    case Transition::SpriteSwap: {
        // The cast also gives null for a null target, so one check covers a missing graphic and
        // one that is not an image.
        auto* image = dynamic_cast<Image*>(target);
        if (image == nullptr) return;
        // Null clears the override. That is the outcome for the normal state and for a state whose
        // sprite is not set.
        Sprite* sprite = nullptr;
        switch (state) {
        case SelectionState::Highlighted:
            sprite = m_spriteState.highlightedSprite.get();
            break;
        case SelectionState::Pressed:
            sprite = m_spriteState.pressedSprite.get();
            break;
        case SelectionState::Selected:
            sprite = m_spriteState.selectedSprite.get();
            break;
        case SelectionState::Disabled:
            sprite = m_spriteState.disabledSprite.get();
            break;
        case SelectionState::Normal:
            break;
        }
        image->SetOverrideSprite(sprite);
        break;
    }
    case Transition::None:
    case Transition::Animation:
        break;
    }
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/)
{
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    m_pointerDown = true;
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/)
{
    // Only a press that was accepted needs undoing. Interactability is not asked, so a control
    // disabled by a canvas group during the press still lets go of it.
    if (!m_pointerDown) return;
    m_pointerDown = false;
    UpdateTransition();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/)
{
    // Recorded even while the control is not interactable, so the highlight is right as soon as it
    // becomes so.
    m_pointerInside = true;
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/)
{
    m_pointerInside = false;
    UpdateTransition();
}

void Button::VisitFields(FieldVisitor& visitor)
{
    // The base fields are visited first, so a button's click event follows the shared settings.
    Selectable::VisitFields(visitor);
    Field(visitor, "onClick", onClick);
}

void Selectable::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "interactable", m_interactable);
    Field(visitor, "transition", m_transition);
    Field(visitor, "colors", m_colors);
    Field(visitor, "spriteState", m_spriteState);
    Field(visitor, "targetGraphic", m_targetGraphic);
}

void Selectable::OnActivate()
{
    Behaviour::OnActivate();
    if (UISystem* ui = UISystem::Current()) {
        ui->RegisterSelectable(*this);
        // Remembers that registration took place; with no UI system at activation there is nothing
        // to undo later.
        m_registered = true;
    }
    UpdateTransition();
}

void Selectable::OnDeactivate()
{
    if (m_registered)
        if (UISystem* ui = UISystem::Current()) ui->UnregisterSelectable(*this);
    m_registered = false;
    // Exit and release events may not reach an inactive control, so both flags are cleared here to
    // start the next activation from the normal state.
    m_pointerDown = false;
    m_pointerInside = false;
    Behaviour::OnDeactivate();
}

void Selectable::OnDestroyed()
{
    // After an ordinary deactivation the flag is already false and this does nothing; it covers
    // destruction while still registered.
    if (m_registered)
        if (UISystem* ui = UISystem::Current()) ui->UnregisterSelectable(*this);
    m_registered = false;
    Behaviour::OnDestroyed();
}

// ---- Button ------------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& /*eventData*/)
{
    // Checked again at the click, since the control may have been disabled after the press.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine
