/*
 * Resolves control paths, and keeps the state and callbacks of actions grouped in maps. Parse
 * turns a path into a kind and an index; a binding's value type follows from its composite or its
 * single control, and an action refuses at construction a binding of another type. Enable and
 * Disable reset an action's state, while Raise delivers callbacks and records whether a start is
 * still open, which Disable uses to decide whether a cancel is due. Maps own their actions and
 * pass Enable and Disable on to them.
 */
#include "engine/input/InputAction.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A row of the tables below: the control name after the device prefix, and what Parse returns for
// it. The index is an enumerator cast to int, or 0 where the kind alone identifies the control.
struct NamedControl
{
    std::string_view name;
    InputControl::Kind kind;
    int index;
};

constexpr NamedControl MOUSE_CONTROLS[] = {
    {"leftButton", InputControl::Kind::MouseButton, static_cast<int>(MouseButton::Left)},
    {"rightButton", InputControl::Kind::MouseButton, static_cast<int>(MouseButton::Right)},
    {"middleButton", InputControl::Kind::MouseButton, static_cast<int>(MouseButton::Middle)},
    {"position", InputControl::Kind::MousePosition, 0},
    {"delta", InputControl::Kind::MouseDelta, 0},
};

// Names are compared whole, so "dpad" and "dpad/up" do not clash and the row order does not
// matter: the first is the 2D pad, the second one of its buttons.
constexpr NamedControl GAMEPAD_CONTROLS[] = {
    {"buttonSouth", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::South)},
    {"buttonEast", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::East)},
    {"buttonWest", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::West)},
    {"buttonNorth", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::North)},
    {"leftShoulder", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::LeftShoulder)},
    {"rightShoulder", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::RightShoulder)},
    {"leftTrigger", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::LeftTrigger)},
    {"rightTrigger", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::RightTrigger)},
    {"leftStickPress", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::LeftStickPress)},
    {"rightStickPress", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::RightStickPress)},
    {"start", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::Start)},
    {"select", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::Select)},
    {"dpad/up", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::DpadUp)},
    {"dpad/down", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::DpadDown)},
    {"dpad/left", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::DpadLeft)},
    {"dpad/right", InputControl::Kind::GamepadButton, static_cast<int>(GamepadButton::DpadRight)},
    {"leftStick", InputControl::Kind::GamepadStick, static_cast<int>(GamepadStick::Left)},
    {"rightStick", InputControl::Kind::GamepadStick, static_cast<int>(GamepadStick::Right)},
    {"dpad", InputControl::Kind::GamepadDpad, 0},
};

// The array is taken by reference so that N is deduced and the loop knows the table's length. The
// match is exact, including case.
template <std::size_t N>
std::optional<InputControl> FindNamed(const NamedControl (&table)[N], std::string_view name)
{
    for (const NamedControl& entry : table)
        if (entry.name == name) return InputControl{entry.kind, entry.index};
    return std::nullopt;
}

} // namespace

const char* ToString(InputActionPhase phase)
{
    switch (phase) {
    case InputActionPhase::Disabled:
        return "Disabled";
    case InputActionPhase::Waiting:
        return "Waiting";
    case InputActionPhase::Started:
        return "Started";
    case InputActionPhase::Performed:
        return "Performed";
    case InputActionPhase::Canceled:
        return "Canceled";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

const char* ToString(InputValueType type)
{
    return type == InputValueType::Vector2 ? "Vector2" : "Float";
}

InputDeviceKind InputControl::device() const
{
    switch (kind) {
    case Kind::Key:
        return InputDeviceKind::Keyboard;
    case Kind::MouseButton:
    case Kind::MousePosition:
    case Kind::MouseDelta:
        return InputDeviceKind::Mouse;
    case Kind::GamepadButton:
    case Kind::GamepadStick:
    case Kind::GamepadDpad:
        return InputDeviceKind::Gamepad;
    }
    return InputDeviceKind::Keyboard;
}

bool InputControl::isVector2() const
{
    return kind == Kind::MousePosition || kind == Kind::MouseDelta || kind == Kind::GamepadStick ||
           kind == Kind::GamepadDpad;
}

// The device prefix picks the table and the rest is the control's name: "<Gamepad>/dpad/up" loses
// its first 10 characters, and "dpad/up" gives a GamepadButton with the index of DpadUp. An
// unknown device or name gives nothing, not an exception, so the caller words the error.
std::optional<InputControl> InputControl::Parse(std::string_view path)
{
    auto after = [&](std::string_view prefix) -> std::optional<std::string_view> {
        // substr shortens its count to what is left, so a path shorter than the prefix compares
        // unequal instead of throwing.
        if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
        return path.substr(prefix.size());
    };
    if (auto name = after("<Keyboard>/")) {
        if (std::optional<KeyCode> key = KeyFromControlName(*name))
            return InputControl{Kind::Key, static_cast<int>(*key)};
        return std::nullopt;
    }
    if (auto name = after("<Mouse>/")) return FindNamed(MOUSE_CONTROLS, *name);
    if (auto name = after("<Gamepad>/")) return FindNamed(GAMEPAD_CONTROLS, *name);
    return std::nullopt;
}

// For a single control the type depends on the control itself; for a composite it is fixed by the
// kind of composite, and the parts are not looked at.
InputValueType InputBinding::valueType() const
{
    switch (composite) {
    case Composite::None:
        return parts[0].isVector2() ? InputValueType::Vector2 : InputValueType::Float;
    case Composite::Axis1D:
        return InputValueType::Float;
    case Composite::Vector2D:
        return InputValueType::Vector2;
    }
    return InputValueType::Float;
}

// The checks read the members, since the name and bindings parameters have been moved from by
// then. An action that exists therefore has bindings of its own value type only:
// "<Gamepad>/leftStick" in a Float action throws.
InputAction::InputAction(std::string name, InputActionType type, InputValueType valueType,
                         std::vector<InputBinding> bindings)
    : m_name(std::move(name)), m_type(type), m_valueType(valueType), m_bindings(std::move(bindings))
{
    if (m_type == InputActionType::Button && m_valueType != InputValueType::Float)
        throw ArgumentException("input action '" + m_name + "': a Button action has a Float value");
    for (std::size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].valueType() != m_valueType)
            throw ArgumentException("input action '" + m_name + "': binding " + std::to_string(i) +
                                    " gives " + ToString(m_bindings[i].valueType()) +
                                    ", the action's value is " + ToString(m_valueType));
}

// Until AddAction puts the action in a map there is no map name, and the bare name is returned.
std::string InputAction::fullName() const
{
    return m_map ? m_map->name() + "/" + m_name : m_name;
}

// Enabling an enabled action does nothing, so a press in progress is not reset.
void InputAction::Enable()
{
    if (enabled()) return;
    m_phase = InputActionPhase::Waiting;
    m_value = Vector2::zero();
    m_pressed = false;
    m_pressedThisFrame = false;
}

// The state is cleared before the callback, so an OnCanceled listener that looks at the action
// finds it disabled with a zero value, and a nested Disable call returns at once.
void InputAction::Disable()
{
    if (!enabled()) return;
    m_phase = InputActionPhase::Disabled;
    m_value = Vector2::zero();
    m_pressed = false;
    m_pressedThisFrame = false;
    // Cancels what the listeners were told had started (not a start still waiting to be raised).
    if (m_startRaised) Raise(InputActionPhase::Canceled, Vector2::zero());
}

// Both ReadValue templates come through here. The types must match exactly: reading a Vector2
// action as float throws rather than giving x.
void InputAction::CheckValueType(const InputAction& action, InputValueType wanted)
{
    if (action.m_valueType != wanted)
        throw InvalidOperationException("cannot read a " + std::string(ToString(wanted)) +
                                        " value from input action '" + action.fullName() +
                                        "', whose value is " + ToString(action.m_valueType));
}

// The value is passed in rather than read from m_value, so a callback gets the value that belongs
// to the phase being raised.
void InputAction::Raise(InputActionPhase phase, Vector2 value)
{
    const Event<const CallbackContext&>& event = phase == InputActionPhase::Started     ? OnStarted
                                                 : phase == InputActionPhase::Performed ? OnPerformed
                                                                                        : OnCanceled;
    // Recorded before the check for listeners and before the call, so the flag is right even when
    // nobody listens or a listener throws. Performed leaves it alone, as the start is still open.
    if (phase == InputActionPhase::Started)
        m_startRaised = true;
    else if (phase == InputActionPhase::Canceled)
        m_startRaised = false;
    if (event.empty()) return;
    try {
        event.Invoke(CallbackContext(*this, phase, value, m_device));
    } catch (const std::exception& error) {
        Debug::LogException(error, "input action " + fullName() + " " + ToString(phase));
    }
}

// A Vector2 is measured by its length and a float by its size without sign. With a press point of
// 0.5, (0.4, 0.4) counts as pressed, its length being about 0.57, and so does -0.7 from an axis.
bool InputAction::CallbackContext::ReadValueAsButton() const
{
    const float actuation =
        m_action->m_valueType == InputValueType::Vector2 ? m_value.magnitude() : std::fabs(m_value.x);
    return actuation >= PRESS_POINT;
}

InputAction* InputActionMap::FindAction(std::string_view name) const
{
    for (const std::unique_ptr<InputAction>& action : m_actions)
        if (action->name() == name) return action.get();
    return nullptr;
}

// The checks come before any change, so a refused action leaves the map as it was. The returned
// reference stays valid when more actions are added: the vector may move its pointers, but not the
// actions they own.
InputAction& InputActionMap::AddAction(std::unique_ptr<InputAction> action)
{
    if (!action) throw ArgumentNullException("input action map '" + m_name + "': null action");
    if (FindAction(action->name()))
        throw ArgumentException("input action map '" + m_name + "' already has an action named '" +
                                action->name() + "'");
    // The action keeps a plain pointer back to its map, which holds because a map cannot be copied
    // or moved.
    action->m_map = this;
    m_actions.push_back(std::move(action));
    return *m_actions.back();
}

// One enabled action is enough, so a partly enabled map counts as enabled and an empty one does
// not.
bool InputActionMap::enabled() const
{
    for (const std::unique_ptr<InputAction>& action : m_actions)
        if (action->enabled()) return true;
    return false;
}

void InputActionMap::Enable()
{
    for (const std::unique_ptr<InputAction>& action : m_actions)
        action->Enable();
}

// Actions are disabled one after another, so an OnCanceled listener of one runs while those after
// it may still be enabled.
void InputActionMap::Disable()
{
    for (const std::unique_ptr<InputAction>& action : m_actions)
        action->Disable();
}

} // namespace engine
