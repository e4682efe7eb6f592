#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputTypes.h"
#include "engine/math/Vector2.h"

namespace engine {

// Button: pressed or not, read as a float (1 pressed). Value: a float or 2D value that changes.
enum class InputActionType
{
    Button,
    Value,
};

enum class InputValueType
{
    Float,
    Vector2,
};

// Disabled; Waiting (enabled, at rest); Started and Performed (actuated); Canceled is the phase of
// the callback raised when an actuation ends.
enum class InputActionPhase
{
    Disabled,
    Waiting,
    Started,
    Performed,
    Canceled,
};

const char* ToString(InputActionPhase phase);
const char* ToString(InputValueType type);

// One control of a device that a binding reads ("<Keyboard>/space", "<Gamepad>/leftStick").
struct InputControl
{
    enum class Kind : std::uint8_t
    {
        Key,
        MouseButton,
        MousePosition,
        MouseDelta,
        GamepadButton,
        GamepadStick,
        GamepadDpad,
    };

    Kind kind = Kind::Key;
    // The KeyCode, MouseButton, GamepadButton or GamepadStick, as an integer.
    int index = 0;

    InputDeviceKind device() const;
    // Whether the control gives a 2D value (positions, deltas, sticks, the d-pad) rather than a float.
    bool isVector2() const;

    // Nothing for a path that names no control.
    static std::optional<InputControl> Parse(std::string_view path);
};

// How an action reads its controls: one control, or a composite of buttons.
struct InputBinding
{
    enum class Composite : std::uint8_t
    {
        None,
        // Float: positive part minus negative part.
        Axis1D,
        // Vector2 from up, down, left and right parts, limited to length 1.
        Vector2D,
    };

    Composite composite = Composite::None;
    // None: parts[0]. Axis1D: negative, positive. Vector2D: up, down, left, right.
    std::array<InputControl, 4> parts{};
    int partCount = 1;

    // The value type the binding gives.
    InputValueType valueType() const;
    InputDeviceKind device() const { return parts[0].device(); }
};

class InputActionMap;

// An action of an action map: its value comes from the bound control with the largest actuation, read
// at each input step. Callbacks are raised on the main thread at the input step, before the frame hooks:
// OnStarted then OnPerformed when the action is first actuated (a button when pressed), OnPerformed again
// whenever a Value action's value changes while actuated, OnCanceled when it returns to rest or when the
// action is disabled while actuated. An exception escaping a callback is logged and ends that raise.
// Actions start disabled.
class InputAction
{
public:
    // What a callback is given: the action, the phase being raised, and the value at that moment.
    class CallbackContext
    {
    public:
        const InputAction& action() const { return *m_action; }
        InputActionPhase phase() const { return m_phase; }
        bool started() const { return m_phase == InputActionPhase::Started; }
        bool performed() const { return m_phase == InputActionPhase::Performed; }
        bool canceled() const { return m_phase == InputActionPhase::Canceled; }
        // The value at the callback (zero when canceled). Throws InvalidOperationException when T is not
        // the action's value type.
        template <class T> T ReadValue() const;
        // Whether the value's actuation reaches the press point.
        bool ReadValueAsButton() const;
        // The device of the control that drives (or last drove) the action.
        InputDeviceKind device() const { return m_device; }

    private:
        friend class InputAction;
        friend class InputSystem;
        CallbackContext(const InputAction& action, InputActionPhase phase, Vector2 value,
                        InputDeviceKind device)
            : m_action(&action), m_phase(phase), m_value(value), m_device(device)
        {
        }

        const InputAction* m_action;
        InputActionPhase m_phase;
        Vector2 m_value;
        InputDeviceKind m_device;
    };

    // Actuation from which a control counts as pressed.
    static constexpr float PRESS_POINT = 0.5f;

    InputAction(std::string name, InputActionType type, InputValueType valueType,
                std::vector<InputBinding> bindings);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return m_name; }
    // "<map>/<action>".
    std::string fullName() const;
    InputActionType type() const { return m_type; }
    InputValueType valueType() const { return m_valueType; }
    const std::vector<InputBinding>& bindings() const { return m_bindings; }
    const InputActionMap* map() const { return m_map; }

    bool enabled() const { return m_phase != InputActionPhase::Disabled; }
    // The first update after enabling reads the controls as they are (a held key starts the action).
    void Enable();
    // Raises OnCanceled when its listeners were told the action started and not yet that it ended.
    void Disable();
    InputActionPhase phase() const { return m_phase; }

    // The current value (zero while disabled). Throws InvalidOperationException when T is not the
    // action's value type (a Button reads as float).
    template <class T> T ReadValue() const;
    bool IsPressed() const { return m_pressed; }
    // The action became pressed at this frame's input step.
    bool WasPressedThisFrame() const { return m_pressedThisFrame; }
    // The device of the control that drives (or last drove) the action.
    InputDeviceKind activeDevice() const { return m_device; }

    Event<const CallbackContext&> OnStarted;
    Event<const CallbackContext&> OnPerformed;
    Event<const CallbackContext&> OnCanceled;

private:
    friend class InputActionMap;
    friend class InputSystem;

    static void CheckValueType(const InputAction& action, InputValueType wanted);
    // Raises one callback event, logging an exception that escapes it.
    void Raise(InputActionPhase phase, Vector2 value);

    std::string m_name;
    InputActionType m_type;
    InputValueType m_valueType;
    std::vector<InputBinding> m_bindings;
    const InputActionMap* m_map = nullptr;

    InputActionPhase m_phase = InputActionPhase::Disabled;
    Vector2 m_value;
    bool m_pressed = false;
    bool m_pressedThisFrame = false;
    bool m_startRaised = false;
    InputDeviceKind m_device = InputDeviceKind::Keyboard;
};

// A named group of actions, enabled and disabled together.
class InputActionMap
{
public:
    explicit InputActionMap(std::string name) : m_name(std::move(name)) {}
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return m_name; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return m_actions; }
    // Null when the map has no action of that name.
    InputAction* FindAction(std::string_view name) const;
    // Throws ArgumentException when the name is taken.
    InputAction& AddAction(std::unique_ptr<InputAction> action);

    // Whether any of its actions is enabled.
    bool enabled() const;
    void Enable();
    void Disable();

private:
    std::string m_name;
    std::vector<std::unique_ptr<InputAction>> m_actions;
};

template <class T> T InputAction::CallbackContext::ReadValue() const
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2>,
                  "input values are float or Vector2");
    InputAction::CheckValueType(*m_action,
                                std::is_same_v<T, Vector2> ? InputValueType::Vector2 : InputValueType::Float);
    if constexpr (std::is_same_v<T, float>)
        return m_value.x;
    else
        return m_value;
}

template <class T> T InputAction::ReadValue() const
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2>,
                  "input values are float or Vector2");
    CheckValueType(*this, std::is_same_v<T, Vector2> ? InputValueType::Vector2 : InputValueType::Float);
    if constexpr (std::is_same_v<T, float>)
        return m_value.x;
    else
        return m_value;
}

} // namespace engine
