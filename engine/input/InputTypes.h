#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

// The phase of a touch in the current frame. None is no phase (a pointer that is not pressed).
enum class TouchPhase
{
    None = 0,
    Began = 1,
    Moved = 2,
    Ended = 3,
    Canceled = 4,
    Stationary = 5,
};

const char* ToString(TouchPhase phase);

// One finger on the screen in the current frame. Positions are screen pixels, origin bottom left.
struct Touch
{
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame (zero in the frame the finger came down).
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::None;
};

// One pointer of this frame, as the UI reads it: a touch (id = finger id), or the mouse (id -1,
// phase None while its left button is up).
struct PointerState
{
    int id = 0;
    Vector2 position;
    Vector2 delta;
    TouchPhase phase = TouchPhase::None;
};

constexpr int MOUSE_POINTER_ID = -1;

// The keys of a keyboard the game reads. Escape is also the device's back key.
enum class KeyCode
{
    // clang-format off
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    // clang-format on
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
};

constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::RightAlt) + 1;

// The control name of a key in binding paths ("a", "1", "space", "escape", "leftShift", ...); "" for None.
std::string_view KeyControlName(KeyCode key);
std::optional<KeyCode> KeyFromControlName(std::string_view name);

enum class MouseButton
{
    Left = 0,
    Right = 1,
    Middle = 2,
};

constexpr int MOUSE_BUTTON_COUNT = 3;

// Gamepad buttons; the triggers count as buttons (fully pressed or released).
enum class GamepadButton
{
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    LeftStickPress,
    RightStickPress,
    Start,
    Select,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

constexpr int GAMEPAD_BUTTON_COUNT = static_cast<int>(GamepadButton::DpadRight) + 1;

enum class GamepadStick
{
    Left,
    Right,
};

enum class InputDeviceKind
{
    Keyboard,
    Mouse,
    Gamepad,
    Touchscreen,
};

constexpr int INPUT_DEVICE_KIND_COUNT = 4;

const char* ToString(InputDeviceKind kind);

// The current device of a kind: it exists once connected (or once it first sends input), and is
// actuated from its first input on.
struct InputDevice
{
    InputDeviceKind kind = InputDeviceKind::Keyboard;
    bool actuated = false;
    // Frame count of its last input; -1 before any.
    std::int64_t lastActuatedFrame = -1;
};

enum class CursorLockMode
{
    None,
    Locked,
    Confined,
};

} // namespace engine
