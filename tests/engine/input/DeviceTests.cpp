/*
 * Tests the device layer of the input system: keys, mouse, gamepad, touch and cursor. An
 * InputDriver queues raw input, Harness::Step runs one frame that takes it in, and the static
 * Input functions are then read for the state of that frame. Held state lasts until a release,
 * whereas down and up edges and the mouse delta belong to one frame. A test must therefore step
 * after each group of inputs before it reads anything.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Gives each test its own engine and input driver. The harness is declared first, so it is built
// before the driver and destroyed after it.
class DeviceTest : public ::testing::Test
{
protected:
    // Reaches the system itself for the gamepad queries, which the tests read from it directly.
    InputSystem& input() { return h.runtime().Get<InputSystem>(); }

    testing::Harness h;
    InputDriver driver;
};

// Reads the back key where a menu does: in its frame hook.
class BackKeyReader : public Behaviour
{
public:
    int backPresses = 0;
    void OnFrame() override
    {
        if (Input::GetKeyDown(KeyCode::Escape)) ++backPresses;
    }
};

TEST_F(DeviceTest, KeysAreHeldAndReportTheirEdgesForOneFrame)
{
    struct Frame
    {
        const char* what;
        std::function<void(InputDriver&)> script;
        // What GetKey, GetKeyDown and GetKeyUp must return after the step of this row.
        bool held, down, up;
    };
    // The rows run in order on one engine, so each depends on the key state the previous one left.
    // When a press and its release arrive in the same frame, the release is held back to the next
    // one; otherwise a quick tap would never show as held.
    const std::vector<Frame> frames = {
        {"idle", [](InputDriver&) {}, false, false, false},
        {"down", [](InputDriver& d) { d.KeyDown(KeyCode::Escape); }, true, true, false},
        {"held", [](InputDriver&) {}, true, false, false},
        {"up", [](InputDriver& d) { d.KeyUp(KeyCode::Escape); }, false, false, true},
        {"down and up in one frame: down",
         [](InputDriver& d) {
             d.KeyDown(KeyCode::Escape);
             d.KeyUp(KeyCode::Escape);
         },
         true, true, false},
        {"... and up in the next", [](InputDriver&) {}, false, false, true},
        {"idle again", [](InputDriver&) {}, false, false, false},
    };
    auto* reader = GameObject::Create("menu")->AddComponent<BackKeyReader>();
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        frame.script(driver);
        h.Step();
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), frame.held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), frame.down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), frame.up);
        // A key that was not touched must stay unaffected by events for another.
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    }
    // Two rows have a down edge, the plain press and the tap, and holding the key adds none.
    EXPECT_EQ(reader->backPresses, 2) << "the frame hooks see the back key's edge of their frame";
}

TEST_F(DeviceTest, InputQueuedByMainThreadWorkWaitsForTheNextInputStep)
{
    // Work posted to the main thread runs after the input system's update: what it queues waits a frame.
    Application::PostToMainThread([this] { driver.KeyDown(KeyCode::A); });
    // This step runs the posted work, but its input phase is already over.
    h.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
}

TEST_F(DeviceTest, MouseDeltaAddsUpOverAFrameAndButtonsReadByNumber)
{
    // Sets a known starting position, so that the next frame's delta does not depend on where the
    // mouse began.
    driver.MoveMouse({100, 100});
    h.Step();
    driver.MoveMouse({110, 100});
    driver.MoveMouse({115, 80});
    driver.MouseButtonDown(MouseButton::Middle);
    h.Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(115, 80));
    // The delta spans the whole frame, from (100,100) by way of (110,100) to (115,80), and not
    // just the last move.
    EXPECT_EQ(Input::mouseDelta(), Vector2(15, -20));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    h.Step();
    EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0)) << "a still mouse has no delta";
    EXPECT_FALSE(Input::GetMouseButtonDown(2));
    driver.MouseButtonUp(MouseButton::Middle);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    // Valid button numbers are 0 to 2; others throw rather than read as not pressed.
    EXPECT_THROW(Input::GetMouseButton(3), ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetMouseButtonDown(-1), ArgumentOutOfRangeException);
}

// Each device kind goes through three stages: absent, connected but idle, and actuated by its
// first input. Connecting alone must not count as use.
TEST(InputDevices, ExistFromTheirFirstInputOrConnectionAndAreActuatedByInput)
{
    struct Case
    {
        InputDeviceKind kind;
        std::function<void(InputDriver&)> input;
    };
    const std::vector<Case> cases = {
        {InputDeviceKind::Keyboard, [](InputDriver& d) { d.KeyDown(KeyCode::W); }},
        {InputDeviceKind::Mouse,
         [](InputDriver& d) {
             d.MoveMouse({3, 4});
         }},
        {InputDeviceKind::Gamepad,
         [](InputDriver& d) {
             d.SetGamepadStick(GamepadStick::Right, {0.2f, 0});
         }},
        {InputDeviceKind::Touchscreen,
         [](InputDriver& d) {
             d.PressFinger({1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        // Devices stay once they exist, so each case needs a new engine for the null checks to
        // mean anything.
        testing::Harness fresh;
        InputDriver d;
        fresh.Step();
        EXPECT_EQ(Input::GetDevice(c.kind), nullptr);
        d.Connect(c.kind);
        fresh.Step();
        const InputDevice* device = Input::GetDevice(c.kind);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->kind, c.kind);
        EXPECT_FALSE(device->actuated);
        c.input(d);
        fresh.Step();
        // The pointer fetched before the input is read again here, so the device object must stay
        // in place and be updated across frames.
        EXPECT_TRUE(device->actuated);
        EXPECT_EQ(device->lastActuatedFrame, Time::frameCount());
        // Input for one kind must not create any other device.
        for (int other = 0; other < INPUT_DEVICE_KIND_COUNT; ++other) {
            if (static_cast<InputDeviceKind>(other) != c.kind) {
                EXPECT_EQ(Input::GetDevice(static_cast<InputDeviceKind>(other)), nullptr);
            }
        }
    }
}

TEST_F(DeviceTest, GamepadSticksAreLimitedToLengthOne)
{
    // (3,4) has length 5 and is scaled to (0.6,0.8), which keeps its direction. The right stick
    // has length 0.5 and must pass unchanged, so this is a limit and not a normalization.
    driver.SetGamepadStick(GamepadStick::Left, {3, 4});
    driver.SetGamepadStick(GamepadStick::Right, {0.3f, -0.4f});
    driver.GamepadButtonDown(GamepadButton::Start);
    h.Step();
    EXPECT_EQ(input().gamepadStick(GamepadStick::Left), Vector2(0.6f, 0.8f));
    EXPECT_EQ(input().gamepadStick(GamepadStick::Right), Vector2(0.3f, -0.4f));
    EXPECT_TRUE(input().GetGamepadButton(GamepadButton::Start));
    EXPECT_FALSE(input().GetGamepadButton(GamepadButton::Select));
}

TEST_F(DeviceTest, CursorLockAndVisibilityAreKeptAsSet)
{
    // The defaults are checked first, because the values set below must differ from them for the
    // test to show anything.
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    h.Step();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
}

} // namespace
} // namespace engine
