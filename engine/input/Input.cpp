/*
 * Gives game code static access to input by forwarding to the InputSystem of the current Runtime.
 * Input and Cursor keep no state of their own, so a call sees whichever Runtime is current at that
 * moment. Mouse button numbers are checked here before they are forwarded; other arguments are
 * passed on as given.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// Looked up on every call rather than cached, so no reference to the system of an earlier Runtime
// is kept.
InputSystem& System()
{
    return Runtime::Current().Get<InputSystem>();
}

// The range test comes before the cast, so that the system is handed a real enumerator: 2 becomes
// Middle, while -1 throws instead of becoming a meaningless MouseButton.
MouseButton CheckedButton(int button)
{
    if (button < 0 || button >= MOUSE_BUTTON_COUNT)
        throw ArgumentOutOfRangeException("mouse button " + std::to_string(button) +
                                          " is out of range (0 left, 1 right, 2 middle)");
    return static_cast<MouseButton>(button);
}

} // namespace

int Input::touchCount()
{
    return System().touchCount();
}
Touch Input::GetTouch(int index)
{
    return System().GetTouch(index);
}
void Input::EnableExtendedTouch()
{
    System().EnableExtendedTouch();
}
bool Input::extendedTouchEnabled()
{
    return System().extendedTouchEnabled();
}
const std::vector<Touch>& Input::activeTouches()
{
    return System().activeTouches();
}

bool Input::GetKey(KeyCode key)
{
    return System().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key)
{
    return System().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key)
{
    return System().GetKeyUp(key);
}

Vector2 Input::mousePosition()
{
    return System().mousePosition();
}
Vector2 Input::mouseDelta()
{
    return System().mouseDelta();
}
bool Input::GetMouseButton(int button)
{
    return System().GetMouseButton(CheckedButton(button));
}
bool Input::GetMouseButtonDown(int button)
{
    return System().GetMouseButtonDown(CheckedButton(button));
}
bool Input::GetMouseButtonUp(int button)
{
    return System().GetMouseButtonUp(CheckedButton(button));
}

const InputDevice* Input::GetDevice(InputDeviceKind kind)
{
    return System().device(kind);
}
InputAction* Input::FindAction(std::string_view name)
{
    return System().FindAction(name);
}

CursorLockMode Cursor::lockState()
{
    return System().cursorLockState();
}
void Cursor::SetLockState(CursorLockMode mode)
{
    System().SetCursorLockState(mode);
}
bool Cursor::visible()
{
    return System().cursorVisible();
}
void Cursor::SetVisible(bool visible)
{
    System().SetCursorVisible(visible);
}

} // namespace engine
