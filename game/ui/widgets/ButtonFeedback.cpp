/*
 * Passes pointer presses on a button to the feedback components found under it, and holds two such
 * components plus a sprite switcher for toggles. ButtonFeedback gathers the components once in
 * OnCreate; its pointer handlers then call Press or Release on them through ForEach.
 * ToggleSpriteSwap stands apart from this: it follows its toggle's value through a listener added
 * in OnCreate and removed in OnDestroyed.
 */
#include "game/ui/widgets/ButtonFeedback.h"

namespace Vexmoor::UI {

void ButtonFeedback::OnCreate()
{
    m_feedback.clear();
    // Runs once, so a feedback component added to a child later is not told of presses.
    for (engine::Behaviour* behaviour : GetComponentsInChildren<engine::Behaviour>(true))
        if (dynamic_cast<IButtonFeedback*>(behaviour) != nullptr) m_feedback.emplace_back(behaviour);
}

template <class F> void ButtonFeedback::ForEach(F&& call)
{
    // The list holds behaviours, so each call casts back to the interface; an empty reference
    // casts to null and is skipped.
    for (const engine::Ref<engine::Behaviour>& entry : m_feedback)
        if (auto* feedback = dynamic_cast<IButtonFeedback*>(entry.get())) call(*feedback);
}

void ButtonFeedback::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    ForEach([](IButtonFeedback& feedback) { feedback.Press(); });
}

void ButtonFeedback::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    ForEach([](IButtonFeedback& feedback) { feedback.Release(); });
}

void ButtonFeedback::OnPointerExit(engine::PointerEventData& /*eventData*/)
{
    // Leaving without a press also lands here, so Release can come with no Press before it, or
    // twice after one.
    ForEach([](IButtonFeedback& feedback) { feedback.Release(); });
}

void SetObjectStatusFeedback::Apply(bool active)
{
    for (const engine::Ref<engine::GameObject>& object : m_gameObjects)
        if (engine::GameObject* target = object.get()) target->SetActive(active);
}

void SetObjectStatusFeedback::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Behaviour::VisitFields(visitor);
    engine::Field(visitor, "m_pressStatus", m_pressStatus);
    engine::Field(visitor, "m_releaseStatus", m_releaseStatus);
    engine::Field(visitor, "m_gameObjects", m_gameObjects);
}

void SwapImageSpriteFeedback::Press()
{
    if (engine::Image* image = m_target.get()) image->SetOverrideSprite(m_pressSprite.get());
}

void SwapImageSpriteFeedback::Release()
{
    // Press sets only the override, so clearing it is enough and the image's own sprite needs no
    // saving.
    if (engine::Image* image = m_target.get()) image->SetOverrideSprite(nullptr);
}

void SwapImageSpriteFeedback::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Behaviour::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
    engine::Field(visitor, "m_pressSprite", m_pressSprite);
}

void ToggleSpriteSwap::OnCreate()
{
    m_toggle = GetComponent<engine::Toggle>();
    if (engine::Toggle* toggle = m_toggle.get()) toggle->onValueChanged.Add(this, &ToggleSpriteSwap::Apply);
}

void ToggleSpriteSwap::OnActivate()
{
    // The listener hears only changes, so the value the toggle already has is applied here.
    if (const engine::Toggle* toggle = m_toggle.get()) Apply(toggle->isOn());
}

void ToggleSpriteSwap::OnDestroyed()
{
    if (engine::Toggle* toggle = m_toggle.get())
        toggle->onValueChanged.Remove(this, &ToggleSpriteSwap::Apply);
}

void ToggleSpriteSwap::Apply(bool isOn)
{
    engine::Toggle* toggle = m_toggle.get();
    if (toggle == nullptr) return;
    auto* image = dynamic_cast<engine::Image*>(toggle->targetGraphic());
    if (image == nullptr) return;
    image->SetSprite(isOn ? m_onSprite.get() : m_offSprite.get());
    // The state is read, changed and written back, so that only the pressed sprite differs
    // afterwards.
    engine::SpriteState state = toggle->spriteState();
    state.pressedSprite = isOn ? m_onPressSprite : m_offPressSprite;
    toggle->SetSpriteState(state);
}

void ToggleSpriteSwap::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Behaviour::VisitFields(visitor);
    engine::Field(visitor, "m_onSprite", m_onSprite);
    engine::Field(visitor, "m_onPressSprite", m_onPressSprite);
    engine::Field(visitor, "m_offSprite", m_offSprite);
    engine::Field(visitor, "m_offPressSprite", m_offPressSprite);
}

} // namespace Vexmoor::UI
