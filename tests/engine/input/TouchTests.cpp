/*
 * Scripts finger, mouse and key input through an InputDriver, advances a Harness one frame at a
 * time, and compares what Input and InputSystem then report. Driver calls only queue input, so a
 * test sees their effect after the next h.Step(). Input state carries over from frame to frame,
 * which makes the rows of the gesture tables depend on the rows before them. Touches are read by
 * list index, which is separate from the finger id stored in each touch.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so a test begins with its own harness and driver.
// The harness is constructed before the driver and destroyed after it.
class TouchTest : public ::testing::Test
{
protected:
    InputSystem& input() { return h.runtime().Get<InputSystem>(); }

    testing::Harness h;
    InputDriver driver;
};

// One finger over a scripted gesture: each row is a frame's script and the touch it shows.
TEST_F(TouchTest, PhasesFollowAScriptedGesture)
{
    struct Frame
    {
        const char* what;
        std::function<void(InputDriver&)> script;
        int count;
        TouchPhase phase;
        Vector2 position;
        // Net movement since the previous frame, not since the press.
        Vector2 delta;
    };
    // The rows form one continuous gesture: each expected delta is this row's position minus the
    // position of the row above. Reordering or removing a row changes what the later ones should
    // expect.
    const std::vector<Frame> frames = {
        {"press",
         [](InputDriver& d) {
             EXPECT_EQ(d.PressFinger({100, 100}), 0);
         },
         1,
         TouchPhase::Began,
         {100, 100},
         {0, 0}},
        {"rest", [](InputDriver&) {}, 1, TouchPhase::Stationary, {100, 100}, {0, 0}},
        {"move",
         [](InputDriver& d) {
             d.MoveFinger(0, {110, 95});
         },
         1,
         TouchPhase::Moved,
         {110, 95},
         {10, -5}},
        {"two moves add up",
         [](InputDriver& d) {
             // Both moves land in one frame. From (110, 95) the finger ends at (130, 100), so one
             // touch reports the total of (20, 5).
             d.MoveFinger(0, {120, 95});
             d.MoveFinger(0, {130, 100});
         },
         1,
         TouchPhase::Moved,
         {130, 100},
         {20, 5}},
        {"move back to the same point",
         [](InputDriver& d) {
             // The finger leaves (130, 100) and returns within the frame. The net delta is zero,
             // so the phase is Stationary even though moves were queued.
             d.MoveFinger(0, {140, 100});
             d.MoveFinger(0, {130, 100});
         },
         1,
         TouchPhase::Stationary,
         {130, 100},
         {0, 0}},
        {"move and lift",
         [](InputDriver& d) {
             // The lift decides the phase, but the move before it still counts: (130, 100) to
             // (135, 90) gives a delta of (5, -10) on the Ended touch.
             d.MoveFinger(0, {135, 90});
             d.ReleaseFinger(0);
         },
         1,
         TouchPhase::Ended,
         {135, 90},
         {5, -10}},
        {"gone", [](InputDriver&) {}, 0, TouchPhase::None, {}, {}},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        frame.script(driver);
        h.Step();
        ASSERT_EQ(Input::touchCount(), frame.count);
        // With no touch listed, GetTouch(0) would throw, so the empty frame ends here.
        if (frame.count == 0) continue;
        Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.phase, frame.phase) << ToString(touch.phase);
        EXPECT_EQ(touch.position, frame.position);
        EXPECT_EQ(touch.deltaPosition, frame.delta);
    }
}

TEST_F(TouchTest, FingersKeepTheOrderTheyCameDownIn)
{
    // Ids are handed out at the press itself, before any frame has run, so they can be checked
    // ahead of Step.
    int first = driver.PressFinger({10, 10});
    int second = driver.PressFinger({20, 20});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    driver.ReleaseFinger(0);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2) << "an ended touch is listed in its last frame";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // The lowest free id is reused; the new finger goes after the one still down.
    EXPECT_EQ(driver.PressFinger({30, 30}), 0);
    // This step drops finger 0's ended touch and adds its new one, so the count stays at 2. Finger
    // 1 moves up to index 0 and the reused id 0 comes second.
    h.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(30, 30));
}

TEST_F(TouchTest, AFingerChangesPhaseAtMostOncePerFrame)
{
    // A tap inside one frame, then a press on the id it frees, queued all at once.
    driver.PressFinger(3, {50, 50});
    driver.MoveFinger(3, {60, 50});
    driver.ReleaseFinger(3);
    driver.PressFinger(3, {70, 70});
    // One row per step. The move and the release share the second frame, giving Ended at (60, 50),
    // while the second press has to wait for the third. The last row shows that the queue is then
    // empty.
    const std::vector<std::pair<TouchPhase, Vector2>> expected = {
        {TouchPhase::Began, {50, 50}},
        {TouchPhase::Ended, {60, 50}},
        {TouchPhase::Began, {70, 70}},
        {TouchPhase::Stationary, {70, 70}},
    };
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        h.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
        EXPECT_EQ(Input::GetTouch(0).phase, expected[frame].first) << ToString(Input::GetTouch(0).phase);
        EXPECT_EQ(Input::GetTouch(0).position, expected[frame].second);
    }
}

TEST_F(TouchTest, ACancelledTouchShowsCanceledOnceThenLeaves)
{
    driver.PressFinger({5, 5});
    h.Step();
    driver.CancelFinger(0);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, GetTouchOutOfRangeAndActiveTouchesBeforeEnablingThrow)
{
    driver.PressFinger({1, 1});
    h.Step();
    // One touch is down, so 0 is the only valid index; the index just past the end and a negative
    // one both throw.
    EXPECT_THROW(Input::GetTouch(1), ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(Input::activeTouches(), InvalidOperationException);
    // No step follows, yet the touch that is already down is listed, still in the phase of the
    // current frame.
    Input::EnableExtendedTouch();
    ASSERT_EQ(Input::activeTouches().size(), 1u);
    EXPECT_EQ(Input::activeTouches()[0].phase, TouchPhase::Began);
}

TEST_F(TouchTest, PointersListTouchesThenTheMouseFollowingItsLeftButton)
{
    driver.PressFinger({10, 10});
    h.Step();
    ASSERT_EQ(input().pointers().size(), 1u) << "no mouse before it sends input";

    struct Frame
    {
        const char* what;
        std::function<void(InputDriver&)> script;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // The mouse has phase None while its left button is up. Its first move is measured from (0,
    // 0), so that delta equals the position; the later drag from (200, 100) to (210, 90) gives
    // (10, -10).
    const std::vector<Frame> frames = {
        {"hover",
         [](InputDriver& d) {
             d.MoveMouse({200, 100});
         },
         TouchPhase::None,
         {200, 100},
         {200, 100}},
        {"press",
         [](InputDriver& d) { d.MouseButtonDown(MouseButton::Left); },
         TouchPhase::Began,
         {200, 100},
         {0, 0}},
        {"hold", [](InputDriver&) {}, TouchPhase::Stationary, {200, 100}, {0, 0}},
        {"drag",
         [](InputDriver& d) {
             d.MoveMouse({210, 90});
         },
         TouchPhase::Moved,
         {210, 90},
         {10, -10}},
        {"right button is no pointer press",
         [](InputDriver& d) { d.MouseButtonDown(MouseButton::Right); },
         TouchPhase::Stationary,
         {210, 90},
         {0, 0}},
        {"release",
         [](InputDriver& d) { d.MouseButtonUp(MouseButton::Left); },
         TouchPhase::Ended,
         {210, 90},
         {0, 0}},
        {"hover again", [](InputDriver&) {}, TouchPhase::None, {210, 90}, {0, 0}},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        frame.script(driver);
        h.Step();
        // Fetched again after each step. Finger 0 is never touched by the scripts, so it stays
        // first and Stationary while the mouse entry behind it changes.
        const std::vector<PointerState>& pointers = input().pointers();
        ASSERT_EQ(pointers.size(), 2u);
        EXPECT_EQ(pointers[0].id, 0);
        EXPECT_EQ(pointers[0].phase, TouchPhase::Stationary);
        EXPECT_EQ(pointers[1].id, MOUSE_POINTER_ID);
        EXPECT_EQ(pointers[1].phase, frame.phase) << ToString(pointers[1].phase);
        EXPECT_EQ(pointers[1].position, frame.position);
        EXPECT_EQ(pointers[1].delta, frame.delta);
    }
}

TEST_F(TouchTest, TheDriverRejectsCallsThatContradictTheScript)
{
    driver.PressFinger({1, 1}); // finger 0 is down
    // Holds Space down so that pressing it again below contradicts the script.
    driver.KeyDown(KeyCode::Space);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The lambdas capture the driver and nan by reference and run only in the loop below.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"press a finger that is down",
         [&] {
             driver.PressFinger(0, {2, 2});
         }},
        {"press a negative finger id",
         [&] {
             driver.PressFinger(-2, {2, 2});
         }},
        {"move a finger that is up",
         [&] {
             driver.MoveFinger(1, {2, 2});
         }},
        {"release a finger that is up", [&] { driver.ReleaseFinger(1); }},
        {"cancel a finger that is up", [&] { driver.CancelFinger(1); }},
        {"a position that is not finite",
         [&] {
             driver.MoveFinger(0, {nan, 0});
         }},
        {"a key that is down", [&] { driver.KeyDown(KeyCode::Space); }},
        {"a key that is up", [&] { driver.KeyUp(KeyCode::Escape); }},
        {"no key", [&] { driver.KeyDown(KeyCode::None); }},
        {"a mouse button that is up", [&] { driver.MouseButtonUp(MouseButton::Left); }},
        {"a gamepad button that is up", [&] { driver.GamepadButtonUp(GamepadButton::South); }},
        {"a stick value that is not finite",
         [&] {
             driver.SetGamepadStick(GamepadStick::Left, {0, nan});
         }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        EXPECT_THROW(call(), ArgumentException);
    }
    h.Step();
    // The rejected calls queued nothing.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // Null devices show that the rejected gamepad and mouse calls did not bring either device into
    // being.
    EXPECT_EQ(Input::GetDevice(InputDeviceKind::Gamepad), nullptr);
    EXPECT_EQ(Input::GetDevice(InputDeviceKind::Mouse), nullptr);
}

} // namespace
} // namespace engine
