#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch. A click flips it; setting isOn raises onValueChanged only when the value changes.
// The graphic (a check mark) is shown while on (its tint alpha is 1, else 0). In a group, turning
// one toggle on turns the others off; a group that does not allow switching off keeps its last
// toggle on when it is clicked.
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const { return m_group.get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return m_graphic.get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool m_isOn = true;
    Ref<ToggleGroup> m_group;
    Ref<Graphic> m_graphic;
};

// Keeps at most one of its toggles on (exactly one when switching off is not allowed).
class ToggleGroup : public Behaviour
{
public:
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_allowSwitchOff = value; }

    // The active toggles of the group, in the order they joined.
    const std::vector<Toggle*>& toggles() const { return m_toggles; }
    bool AnyTogglesOn() const;
    // The first toggle that is on, or null.
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the others off because this one turned on.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

    void OnStart() override { EnsureValidState(); }
    void VisitFields(FieldVisitor& visitor) override;

private:
    bool m_allowSwitchOff = false;
    std::vector<Toggle*> m_toggles;
};

} // namespace engine
