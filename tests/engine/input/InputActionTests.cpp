/*
 * Tests input actions, the named layer over raw devices, from the JSON that defines them to the
 * callbacks they raise. InputActionAsset parses maps of actions and bindings, InputSystem takes
 * ownership of the asset, and each Harness::Step updates the enabled actions from what the
 * InputDriver queued. Some tests load the game's own controls file, others the small TEST_MAP.
 * Callback tests write readable lines to a log and compare them frame by frame, so they check
 * order as well as content.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// The root for content files: the directory named by the environment variable, or the working
// directory when it is unset. In the second case the tests that read files must be started from
// the source root.
std::filesystem::path SourceDir()
{
    const char* dir = std::getenv("VEX_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

std::filesystem::path ControlsFile()
{
    return SourceDir() / "content" / "input" / "Controls.inputactions.json";
}

// A small map for the fixture. Fire has two bindings, to test controls that overlap; Move mixes a
// stick with a four-key composite; Turn is an axis made of two opposite keys. The second map lets
// a lookup by bare name reach beyond the first.
constexpr const char* TEST_MAP = R"({"maps": [
    {"name": "Player", "actions": [
        {"name": "Fire", "type": "Button", "bindings": [{"path": "<Keyboard>/space"}, {"path": "<Gamepad>/rightTrigger"}]},
        {"name": "Move", "type": "Value", "valueType": "Vector2", "bindings": [
            {"path": "<Gamepad>/leftStick"},
            {"composite": "2DVector", "up": "<Keyboard>/w", "down": "<Keyboard>/s", "left": "<Keyboard>/a", "right": "<Keyboard>/d"}]},
        {"name": "Turn", "type": "Value", "valueType": "Float", "bindings": [
            {"composite": "1DAxis", "negative": "<Keyboard>/q", "positive": "<Keyboard>/e"}]}
    ]},
    {"name": "Menu", "actions": [
        {"name": "Back", "type": "Button", "bindings": [{"path": "<Keyboard>/escape"}]}
    ]}
]})";

std::string Text(Vector2 v)
{
    // The g format drops trailing zeros, so the expected texts read (0.25,0) and (-1,0).
    return fmt::format("({:g},{:g})", v.x, v.y);
}

// Writes every callback of an action as "<action> <phase> <value>".
void Record(InputAction& action, std::vector<std::string>& log)
{
    // Captures the log by reference, so the log must outlive any step or disable that can still
    // raise a callback.
    auto write = [&log](const InputAction::CallbackContext& context) {
        // The read has to match the action's value type, since reading the wrong one throws.
        std::string value = context.action().valueType() == InputValueType::Vector2
                                ? Text(context.ReadValue<Vector2>())
                                : fmt::format("{:g}", context.ReadValue<float>());
        log.push_back(context.action().name() + " " + ToString(context.phase()) + " " + value);
    };
    // One handler serves all three events and tells them apart by the phase in the context.
    // Calling Record twice for the same action would log each event twice.
    action.OnStarted.Add(write);
    action.OnPerformed.Add(write);
    action.OnCanceled.Add(write);
}

// Starts an engine with TEST_MAP loaded and enabled. Tests drive it through the driver, step, and
// then read the actions or the log.
class InputActionTest : public ::testing::Test
{
protected:
    InputActionTest()
    {
        // AddActions takes over the asset and returns a reference to it, so this pointer and the
        // action pointers below do not own anything.
        asset = &h.runtime().Get<InputSystem>().AddActions(
            InputActionAsset::FromText(TEST_MAP, "input/Test.inputactions.json"));
        // Enables both maps; without this the actions would stay disabled and raise nothing.
        asset->Enable();
        // An action can be found by map and name or by name alone; the fixture uses both forms.
        fire = Input::FindAction("Player/Fire");
        move = Input::FindAction("Move");
        turn = Input::FindAction("Turn");
    }

    testing::Harness h;
    InputDriver driver;
    InputActionAsset* asset = nullptr;
    InputAction* fire = nullptr;
    InputAction* move = nullptr;
    InputAction* turn = nullptr;
    // Filled by Record or by a test's own handlers. It keeps growing until a test clears it.
    std::vector<std::string> log;
};

// Pins the names and value types of the shipped controls file. A renamed or added action in that
// file must be matched in this table.
TEST(InputActionAssetFile, TheGameMapLoadsWithEveryActionTheControllerHandles)
{
    std::unique_ptr<InputActionAsset> asset = InputActionAsset::FromFile(ControlsFile());
    EXPECT_EQ(asset->name(), "Controls");
    ASSERT_EQ(asset->maps().size(), 1u);
    const InputActionMap& player = *asset->maps()[0];
    EXPECT_EQ(player.name(), "Player");
    struct Expected
    {
        const char* name;
        InputActionType type;
        InputValueType valueType;
    };
    const Expected expected[] = {
        {"Move", InputActionType::Value, InputValueType::Vector2},
        {"Look", InputActionType::Value, InputValueType::Vector2},
        {"PrimraryShoot", InputActionType::Button, InputValueType::Float},
        {"SecondaryShoot", InputActionType::Button, InputValueType::Float},
        {"TertiaryShoot", InputActionType::Button, InputValueType::Float},
        {"Reload", InputActionType::Button, InputValueType::Float},
        {"WeaponChange", InputActionType::Value, InputValueType::Float},
        {"Flip", InputActionType::Value, InputValueType::Float},
        {"ThrowGrenade", InputActionType::Button, InputValueType::Float},
        {"ThrowC4", InputActionType::Button, InputValueType::Float},
        {"Jump", InputActionType::Button, InputValueType::Float},
        {"Pause", InputActionType::Button, InputValueType::Float},
        {"UnlockCursor", InputActionType::Button, InputValueType::Float},
    };
    // Together with the lookup of each name, the equal count shows that the file has no action
    // beyond those listed here.
    ASSERT_EQ(player.actions().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        InputAction* action = player.FindAction(e.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->type(), e.type);
        EXPECT_EQ(action->valueType(), e.valueType);
        // An action without bindings would load without an error but could never fire.
        EXPECT_FALSE(action->bindings().empty());
        EXPECT_FALSE(action->enabled()) << "actions start disabled";
    }
}

// The game's own map, driven by every kind of device, delivers the values the controller reads.
TEST(InputActionAssetFile, TheGameMapDeliversValues)
{
    struct Case
    {
        const char* action;
        std::function<void(InputDriver&)> script;
        // Float actions are compared through x, with y expected to be 0, so one table can hold
        // both value types.
        Vector2 value;
        bool pressed;
        InputDeviceKind device;
    };
    // One divided by the square root of two, the length of each part of a unit diagonal.
    const float diagonal = 0.70710678f;
    const std::vector<Case> cases = {
        {"Move",
         [](InputDriver& d) {
             // Two keys would add up to (1,1), which is longer than one key's value. The result is
             // scaled to length 1, so a diagonal is no stronger than a straight direction.
             d.KeyDown(KeyCode::W);
             d.KeyDown(KeyCode::D);
         },
         {diagonal, diagonal},
         true,
         InputDeviceKind::Keyboard},
        {"Move",
         [](InputDriver& d) { d.KeyDown(KeyCode::LeftArrow); },
         {-1, 0},
         true,
         InputDeviceKind::Keyboard},
        {"Move",
         [](InputDriver& d) {
             // The length is about 0.36. The value is delivered as it is, but it is too small to
             // count as pressed.
             d.SetGamepadStick(GamepadStick::Left, {0.3f, -0.2f});
         },
         {0.3f, -0.2f},
         false,
         InputDeviceKind::Gamepad},
        {"Look",
         [](InputDriver& d) {
             // The first move counts from (0,0), so this position is also the delta. A delta is
             // not limited to length 1 as a stick is.
             d.MoveMouse({4, -3});
         },
         {4, -3},
         true,
         InputDeviceKind::Mouse},
        {"Look",
         [](InputDriver& d) {
             d.SetGamepadStick(GamepadStick::Right, {0, 1});
         },
         {0, 1},
         true,
         InputDeviceKind::Gamepad},
        {"PrimraryShoot",
         [](InputDriver& d) { d.MouseButtonDown(MouseButton::Left); },
         {1, 0},
         true,
         InputDeviceKind::Mouse},
        {"SecondaryShoot",
         [](InputDriver& d) { d.GamepadButtonDown(GamepadButton::LeftTrigger); },
         {1, 0},
         true,
         InputDeviceKind::Gamepad},
        {"WeaponChange",
         [](InputDriver& d) { d.KeyDown(KeyCode::Q); },
         {-1, 0},
         true,
         InputDeviceKind::Keyboard},
        {"WeaponChange",
         [](InputDriver& d) { d.GamepadButtonDown(GamepadButton::DpadRight); },
         {1, 0},
         true,
         InputDeviceKind::Gamepad},
        {"Flip", [](InputDriver& d) { d.KeyDown(KeyCode::X); }, {1, 0}, true, InputDeviceKind::Keyboard},
        {"Jump", [](InputDriver& d) { d.KeyDown(KeyCode::Space); }, {1, 0}, true, InputDeviceKind::Keyboard},
        {"Pause",
         [](InputDriver& d) { d.GamepadButtonDown(GamepadButton::Start); },
         {1, 0},
         true,
         InputDeviceKind::Gamepad},
        {"UnlockCursor",
         [](InputDriver& d) { d.KeyDown(KeyCode::Escape); },
         {1, 0},
         true,
         InputDeviceKind::Keyboard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A new engine for each case, so that no key or active device carries over from the one
        // before.
        testing::Harness h;
        InputDriver driver;
        InputSystem& input = h.runtime().Get<InputSystem>();
        // The asset starts disabled, so it must be enabled before the step that should read the
        // input.
        input.AddActions(InputActionAsset::FromFile(ControlsFile())).Enable();
        InputAction* action = input.FindAction(std::string("Player/") + c.action);
        ASSERT_NE(action, nullptr);
        c.script(driver);
        h.Step();
        // Chooses the read by value type, because the wrong one would throw, and widens a float to
        // (value, 0).
        Vector2 value = action->valueType() == InputValueType::Vector2
                            ? action->ReadValue<Vector2>()
                            : Vector2(action->ReadValue<float>(), 0);
        EXPECT_NEAR(value.x, c.value.x, 1e-5f);
        EXPECT_NEAR(value.y, c.value.y, 1e-5f);
        EXPECT_EQ(action->IsPressed(), c.pressed);
        // The action reports the device that supplied its value, even though it has bindings for
        // several.
        EXPECT_EQ(action->activeDevice(), c.device);
    }
}

// A content error must lead its reader to the exact place: the file name, then the path of the
// field, then what is wrong with it.
TEST(InputActionAssetErrors, NameTheFileAndTheField)
{
    struct Case
    {
        const char* json;
        // A part of the expected message. Later rows leave out the file name, which the first rows
        // already cover.
        const char* message;
    };
    // Indexes in a path count from zero, so a second action of the same name in the first map is
    // reported at maps[0].actions[1].name. Unknown fields are refused at the top level and inside
    // a binding, so a misspelled key is not silently ignored. Composite parts have to be keys or
    // buttons, which is why a stick is refused as "up".
    const Case cases[] = {
        {R"({"maps": [)", "bad.inputactions.json: is not valid JSON"},
        {R"({"maps": {}})", "bad.inputactions.json: maps: must be an array"},
        {R"({"maps": [], "extra": 1})", "bad.inputactions.json: extra: is not a known field"},
        {R"({"maps": [{"actions": []}]})", "bad.inputactions.json: maps[0].name: is missing"},
        {R"({"maps": [{"name": "A", "actions": []}, {"name": "A", "actions": []}]})",
         "maps[1].name: repeats the map name \"A\""},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Button", "bindings": []},
                                              {"name": "X", "type": "Button", "bindings": []}]}]})",
         "maps[0].actions[1].name: repeats the action name \"X\""},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Toggle", "bindings": []}]}]})",
         "maps[0].actions[0].type: must be \"Button\" or \"Value\", not \"Toggle\""},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Value", "bindings": []}]}]})",
         "maps[0].actions[0].valueType: is missing"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Button", "valueType": "Vector2", "bindings": []}]}]})",
         "maps[0].actions[0].valueType: must be \"Float\" for a Button action"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Button", "bindings": [{"path": "<Keyboard>/foo"}]}]}]})",
         "maps[0].actions[0].bindings[0].path: names no control: \"<Keyboard>/foo\""},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Button", "bindings": [{"path": "<Mouse>/delta"}]}]}]})",
         "maps[0].actions[0].bindings[0]: gives a Vector2, the action \"X\" has a Float value"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Value", "valueType": "Vector2",
             "bindings": [{"composite": "2DVector", "up": "<Gamepad>/leftStick", "down": "<Keyboard>/s", "left": "<Keyboard>/a", "right": "<Keyboard>/d"}]}]}]})",
         "maps[0].actions[0].bindings[0].up: must name a key or button, \"<Gamepad>/leftStick\" gives a "
         "Vector2"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Value", "valueType": "Float",
             "bindings": [{"composite": "1DAxis", "negative": "<Keyboard>/q"}]}]}]})",
         "maps[0].actions[0].bindings[0].positive: is missing"},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Value", "valueType": "Float",
             "bindings": [{"composite": "3DVector"}]}]}]})",
         "maps[0].actions[0].bindings[0].composite: must be \"1DAxis\" or \"2DVector\", not \"3DVector\""},
        {R"({"maps": [{"name": "A", "actions": [{"name": "X", "type": "Button", "bindings": [{"path": "<Keyboard>/a", "scale": 2}]}]}]})",
         "maps[0].actions[0].bindings[0].scale: is not a known field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The second argument serves as the file name in messages; the content comes from the
            // text alone.
            InputActionAsset::FromText(c.json, "bad.inputactions.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // A file that does not exist gives the same exception type as bad content, so callers need one
    // handler for both.
    EXPECT_THROW(InputActionAsset::FromFile(SourceDir() / "content" / "input" / "Missing.inputactions.json"),
                 ContentException);
}

TEST(InputActionAssetErrors, ANumberTooLargeForADoubleIsAContentError)
{
    try {
        // The largest double is about 1.8e308, so 1e999 cannot be represented. The line break is
        // there to test the position: on the second line the number starts after a space, the
        // quoted name, a colon and another space, at column 13.
        InputActionAsset::FromText("{\"maps\": [],\n \"version\": 1e999}", "bad.inputactions.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentException& error) {
        // Compares the whole message, so the position and the quoted number are both fixed.
        EXPECT_STREQ(
            error.what(),
            "bad.inputactions.json: is not valid JSON: line 2, column 13: the number 1e999 is too large");
    }
}

// Follows one button action through overlapping presses. It is pressed while any of its controls
// is held, so callbacks mark the first press and the last release, not each control.
TEST_F(InputActionTest, AButtonStartsAndPerformsOnPressAndCancelsOnRelease)
{
    Record(*fire, log);
    struct Frame
    {
        const char* what;
        std::function<void(InputDriver&)> script;
        std::vector<std::string> callbacks;
        bool pressed;
        // True just in the frame where the action goes from released to pressed.
        bool pressedThisFrame;
    };
    // The rows run in order and share the state of the controls. The gamepad trigger joins while
    // space is held and keeps the action going after space is released, so neither row has a
    // callback. The cancel comes when the trigger is released too.
    const std::vector<Frame> frames = {
        {"press",
         [](InputDriver& d) { d.KeyDown(KeyCode::Space); },
         {"Fire Started 1", "Fire Performed 1"},
         true,
         true},
        {"hold", [](InputDriver&) {}, {}, true, false},
        {"second control joins",
         [](InputDriver& d) { d.GamepadButtonDown(GamepadButton::RightTrigger); },
         {},
         true,
         false},
        {"first control lets go", [](InputDriver& d) { d.KeyUp(KeyCode::Space); }, {}, true, false},
        {"release",
         [](InputDriver& d) { d.GamepadButtonUp(GamepadButton::RightTrigger); },
         {"Fire Canceled 0"},
         false,
         false},
        {"tap in one frame",
         [](InputDriver& d) {
             // Press and release are queued for the same step. The press is handled now and the
             // release a frame later, so the action still starts, performs and cancels in order.
             d.KeyDown(KeyCode::Space);
             d.KeyUp(KeyCode::Space);
         },
         {"Fire Started 1", "Fire Performed 1"},
         true,
         true},
        {"... ends in the next", [](InputDriver&) {}, {"Fire Canceled 0"}, false, false},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        // Cleared before each step, so that a row with no expected callbacks proves the frame was
        // silent.
        log.clear();
        frame.script(driver);
        h.Step();
        EXPECT_EQ(log, frame.callbacks);
        EXPECT_EQ(fire->IsPressed(), frame.pressed);
        EXPECT_EQ(fire->WasPressedThisFrame(), frame.pressedThisFrame);
    }
}

// Unlike a button, a value action performs again whenever its value changes, and stays silent
// while it is held still.
TEST_F(InputActionTest, AValueActionPerformsOnEveryChangeWhileActuated)
{
    Record(*move, log);
    Record(*turn, log);
    struct Frame
    {
        const char* what;
        std::function<void(InputDriver&)> script;
        std::vector<std::string> callbacks;
    };
    // When several bindings are active, the one with the greater magnitude supplies the value. S
    // gives (0,-1) with length 1 and beats the stick at 0.5; once S is released, the stick's
    // (0.5,0) returns as another change. No row starts the action afresh in between, because it
    // stays actuated throughout.
    const std::vector<Frame> frames = {
        {"stick out",
         [](InputDriver& d) {
             // Leaving zero raises both Started and Performed in the same frame, with the same
             // value.
             d.SetGamepadStick(GamepadStick::Left, {0.25f, 0});
         },
         {"Move Started (0.25,0)", "Move Performed (0.25,0)"}},
        {"stick further",
         [](InputDriver& d) {
             // The action has already started, so a further change raises Performed alone.
             d.SetGamepadStick(GamepadStick::Left, {0.5f, 0});
         },
         {"Move Performed (0.5,0)"}},
        {"stick still", [](InputDriver&) {}, {}},
        {"a key beats the smaller stick value",
         [](InputDriver& d) { d.KeyDown(KeyCode::S); },
         {"Move Performed (0,-1)"}},
        {"the key lets go", [](InputDriver& d) { d.KeyUp(KeyCode::S); }, {"Move Performed (0.5,0)"}},
        {"stick back",
         [](InputDriver& d) {
             // Returning to zero ends the action with Canceled, and there is no Performed for the
             // zero value.
             d.SetGamepadStick(GamepadStick::Left, {0, 0});
         },
         {"Move Canceled (0,0)"}},
        {"an axis and its opposite cancel out",
         [](InputDriver& d) {
             // Q counts -1 and E counts +1, so the sum is 0 and the action does not start although
             // two keys are down. Releasing Q leaves +1, which starts it.
             d.KeyDown(KeyCode::Q);
             d.KeyDown(KeyCode::E);
         },
         {}},
        {"one side lets go",
         [](InputDriver& d) { d.KeyUp(KeyCode::Q); },
         {"Turn Started 1", "Turn Performed 1"}},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        log.clear();
        frame.script(driver);
        h.Step();
        EXPECT_EQ(log, frame.callbacks);
    }
    // E is still held after the last row, so the value remains 1.
    EXPECT_FLOAT_EQ(turn->ReadValue<float>(), 1.0f);
}

// Records what the frame hook sees, after the callbacks of its frame.
class FrameWitness : public Behaviour
{
public:
    // Points to the test's log and must be set before the first step, as OnFrame uses it without a
    // check.
    std::vector<std::string>* log = nullptr;
    void OnFrame() override { log->push_back("frame"); }
};

// Shows two guarantees: callbacks run before the frame hooks, and the values they read already
// belong to the current frame.
TEST_F(InputActionTest, CallbacksComeAtTheInputStepBeforeTheFrameHooksAndSeeTheWholeFrame)
{
    GameObject::Create("witness")->AddComponent<FrameWitness>()->log = &log;
    fire->OnPerformed.Add([&](const InputAction::CallbackContext& context) {
        // Every action and device is already in this frame's state.
        log.push_back(fmt::format("fire device={} move={} key={}", ToString(context.device()),
                                  Text(move->ReadValue<Vector2>()), Input::GetKeyDown(KeyCode::Space)));
    });
    // Runs one frame without input first and discards what the witness logged, so that the
    // comparison covers a single frame.
    h.Step();
    log.clear();
    // D is bound to Move and Space to Fire. The Fire callback must see Move at (1,0), so values
    // are updated for all actions before callbacks start.
    driver.KeyDown(KeyCode::D);
    driver.KeyDown(KeyCode::Space);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"fire device=Keyboard move=(1,0) key=true", "frame"}));
}

TEST_F(InputActionTest, DisablingCancelsAnActuatedActionAndEnablingReadsHeldControls)
{
    Record(*fire, log);
    driver.KeyDown(KeyCode::Space);
    h.Step();
    log.clear();
    fire->Disable();
    // Checked without a step in between: Disable raises the cancel itself, during the call.
    EXPECT_EQ(log, (std::vector<std::string>{"Fire Canceled 0"}));
    EXPECT_FALSE(fire->IsPressed());
    EXPECT_FLOAT_EQ(fire->ReadValue<float>(), 0.0f);
    EXPECT_EQ(fire->phase(), InputActionPhase::Disabled);
    // Space is still held here, so this step would start the action again if it were enabled.
    h.Step();
    EXPECT_EQ(log.size(), 1u) << "a disabled action raises nothing";

    // Enabling the map enables the actions in it, including the one that was disabled on its own.
    asset->FindMap("Player")->Enable();
    EXPECT_TRUE(fire->enabled());
    h.Step();
    // The key was never released, yet enabling counts it as a new press at the next step. The
    // first entry is left over from the disable above.
    EXPECT_EQ(log, (std::vector<std::string>{"Fire Canceled 0", "Fire Started 1", "Fire Performed 1"}));
    EXPECT_TRUE(fire->WasPressedThisFrame());

    // A callback that disables another action stops that action's pending callbacks.
    log.clear();
    Record(*move, log);
    driver.KeyUp(KeyCode::Space);
    driver.KeyDown(KeyCode::W);
    // In this frame Fire cancels and Move would start. Since Move is disabled from inside Fire's
    // callback, its Started and Performed are dropped, and the log shows no cancel for it either.
    fire->OnCanceled.Add([&](const InputAction::CallbackContext&) { move->Disable(); });
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Fire Canceled 0"}));
    EXPECT_FALSE(move->enabled());
}

// A read with the wrong type throws instead of converting, whereas a lookup that finds nothing
// returns null.
TEST_F(InputActionTest, ReadingTheWrongValueTypeThrowsNamingTheAction)
{
    try {
        (void)move->ReadValue<float>();
        ADD_FAILURE() << "no error";
    } catch (const InvalidOperationException& error) {
        // The full path is expected, because a bare action name may occur in more than one map.
        EXPECT_NE(std::string(error.what()).find("Player/Move"), std::string::npos) << error.what();
    }
    EXPECT_THROW((void)fire->ReadValue<Vector2>(), InvalidOperationException);
    EXPECT_EQ(Input::FindAction("Player/Nothing"), nullptr);
    EXPECT_EQ(Input::FindAction("Nothing/Fire"), nullptr);
    // Back exists only in the second map, so the bare name must be searched for in every map, and
    // must give the same object as the direct lookup.
    EXPECT_EQ(Input::FindAction("Back"), asset->FindMap("Menu")->FindAction("Back"));
}

// A throwing handler must not stop the other actions, the frame hooks or the action's own state.
TEST_F(InputActionTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn)
{
    GameObject::Create("witness")->AddComponent<FrameWitness>()->log = &log;
    fire->OnStarted.Add(
        [](const InputAction::CallbackContext&) { throw std::runtime_error("broken handler"); });
    // Only Move is recorded, so the log shows what still ran after Fire's handler threw.
    Record(*move, log);
    driver.KeyDown(KeyCode::Space);
    driver.KeyDown(KeyCode::A);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Move Started (-1,0)", "Move Performed (-1,0)", "frame"}));
    // The exception ends up in the engine log, once, with both the action's path and the original
    // text, so that the faulty handler can be found.
    std::vector<std::string> exceptions = h.log().messages(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("Player/Fire"), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find("broken handler"), std::string::npos) << exceptions[0];
    // The state of the action does not depend on whether its handlers succeed.
    EXPECT_TRUE(fire->IsPressed());
}

} // namespace
} // namespace engine
