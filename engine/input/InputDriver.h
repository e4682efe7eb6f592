#pragma once

#include "engine/input/InputTypes.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputSystem;

// Scripts device input for tests and bots. Every call queues an event that the input system applies
// at its next input step, in call order (see InputSystem for the one-change-per-frame rule). A device
// comes into existence with its first event. Calls that contradict the script so far (pressing a finger
// or key that is down, moving or releasing one that is up) throw ArgumentException, as do non-finite
// positions and values. Main thread only.
class InputDriver
{
public:
    // Drives the current Runtime's input system.
    InputDriver();
    explicit InputDriver(InputSystem& system);

    // Presses a new finger at a screen point; its id is the lowest not held. Returns the id.
    int PressFinger(Vector2 position);
    // Presses the given finger id (0 or more).
    void PressFinger(int finger, Vector2 position);
    void MoveFinger(int finger, Vector2 position);
    // Lifts the finger where it is (move it first to lift elsewhere).
    void ReleaseFinger(int finger);
    // The system takes the touch away (phase Canceled).
    void CancelFinger(int finger);

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    // Moves the mouse to a screen point; its delta adds up over the frame.
    void MoveMouse(Vector2 position);
    void MouseButtonDown(MouseButton button);
    void MouseButtonUp(MouseButton button);

    void GamepadButtonDown(GamepadButton button);
    void GamepadButtonUp(GamepadButton button);
    // Sets a stick's position; a value longer than 1 is limited to length 1.
    void SetGamepadStick(GamepadStick stick, Vector2 value);

    // Makes a device exist without actuating it.
    void Connect(InputDeviceKind kind);

private:
    InputSystem& m_system;
};

} // namespace engine
