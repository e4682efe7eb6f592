/*
 * Turns queued device events into per-frame state and then into action callbacks. OnInput drives
 * it in a fixed order: expire last frame's edges and finished touches, apply the queue, derive
 * touch deltas and phases, rebuild the pointers, update the actions. The order matters because
 * each stage reads what the previous ones wrote. Queries between input steps read the stored
 * arrays and do not look at the queue. Events held back by the one-change rule return to the queue
 * for the next step.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// Family and index together identify a control, so key 3 and finger 3 stay distinct. FAMILY_NONE
// marks events that are exempt from the one-change rule.
constexpr std::uint8_t FAMILY_NONE = 0;
constexpr std::uint8_t FAMILY_FINGER = 1;
constexpr std::uint8_t FAMILY_KEY = 2;
constexpr std::uint8_t FAMILY_MOUSE_BUTTON = 3;
constexpr std::uint8_t FAMILY_GAMEPAD_BUTTON = 4;

// Only the edges are reset; held carries over, which is what keeps a pressed key down across
// frames.
template <class State> void ClearEdges(State& states)
{
    for (auto& state : states) {
        state.down = false;
        state.up = false;
    }
}

// An edge is raised only on a real change, so a repeated press of a held control produces no
// second down.
template <class State> void SetHeld(State& state, bool held)
{
    if (state.held == held) return;
    state.held = held;
    (held ? state.down : state.up) = true;
}

// Strength used to compare bindings. A scalar uses the absolute x, so an axis at -1 counts as
// fully actuated, like one at 1.
float Actuation(Vector2 value, InputValueType type)
{
    return type == InputValueType::Vector2 ? value.magnitude() : std::fabs(value.x);
}

} // namespace

InputSystem::InputSystem(Runtime& runtime) : m_runtime(runtime)
{
    // Gives each slot its kind up front. The slots stay hidden behind m_deviceExists until a
    // device event arrives.
    for (int kind = 0; kind < INPUT_DEVICE_KIND_COUNT; ++kind)
        m_devices[static_cast<std::size_t>(kind)].kind = static_cast<InputDeviceKind>(kind);
}

InputSystem::~InputSystem() = default;

// With no touches even index 0 throws. The reference is good until the next input step, which
// compacts and refills the list.
const Touch& InputSystem::GetTouch(int index) const
{
    if (index < 0 || index >= touchCount())
        throw ArgumentOutOfRangeException("touch index " + std::to_string(index) + " is out of range (" +
                                          std::to_string(touchCount()) + " touches)");
    return m_touches[static_cast<std::size_t>(index)];
}

// The switch only gates access; the list is the same one touches() returns.
const std::vector<Touch>& InputSystem::activeTouches() const
{
    if (!m_extendedTouch)
        throw InvalidOperationException(
            "active touches are listed only once the extended touch support is enabled "
            "(EnableExtendedTouch)");
    return m_touches;
}

// Indexes the array directly, so the key's value must lie in 0..KEY_CODE_COUNT-1. The button and
// stick getters below have the same precondition for their own arrays.
bool InputSystem::GetKey(KeyCode key) const
{
    return m_keys[static_cast<std::size_t>(key)].held;
}

// Stays true until the next OnInput clears the edges, so every reader within the frame sees the
// press.
bool InputSystem::GetKeyDown(KeyCode key) const
{
    return m_keys[static_cast<std::size_t>(key)].down;
}

bool InputSystem::GetKeyUp(KeyCode key) const
{
    return m_keys[static_cast<std::size_t>(key)].up;
}

bool InputSystem::GetMouseButton(MouseButton button) const
{
    return m_mouseButtons[static_cast<std::size_t>(button)].held;
}

bool InputSystem::GetMouseButtonDown(MouseButton button) const
{
    return m_mouseButtons[static_cast<std::size_t>(button)].down;
}

bool InputSystem::GetMouseButtonUp(MouseButton button) const
{
    return m_mouseButtons[static_cast<std::size_t>(button)].up;
}

bool InputSystem::GetGamepadButton(GamepadButton button) const
{
    return m_gamepadButtons[static_cast<std::size_t>(button)].held;
}

Vector2 InputSystem::gamepadStick(GamepadStick stick) const
{
    return m_sticks[static_cast<std::size_t>(stick)];
}

// The pointer refers to a member array, so it stays valid as long as the system does.
const InputDevice* InputSystem::device(InputDeviceKind kind) const
{
    const auto index = static_cast<std::size_t>(kind);
    return m_deviceExists[index] ? &m_devices[index] : nullptr;
}

InputActionAsset& InputSystem::AddActions(std::unique_ptr<InputActionAsset> asset)
{
    if (!asset) throw ArgumentNullException("InputSystem::AddActions: null asset");
    m_assets.push_back(std::move(asset));
    // Counted over all assets, not just the new one, because a single callback list serves them
    // all. One update raises at most two callbacks per action (Started and Performed), so 3
    // actions need room for 6.
    std::size_t actionCount = 0;
    for (const std::unique_ptr<InputActionAsset>& each : m_assets)
        for (const std::unique_ptr<InputActionMap>& map : each->maps())
            actionCount += map->actions().size();
    // Room for every action's start and perform in one frame, so that updates do not allocate.
    m_callbacks.reserve(actionCount * 2);
    // Later additions may move the vector's pointers but not the assets themselves, so this
    // reference survives them.
    return *m_assets.back();
}

InputAction* InputSystem::FindAction(std::string_view name) const
{
    // Each asset resolves the whole name before the next is tried, so a match in an earlier asset
    // hides one in a later asset.
    for (const std::unique_ptr<InputActionAsset>& asset : m_assets)
        if (InputAction* action = asset->FindAction(name)) return action;
    return nullptr;
}

// Reduces every kind of control to a Vector2 so that bindings can treat them alike. Scalars sit in
// x with y at 0.
Vector2 InputSystem::ReadControl(const InputControl& control) const
{
    auto held = [](bool value) { return Vector2(value ? 1.0f : 0.0f, 0.0f); };
    const auto index = static_cast<std::size_t>(control.index);
    switch (control.kind) {
    case InputControl::Kind::Key:
        return held(m_keys[index].held);
    case InputControl::Kind::MouseButton:
        return held(m_mouseButtons[index].held);
    case InputControl::Kind::MousePosition:
        return m_mousePosition;
    case InputControl::Kind::MouseDelta:
        return m_mouseDelta;
    case InputControl::Kind::GamepadButton:
        return held(m_gamepadButtons[index].held);
    case InputControl::Kind::GamepadStick:
        return m_sticks[index];
    case InputControl::Kind::GamepadDpad: {
        auto pressed = [&](GamepadButton button) {
            return m_gamepadButtons[static_cast<std::size_t>(button)].held ? 1.0f : 0.0f;
        };
        // Opposite directions cancel: left and right together give x = 0.
        Vector2 value(pressed(GamepadButton::DpadRight) - pressed(GamepadButton::DpadLeft),
                      pressed(GamepadButton::DpadUp) - pressed(GamepadButton::DpadDown));
        // Keeps diagonals at length 1: right and up give (1, 1), which becomes about (0.71, 0.71).
        return value.normalized();
    }
    }
    return Vector2::zero();
}

Vector2 InputSystem::ReadBinding(const InputBinding& binding) const
{
    switch (binding.composite) {
    case InputBinding::Composite::None:
        return ReadControl(binding.parts[0]);
    case InputBinding::Composite::Axis1D:
        // Part 0 is the negative side and part 1 the positive one; holding both gives 0.
        return {ReadControl(binding.parts[1]).x - ReadControl(binding.parts[0]).x, 0.0f};
    case InputBinding::Composite::Vector2D: {
        // The parts are ordered up, down, left, right. Only the x of each part is read.
        Vector2 value(ReadControl(binding.parts[3]).x - ReadControl(binding.parts[2]).x,
                      ReadControl(binding.parts[0]).x - ReadControl(binding.parts[1]).x);
        // Shortens a diagonal of (1, 1) to length 1 but leaves shorter values alone, so partial
        // input keeps its strength.
        return Vector2::ClampMagnitude(value, 1.0f);
    }
    }
    return Vector2::zero();
}

InputSystem::ControlId InputSystem::ControlOf(const QueuedEvent& event)
{
    switch (event.type) {
    case EventType::FingerDown:
    case EventType::FingerMove:
    case EventType::FingerUp:
    case EventType::FingerCancel:
        return {FAMILY_FINGER, event.control};
    case EventType::Key:
        return {FAMILY_KEY, event.control};
    case EventType::MouseButton:
        return {FAMILY_MOUSE_BUTTON, event.control};
    case EventType::GamepadButton:
        return {FAMILY_GAMEPAD_BUTTON, event.control};
    // These have no press or release that a reader could miss, so any number of them can be
    // applied in one update.
    case EventType::MouseMove:
    case EventType::GamepadStick:
    case EventType::Connect:
        break;
    }
    return {FAMILY_NONE, 0};
}

// Touches that ended this frame are still listed and can be found. Use the pointer before the list
// next grows, since growth may move its elements.
Touch* InputSystem::FindTouch(int finger)
{
    for (Touch& touch : m_touches)
        if (touch.fingerId == finger) return &touch;
    return nullptr;
}

// Also brings the device into existence, so input works without a prior Connect.
void InputSystem::Actuate(InputDeviceKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    m_deviceExists[index] = true;
    m_devices[index].actuated = true;
    m_devices[index].lastActuatedFrame = m_runtime.time().frameCount;
}

bool InputSystem::Apply(const QueuedEvent& event)
{
    switch (event.type) {
    case EventType::FingerDown:
        Actuate(InputDeviceKind::Touchscreen);
        m_touches.push_back({event.control, event.value, Vector2::zero(), TouchPhase::Began});
        // Kept parallel to m_touches: each push here needs its counterpart, as OnInput pairs the
        // two by index.
        m_touchStartPositions.push_back(event.value);
        return true;
    case EventType::FingerMove:
    case EventType::FingerUp:
    case EventType::FingerCancel: {
        Actuate(InputDeviceKind::Touchscreen);
        Touch* touch = FindTouch(event.control);
        // An event for an unlisted finger changes no touch and does not use up the control's
        // change for this update.
        if (!touch) return false;
        if (event.type == EventType::FingerMove) {
            touch->position = event.value;
            // False lets a move and a release of the same finger land in one frame. A move queued
            // behind a press still waits, because the press has already marked the finger as
            // changed.
            return false;
        }
        touch->phase = event.type == EventType::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    case EventType::Key:
        Actuate(InputDeviceKind::Keyboard);
        SetHeld(m_keys[static_cast<std::size_t>(event.control)], event.down);
        return true;
    case EventType::MouseMove:
        Actuate(InputDeviceKind::Mouse);
        // Summed before the position is overwritten. Moves from (0, 0) to (5, 0) and then (5, 3)
        // give (5, 0) + (0, 3) = (5, 3).
        m_mouseDelta += event.value - m_mousePosition;
        m_mousePosition = event.value;
        return false;
    case EventType::MouseButton:
        Actuate(InputDeviceKind::Mouse);
        SetHeld(m_mouseButtons[static_cast<std::size_t>(event.control)], event.down);
        return true;
    case EventType::GamepadButton:
        Actuate(InputDeviceKind::Gamepad);
        SetHeld(m_gamepadButtons[static_cast<std::size_t>(event.control)], event.down);
        return true;
    case EventType::GamepadStick:
        Actuate(InputDeviceKind::Gamepad);
        // The latest value wins; earlier ones from the same update are not seen by readers.
        m_sticks[static_cast<std::size_t>(event.control)] = event.value;
        return false;
    case EventType::Connect:
        // Skips Actuate on purpose of state: the device exists, but its actuated flag and last
        // actuated frame stay as they were.
        m_deviceExists[static_cast<std::size_t>(event.control)] = true;
        return false;
    }
    return false;
}

void InputSystem::OnInput()
{
    // Last frame's edges end; ended touches leave the list; the others rest until they move.
    ClearEdges(m_keys);
    ClearEdges(m_mouseButtons);
    ClearEdges(m_gamepadButtons);
    m_mouseDelta = Vector2::zero();
    // Compacts in place. The write index never passes the read index, so the remaining touches
    // keep their order and no unread entry is overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_touches.size(); ++i) {
        Touch& touch = m_touches[i];
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2::zero();
        m_touches[kept] = touch;
        // Taken before any event is applied, as the frame's delta is measured from here.
        m_touchStartPositions[kept] = touch.position;
        ++kept;
    }
    m_touches.resize(kept);
    m_touchStartPositions.resize(kept);

    // Apply what was queued, one change per control; the rest of a changed control's events wait.
    m_applying.swap(m_queue);
    // Deferred events are pushed here during the loop below, ahead of anything queued after this
    // step, which preserves call order.
    m_queue.clear();
    for (const QueuedEvent& event : m_applying) {
        ControlId control = ControlOf(event);
        if (control.family != FAMILY_NONE) {
            // Down, up and down of one key queued together spread over three updates: the first
            // applies the press and defers two events, the second applies the release and defers
            // one, the third applies the last press.
            bool waits = std::find(m_changed.begin(), m_changed.end(), control) != m_changed.end() ||
                         std::find(m_deferred.begin(), m_deferred.end(), control) != m_deferred.end();
            if (waits) {
                m_queue.push_back(event);
                if (std::find(m_deferred.begin(), m_deferred.end(), control) == m_deferred.end())
                    m_deferred.push_back(control);
                continue;
            }
        }
        // Events of FAMILY_NONE return false from Apply, so only real controls enter this list.
        if (Apply(event)) m_changed.push_back(control);
    }
    // Clearing keeps the capacity, which the next swap hands to m_queue for reuse.
    m_applying.clear();
    m_changed.clear();
    m_deferred.clear();

    for (std::size_t i = 0; i < m_touches.size(); ++i) {
        Touch& touch = m_touches[i];
        // A new touch keeps its zero delta and Began phase; its own moves cannot arrive before the
        // next update.
        if (touch.phase == TouchPhase::Began) continue;
        // Ended and cancelled touches get a delta too, so a move made just before lifting is not
        // lost.
        touch.deltaPosition = touch.position - m_touchStartPositions[i];
        // Compares net movement: a finger that moved away and back within one update stays
        // Stationary.
        if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != Vector2::zero())
            touch.phase = TouchPhase::Moved;
    }
    RebuildPointers();
    UpdateActions();
}

void InputSystem::RebuildPointers()
{
    m_pointers.clear();
    for (const Touch& touch : m_touches)
        m_pointers.push_back({touch.fingerId, touch.position, touch.deltaPosition, touch.phase});
    if (!device(InputDeviceKind::Mouse)) return;
    const ButtonState& left = m_mouseButtons[static_cast<std::size_t>(MouseButton::Left)];
    TouchPhase phase = TouchPhase::None;
    // Down is tested before held because both are true in the frame of the press; the other order
    // would hide Began.
    if (left.down)
        phase = TouchPhase::Began;
    else if (left.up)
        phase = TouchPhase::Ended;
    else if (left.held)
        phase = m_mouseDelta != Vector2::zero() ? TouchPhase::Moved : TouchPhase::Stationary;
    m_pointers.push_back({MOUSE_POINTER_ID, m_mousePosition, m_mouseDelta, phase});
}

void InputSystem::UpdateAction(InputAction& action)
{
    // Reset before the enabled check, so a disabled action does not keep reporting an old press.
    action.m_pressedThisFrame = false;
    if (!action.enabled()) return;
    Vector2 value;
    float actuation = 0.0f;
    for (const InputBinding& binding : action.m_bindings) {
        Vector2 read = ReadBinding(binding);
        float amount = Actuation(read, action.m_valueType);
        // The strongest binding wins, and the strict comparison gives ties to the earlier one.
        // With nothing actuated m_device keeps the device last used.
        if (amount > actuation) {
            value = read;
            actuation = amount;
            action.m_device = binding.device();
        }
    }
    const bool pressed = actuation >= InputAction::PRESS_POINT;
    const bool wasActuated =
        action.m_phase == InputActionPhase::Started || action.m_phase == InputActionPhase::Performed;
    // Saved before the overwrite below, for the change test of Value actions.
    const Vector2 previous = action.m_value;
    action.m_pressedThisFrame = pressed && !action.m_pressed;
    action.m_pressed = pressed;
    action.m_value = value;

    // Only records the callback; UpdateActions raises it once all actions are updated.
    auto raise = [&](InputActionPhase phase, Vector2 with) { m_callbacks.push_back({&action, phase, with}); };
    // A Button action needs the press point, while other types react to any non-zero input. A
    // Value action on a stick reading 0, 0.3, 0.6, 0 raises Started and Performed, then Performed,
    // then Canceled.
    const bool actuated = action.m_type == InputActionType::Button ? pressed : actuation > 0.0f;
    if (actuated && !wasActuated) {
        action.m_phase = InputActionPhase::Performed;
        raise(InputActionPhase::Started, value);
        raise(InputActionPhase::Performed, value);
    } else if (actuated && action.m_type == InputActionType::Value && value != previous) {
        raise(InputActionPhase::Performed, value);
    } else if (!actuated && wasActuated) {
        action.m_phase = InputActionPhase::Waiting;
        // Reports zero even if a Button action's control still reads slightly above it; m_value
        // keeps that actual reading.
        raise(InputActionPhase::Canceled, Vector2::zero());
    }
}

void InputSystem::UpdateActions()
{
    // Every action takes its new state first, so that callbacks read a consistent frame.
    m_callbacks.clear();
    for (const std::unique_ptr<InputActionAsset>& asset : m_assets)
        for (const std::unique_ptr<InputActionMap>& map : asset->maps())
            for (const std::unique_ptr<InputAction>& action : map->actions())
                UpdateAction(*action);
    for (std::size_t i = 0; i < m_callbacks.size(); ++i) {
        // Copied, and reached by index, because a callback may call AddActions, whose reserve can
        // move the list's storage.
        const PendingCallback callback = m_callbacks[i];
        // A callback that disabled an action has already raised its cancel.
        if (!callback.action->enabled()) continue;
        callback.action->Raise(callback.phase, callback.value);
    }
    m_callbacks.clear();
}

} // namespace engine
