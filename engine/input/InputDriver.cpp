/*
 * Turns scripted calls into device events and appends them to the input system's queue, where they
 * sit until the next OnInput. A press or release is first checked against the m_scripted records,
 * which say what will be held once the whole queue has been applied, not what the game reads this
 * frame. These records live in the InputSystem, so two drivers on one system share one script.
 * Each method validates first, then updates the record where it has one, then queues, so a
 * rejected call leaves both record and queue as they were.
 */
#include "engine/input/InputDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// Rejects NaN and both infinities. A non-finite point would persist in the system: the mouse delta
// is computed from the previous position, so one bad move would spoil the next delta as well.
void CheckFinite(Vector2 value, const char* what)
{
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw ArgumentException(std::string("InputDriver: ") + what + " must be finite");
}

// A key without a control name is shown by its number, such as "#7", so the error message still
// identifies it.
std::string KeyName(KeyCode key)
{
    std::string_view name = KeyControlName(key);
    return name.empty() ? "#" + std::to_string(static_cast<int>(key)) : std::string(name);
}

} // namespace

InputDriver::InputDriver() : m_system(Runtime::Current().Get<InputSystem>()) {}

// The driver keeps a reference only, so the system must outlive it.
InputDriver::InputDriver(InputSystem& system) : m_system(system) {}

// Counts up from 0 until an id is missing from the held list, whose order does not matter: with 0
// and 2 held the new finger is 1.
int InputDriver::PressFinger(Vector2 position)
{
    // An id counts as free as soon as its release is scripted, even if that release is still
    // queued. The new press then waits behind the release, because both belong to the same
    // control.
    const std::vector<int>& held = m_system.m_scriptedFingers;
    int finger = 0;
    while (std::find(held.begin(), held.end(), finger) != held.end())
        ++finger;
    PressFinger(finger, position);
    return finger;
}

void InputDriver::PressFinger(int finger, Vector2 position)
{
    CheckFinite(position, "a finger position");
    std::vector<int>& held = m_system.m_scriptedFingers;
    if (finger < 0)
        throw ArgumentException("InputDriver: finger id " + std::to_string(finger) + " is negative");
    if (std::find(held.begin(), held.end(), finger) != held.end())
        throw ArgumentException("InputDriver: finger " + std::to_string(finger) + " is already down");
    // Recorded at once, so that a move or release scripted right after the press passes its check
    // before any input step has run.
    held.push_back(finger);
    m_system.Queue({InputSystem::EventType::FingerDown, finger, true, position});
}

// The held list is left alone, since a move changes no press state. Several moves before one input
// step fold together, and the touch ends up at the last one.
void InputDriver::MoveFinger(int finger, Vector2 position)
{
    CheckFinite(position, "a finger position");
    const std::vector<int>& held = m_system.m_scriptedFingers;
    if (std::find(held.begin(), held.end(), finger) == held.end())
        throw ArgumentException("InputDriver: finger " + std::to_string(finger) + " is not down");
    m_system.Queue({InputSystem::EventType::FingerMove, finger, true, position});
}

// The event carries no position. The system leaves the touch at its last point and marks it Ended,
// so a move queued before the release still counts.
void InputDriver::ReleaseFinger(int finger)
{
    std::vector<int>& held = m_system.m_scriptedFingers;
    auto found = std::find(held.begin(), held.end(), finger);
    if (found == held.end())
        throw ArgumentException("InputDriver: finger " + std::to_string(finger) + " is not down");
    held.erase(found);
    m_system.Queue({InputSystem::EventType::FingerUp, finger, false, {}});
}

// Same bookkeeping as ReleaseFinger; only the event type differs, which makes the touch end as
// Canceled instead of Ended.
void InputDriver::CancelFinger(int finger)
{
    std::vector<int>& held = m_system.m_scriptedFingers;
    auto found = std::find(held.begin(), held.end(), finger);
    if (found == held.end())
        throw ArgumentException("InputDriver: finger " + std::to_string(finger) + " is not down");
    held.erase(found);
    m_system.Queue({InputSystem::EventType::FingerCancel, finger, false, {}});
}

void InputDriver::KeyDown(KeyCode key)
{
    const int index = static_cast<int>(key);
    // The range check must come before the array access below, which does not check its index.
    // None is refused separately because it stands for no key.
    if (key == KeyCode::None || index < 0 || index >= KEY_CODE_COUNT)
        throw ArgumentException("InputDriver: no such key: " + std::to_string(index));
    // A reference into the record, so the assignment below updates the system's array directly.
    bool& held = m_system.m_scriptedKeys[static_cast<std::size_t>(index)];
    if (held) throw ArgumentException("InputDriver: key " + KeyName(key) + " is already down");
    held = true;
    // Down and up share one event type; the bool tells them apart.
    m_system.Queue({InputSystem::EventType::Key, index, true, {}});
}

void InputDriver::KeyUp(KeyCode key)
{
    const int index = static_cast<int>(key);
    if (key == KeyCode::None || index < 0 || index >= KEY_CODE_COUNT)
        throw ArgumentException("InputDriver: no such key: " + std::to_string(index));
    bool& held = m_system.m_scriptedKeys[static_cast<std::size_t>(index)];
    if (!held) throw ArgumentException("InputDriver: key " + KeyName(key) + " is not down");
    held = false;
    m_system.Queue({InputSystem::EventType::Key, index, false, {}});
}

// Any finite point is accepted, as a move cannot contradict the script. Index and down flag are
// unused for this event.
void InputDriver::MoveMouse(Vector2 position)
{
    CheckFinite(position, "the mouse position");
    m_system.Queue({InputSystem::EventType::MouseMove, 0, false, position});
}

void InputDriver::MouseButtonDown(MouseButton button)
{
    const int index = static_cast<int>(button);
    if (index < 0 || index >= MOUSE_BUTTON_COUNT)
        throw ArgumentException("InputDriver: no such mouse button: " + std::to_string(index));
    bool& held = m_system.m_scriptedMouseButtons[static_cast<std::size_t>(index)];
    // The message gives the button by number, as there is no name lookup here as there is for
    // keys.
    if (held)
        throw ArgumentException("InputDriver: mouse button " + std::to_string(index) + " is already down");
    held = true;
    m_system.Queue({InputSystem::EventType::MouseButton, index, true, {}});
}

void InputDriver::MouseButtonUp(MouseButton button)
{
    const int index = static_cast<int>(button);
    if (index < 0 || index >= MOUSE_BUTTON_COUNT)
        throw ArgumentException("InputDriver: no such mouse button: " + std::to_string(index));
    bool& held = m_system.m_scriptedMouseButtons[static_cast<std::size_t>(index)];
    // Catches a release without a press, including a second release in a row, even when the first
    // is still queued.
    if (!held) throw ArgumentException("InputDriver: mouse button " + std::to_string(index) + " is not down");
    held = false;
    m_system.Queue({InputSystem::EventType::MouseButton, index, false, {}});
}

void InputDriver::GamepadButtonDown(GamepadButton button)
{
    const int index = static_cast<int>(button);
    if (index < 0 || index >= GAMEPAD_BUTTON_COUNT)
        throw ArgumentException("InputDriver: no such gamepad button: " + std::to_string(index));
    bool& held = m_system.m_scriptedGamepadButtons[static_cast<std::size_t>(index)];
    if (held)
        throw ArgumentException("InputDriver: gamepad button " + std::to_string(index) + " is already down");
    held = true;
    m_system.Queue({InputSystem::EventType::GamepadButton, index, true, {}});
}

// Mirrors GamepadButtonDown: the button has to be down in the script, whether or not its press has
// reached the device state yet.
void InputDriver::GamepadButtonUp(GamepadButton button)
{
    const int index = static_cast<int>(button);
    if (index < 0 || index >= GAMEPAD_BUTTON_COUNT)
        throw ArgumentException("InputDriver: no such gamepad button: " + std::to_string(index));
    bool& held = m_system.m_scriptedGamepadButtons[static_cast<std::size_t>(index)];
    if (!held)
        throw ArgumentException("InputDriver: gamepad button " + std::to_string(index) + " is not down");
    held = false;
    m_system.Queue({InputSystem::EventType::GamepadButton, index, false, {}});
}

void InputDriver::SetGamepadStick(GamepadStick stick, Vector2 value)
{
    CheckFinite(value, "a stick value");
    const int index = static_cast<int>(stick);
    // The system stores two sticks, so 0 and 1 are the only valid indices.
    if (index < 0 || index > 1)
        throw ArgumentException("InputDriver: no such gamepad stick: " + std::to_string(index));
    // Limiting the length keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8).
    // Clamping x and y separately would bend it to (1, 1).
    m_system.Queue(
        {InputSystem::EventType::GamepadStick, index, false, Vector2::ClampMagnitude(value, 1.0f)});
}

// The control field carries the device kind here. Nothing is recorded, so connecting the same kind
// twice is allowed and the second event changes nothing.
void InputDriver::Connect(InputDeviceKind kind)
{
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= INPUT_DEVICE_KIND_COUNT)
        throw ArgumentException("InputDriver: no such device kind: " + std::to_string(index));
    m_system.Queue({InputSystem::EventType::Connect, index, false, {}});
}

} // namespace engine
