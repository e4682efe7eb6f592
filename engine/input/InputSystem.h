#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTypes.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

class Runtime;

// The devices' state of the current frame and the action maps, updated at the input step (frame-loop
// step 4, before the main-thread queue and the frame hooks). Input arrives as queued device events (from
// an InputDriver); each update applies what was queued since the last one, then updates the actions and
// raises their callbacks. Within one update a key, button or finger changes at most once: a press and a
// release queued for the same frame show as a press in this frame and a release in the next, and the
// events of that control after it wait with it. Main thread only.
class InputSystem : public Subsystem
{
public:
    // Runs before the other subsystems' input step, so that they read this frame's state.
    static constexpr int PRIORITY = -1000;

    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    int priority() const override { return PRIORITY; }
    void OnInput() override;

    // Touches of this frame, in the order their fingers came down (a finger keeps its place while
    // down). A touch stays listed for the frame it ends or is cancelled in.
    const std::vector<Touch>& touches() const { return m_touches; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    // Throws ArgumentOutOfRangeException for an index outside 0..touchCount()-1.
    const Touch& GetTouch(int index) const;
    // The extended touch support lists the same touches; it must be turned on before activeTouches().
    void EnableExtendedTouch() { m_extendedTouch = true; }
    bool extendedTouchEnabled() const { return m_extendedTouch; }
    // Throws InvalidOperationException while the extended touch support is off.
    const std::vector<Touch>& activeTouches() const;

    // This frame's pointers for the UI: the touches in their order, then the mouse (id -1) when a mouse
    // exists, its phase following the left button (None while it is up).
    const std::vector<PointerState>& pointers() const { return m_pointers; }

    // Keyboard: held; went down at this frame's input step; went up at it.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    Vector2 mousePosition() const { return m_mousePosition; }
    // Movement of the mouse since the last frame.
    Vector2 mouseDelta() const { return m_mouseDelta; }
    bool GetMouseButton(MouseButton button) const;
    bool GetMouseButtonDown(MouseButton button) const;
    bool GetMouseButtonUp(MouseButton button) const;

    bool GetGamepadButton(GamepadButton button) const;
    Vector2 gamepadStick(GamepadStick stick) const;

    // The current device of a kind; null while none exists.
    const InputDevice* device(InputDeviceKind kind) const;

    CursorLockMode cursorLockState() const { return m_cursorLockState; }
    void SetCursorLockState(CursorLockMode mode) { m_cursorLockState = mode; }
    bool cursorVisible() const { return m_cursorVisible; }
    void SetCursorVisible(bool visible) { m_cursorVisible = visible; }

    // Takes an action asset; its enabled actions are updated at every input step from then on.
    InputActionAsset& AddActions(std::unique_ptr<InputActionAsset> asset);
    const std::vector<std::unique_ptr<InputActionAsset>>& actionAssets() const { return m_assets; }
    // "Map/Action" or "Action", searched in the assets in the order they were added; null when none.
    InputAction* FindAction(std::string_view name) const;

private:
    friend class InputDriver;

    enum class EventType : std::uint8_t
    {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        Key,
        MouseMove,
        MouseButton,
        GamepadButton,
        GamepadStick,
        Connect,
    };

    struct QueuedEvent
    {
        EventType type = EventType::Key;
        int control = 0;
        bool down = false;
        Vector2 value;
    };

    // A control that changes at most once per update: a finger, key, mouse button or gamepad button.
    struct ControlId
    {
        std::uint8_t family = 0;
        int id = 0;
        bool operator==(const ControlId&) const = default;
    };

    struct ButtonState
    {
        bool held = false;
        bool down = false; // went down at this update
        bool up = false;   // went up at this update
    };

    struct PendingCallback
    {
        InputAction* action = nullptr;
        InputActionPhase phase = InputActionPhase::Waiting;
        Vector2 value;
    };

    // A control's current value (x alone for keys and buttons: 1 held, 0 not).
    Vector2 ReadControl(const InputControl& control) const;
    Vector2 ReadBinding(const InputBinding& binding) const;
    void Queue(const QueuedEvent& event) { m_queue.push_back(event); }
    static ControlId ControlOf(const QueuedEvent& event);
    // Applies one event; true when it changed a control's phase (press, release, cancel).
    bool Apply(const QueuedEvent& event);
    void Actuate(InputDeviceKind kind);
    Touch* FindTouch(int finger);
    void RebuildPointers();
    void UpdateActions();
    void UpdateAction(InputAction& action);

    Runtime& m_runtime;

    std::vector<QueuedEvent> m_queue;
    std::vector<QueuedEvent> m_applying;
    std::vector<ControlId> m_changed;
    std::vector<ControlId> m_deferred;

    std::vector<Touch> m_touches;
    std::vector<Vector2> m_touchStartPositions; // per touch: its position at the start of the update
    std::vector<PointerState> m_pointers;
    bool m_extendedTouch = false;

    std::array<ButtonState, KEY_CODE_COUNT> m_keys{};
    std::array<ButtonState, MOUSE_BUTTON_COUNT> m_mouseButtons{};
    std::array<ButtonState, GAMEPAD_BUTTON_COUNT> m_gamepadButtons{};
    std::array<Vector2, 2> m_sticks{};
    Vector2 m_mousePosition;
    Vector2 m_mouseDelta;

    std::array<InputDevice, INPUT_DEVICE_KIND_COUNT> m_devices{};
    std::array<bool, INPUT_DEVICE_KIND_COUNT> m_deviceExists{};

    CursorLockMode m_cursorLockState = CursorLockMode::None;
    bool m_cursorVisible = true;

    std::vector<std::unique_ptr<InputActionAsset>> m_assets;
    std::vector<PendingCallback> m_callbacks;

    // The driver's view: what is held once every queued event is applied (for checking scripts).
    std::vector<int> m_scriptedFingers;
    std::array<bool, KEY_CODE_COUNT> m_scriptedKeys{};
    std::array<bool, MOUSE_BUTTON_COUNT> m_scriptedMouseButtons{};
    std::array<bool, GAMEPAD_BUTTON_COUNT> m_scriptedGamepadButtons{};
};

} // namespace engine
