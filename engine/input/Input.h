#pragma once

#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputTypes.h"
#include "engine/math/Vector2.h"

namespace engine {

// The input of the current Runtime's frame (its InputSystem). Screen size and dpi are engine::Screen's.
class Input
{
public:
    static int touchCount();
    // Throws ArgumentOutOfRangeException for an index outside 0..touchCount()-1.
    static Touch GetTouch(int index);
    static void EnableExtendedTouch();
    static bool extendedTouchEnabled();
    // Throws InvalidOperationException until EnableExtendedTouch() was called.
    static const std::vector<Touch>& activeTouches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static Vector2 mousePosition();
    static Vector2 mouseDelta();
    // 0 left, 1 right, 2 middle; another number throws ArgumentOutOfRangeException.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // The current device of a kind; null while none exists.
    static const InputDevice* GetDevice(InputDeviceKind kind);
    // "Map/Action" or "Action" in the loaded action assets; null when none.
    static InputAction* FindAction(std::string_view name);
};

// The mouse cursor's lock state and visibility (headless: plain values the game sets and reads).
class Cursor
{
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

} // namespace engine
