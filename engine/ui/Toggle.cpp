/*
 * Keeps on/off switches and the groups that make them exclusive in step. A change enters through
 * Toggle::Set, which stores it, consults the group, updates the graphic and then notifies; the
 * group answers by calling back into the other toggles' setters. Toggles join a group's list while
 * active and leave it when deactivated, so the group holds plain pointers to its current members.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

// ---- Toggle ------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool value)
{
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    Set(value, false);
}

void Toggle::Set(bool value, bool notify)
{
    if (m_isOn == value) return;
    // Stored before the group is consulted, so that a toggle being turned off no longer counts in
    // AnyTogglesOn.
    m_isOn = value;
    ToggleGroup* group = m_group.get();
    if (group != nullptr && isActiveAndEnabled()) {
        if (m_isOn) {
            group->NotifyToggleOn(*this, notify);
        } else if (!group->AnyTogglesOn() && !group->allowSwitchOff()) {
            // The group must keep one on: this one stays.
            m_isOn = true;
            // Returns before the graphic and the event, so a refused switch-off goes unnoticed by
            // listeners.
            return;
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (m_group.get() == group) return;
    if (ToggleGroup* old = m_group.get()) old->UnregisterToggle(*this);
    m_group = group;
    // An inactive toggle only remembers the group; OnActivate registers it later.
    if (group != nullptr && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (m_isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetGraphic(Graphic* graphic)
{
    m_graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* graphic = m_graphic.get()) {
        Color tint = graphic->tint();
        tint.a = m_isOn ? 1.0f : 0.0f;
        graphic->SetTint(tint);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/)
{
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::VisitFields(FieldVisitor& visitor)
{
    Selectable::VisitFields(visitor);
    Field(visitor, "isOn", m_isOn);
    Field(visitor, "group", m_group);
    Field(visitor, "graphic", m_graphic);
}

void Toggle::OnActivate()
{
    Selectable::OnActivate();
    if (ToggleGroup* group = m_group.get()) {
        // Joins before announcing itself, so the group already lists this toggle when the others
        // are turned off.
        group->RegisterToggle(*this);
        if (m_isOn && group->isActiveAndEnabled()) group->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDeactivate()
{
    if (ToggleGroup* group = m_group.get()) group->UnregisterToggle(*this);
    Selectable::OnDeactivate();
}

// ---- ToggleGroup -------------------------------------------------------------------------------

bool ToggleGroup::AnyTogglesOn() const
{
    return GetFirstActiveToggle() != nullptr;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const
{
    for (Toggle* toggle : m_toggles)
        if (toggle->isOn()) return toggle;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    const bool allow = m_allowSwitchOff;
    // Lifts the keep-one-on rule for the loop, since Set would otherwise refuse to turn the last
    // toggle off.
    m_allowSwitchOff = true;
    const std::vector<Toggle*> toggles = m_toggles;
    for (Toggle* toggle : toggles) {
        if (sendCallback)
            toggle->SetIsOn(false);
        else
            toggle->SetIsOnWithoutNotify(false);
    }
    m_allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback)
{
    // Works on a copy because callbacks raised in the loop may add or remove members.
    const std::vector<Toggle*> toggles = m_toggles;
    const bool allow = m_allowSwitchOff;
    // Lets the others go off even when the toggle that turned on is not in the list.
    m_allowSwitchOff = true;
    for (Toggle* other : toggles) {
        if (other == &toggle) continue;
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
    m_allowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState()
{
    // Goes through SetIsOn, so the chosen toggle raises its event and shows its graphic.
    if (!m_allowSwitchOff && !AnyTogglesOn() && !m_toggles.empty()) m_toggles.front()->SetIsOn(true);
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    // Both SetGroup and OnActivate register, so a repeated call must not add a second entry.
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end())
        m_toggles.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), &toggle), m_toggles.end());
}

void ToggleGroup::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "allowSwitchOff", m_allowSwitchOff);
}

} // namespace engine
