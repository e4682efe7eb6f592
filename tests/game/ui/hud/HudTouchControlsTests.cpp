#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/player/PlayerControls.h"
#include "game/ui/menus/PauseMenu.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

using Vexmoor::PlayerControls;

// The HUD's touch controls driven by fingers of the engine's input, on a running level.
class TouchControlsTest : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ASSERT_TRUE(StartLevel(TestLevel({Wait(1000.0f)}, false)));
        // Past the dimming of the stick and the first frames of the level.
        run->Seconds(0.5);
    }
    static engine::Vector2 Centre(std::string_view name)
    {
        engine::GameObject* object = GameRun::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? GameRun::Middle(*object) : engine::Vector2::zero();
    }
    static engine::Vector3 Position() { return Player().transform()->position(); }
    static float Yaw() { return Player().transform()->eulerAngles().y; }
};

TEST_F(TouchControlsTest, TheStickMovesThePlayerAndTheLookAreaTurnsIt)
{
    const engine::Vector2 rest = Centre("Stick Base");
    const engine::Vector3 start = Position();
    const engine::Vector3 forward = Player().transform()->forward();

    // A finger on the stick's centre, pushed up (forward) by its whole magnitude.
    const int stick = run->input().PressFinger(rest);
    run->Step();
    EXPECT_EQ(Player().StickAmount(), engine::Vector2::zero()) << "a press inside the zone does not move";
    run->input().MoveFinger(stick, rest + engine::Vector2(0.0f, 300.0f));
    run->Step();
    EXPECT_NEAR(Player().StickAmount().y, 1.0f, 1e-4f) << "the amount is limited to a length of 1";
    EXPECT_NEAR(Player().StickAmount().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Centre("Stick Icon").y, rest.y + 100.0f, 0.5f) << "the stick follows to its rim";
    run->Seconds(1.0);
    const engine::Vector3 walked = Position() - start;
    EXPECT_GT(engine::Vector3::Dot(walked, forward), 1.0f) << "the player walked forward";
    run->input().ReleaseFinger(stick);
    run->Step();
    EXPECT_EQ(Player().StickAmount(), engine::Vector2::zero());
    EXPECT_NEAR(Centre("Stick Icon").y, rest.y, 0.5f) << "the stick is back at rest";
    const engine::Vector3 stopped = Position();
    run->Seconds(0.5);
    EXPECT_LT((Position() - stopped).magnitude(), 0.2f) << "the release stops the player";

    // A finger dragged right over the look area turns the player right.
    const float yaw = Yaw();
    const engine::Vector2 look(1100.0f, 700.0f);
    const int finger = run->input().PressFinger(look);
    run->Step();
    for (int frame = 1; frame <= 20; ++frame) {
        run->input().MoveFinger(finger, look + engine::Vector2(10.0f * static_cast<float>(frame), 0.0f));
        run->Step();
    }
    run->input().ReleaseFinger(finger);
    run->Seconds(0.5);
    const float turned = std::remainder(Yaw() - yaw, 360.0f);
    EXPECT_GT(turned, 1.0f) << "the view turned right";

    // Without the player's Rotate bit the same drag turns nothing.
    Player().DisableInput(static_cast<std::int32_t>(PlayerControls::Rotate), false);
    const float locked = Yaw();
    const int again = run->input().PressFinger(look);
    run->Step();
    for (int frame = 1; frame <= 20; ++frame) {
        run->input().MoveFinger(again, look + engine::Vector2(10.0f * static_cast<float>(frame), 0.0f));
        run->Step();
    }
    run->input().ReleaseFinger(again);
    run->Seconds(0.5);
    EXPECT_NEAR(std::remainder(Yaw() - locked, 360.0f), 0.0f, 1e-3f);
}

// Pressed outside its zone the stick starts on the rim towards the finger, already pushed; dragged back
// to its start point it rests.
TEST_F(TouchControlsTest, APressOutsideTheStickZoneStartsOnItsRimPushed)
{
    const engine::Vector2 rest = Centre("Stick Base");
    struct Case
    {
        const char* name;
        engine::Vector2 offset;
        engine::Vector2 ammount;
        engine::Vector2 start;
    };
    const std::vector<Case> cases = {
        {"250 px right", {250.0f, 0.0f}, {1.0f, 0.0f}, {100.0f, 0.0f}},
        {"175 px up", {0.0f, 175.0f}, {0.0f, 0.5f}, {0.0f, 100.0f}},
        {"inside the zone", {60.0f, -30.0f}, {0.0f, 0.0f}, {60.0f, -30.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int finger = run->input().PressFinger(rest + c.offset);
        run->Step();
        EXPECT_NEAR(Player().StickAmount().x, c.ammount.x, 1e-4f);
        EXPECT_NEAR(Player().StickAmount().y, c.ammount.y, 1e-4f);
        EXPECT_NEAR(Centre("Stick Base").x, rest.x + c.start.x, 0.5f) << "the stick centres on its start";
        EXPECT_NEAR(Centre("Stick Base").y, rest.y + c.start.y, 0.5f);
        run->input().MoveFinger(finger, rest + c.start);
        run->Step();
        EXPECT_NEAR(Player().StickAmount().magnitude(), 0.0f, 1e-4f) << "back at the start point";
        run->input().ReleaseFinger(finger);
        run->Step();
        EXPECT_NEAR(Centre("Stick Base").x, rest.x, 0.5f);
    }
}

// The buttons act on release, only while their control bit is on.
TEST_F(TouchControlsTest, TheButtonsActOnReleaseOnlyWhileTheirControlIsOn)
{
    // The pause button with the Pause bit off does nothing; with it on its release opens the pause menu.
    Player().DisableInput(static_cast<std::int32_t>(PlayerControls::Pause), false);
    run->TapOver("Pause Area"); // with the Pause bit off the area takes no finger
    EXPECT_EQ(GameRun::Top<Vexmoor::PauseMenu>(), nullptr);
    Player().EnableInput(static_cast<std::int32_t>(PlayerControls::Pause), false);
    const int finger = run->input().PressFinger(Centre("Pause Area"));
    run->Step(2);
    EXPECT_EQ(GameRun::Top<Vexmoor::PauseMenu>(), nullptr) << "nothing on the press";
    run->input().ReleaseFinger(finger);
    run->Step(2);
    EXPECT_NE(GameRun::Top<Vexmoor::PauseMenu>(), nullptr);
    GameRun::Menus().PressBack();
    run->Step(2);

    // The flip leans the view while its finger stays; a slide off the area before the release still acts.
    EXPECT_FALSE(Player().IsFlip());
    const int flip = run->input().PressFinger(Centre("Flip Area"));
    run->Step();
    run->input().MoveFinger(flip, Centre("Flip Area") + engine::Vector2(-300.0f, -300.0f));
    run->Step();
    EXPECT_FALSE(Player().IsFlip()) << "nothing before the release";
    run->input().ReleaseFinger(flip);
    run->Step();
    EXPECT_TRUE(Player().IsFlip());
}

} // namespace
} // namespace hudtest
