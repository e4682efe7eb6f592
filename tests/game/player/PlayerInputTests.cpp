// The player's input: the touch operations and their channels, the tutorial reports, the input actions
// with the cursor gate, and the view: manual look, half turn, scripted look-at, head levelling, jump and
// teleport.

#include "tests/game/player/PlayerTestSupport.h"

#include <functional>

#include "game/level/TutorialAction.h"
#include "game/weapons/IRelodableWeapon.h"

namespace playertest {
namespace {

using Vexmoor::ALL_PLAYER_CONTROLS;
using Vexmoor::PlayerControls;
using Vexmoor::TutorialAction;
using Vexmoor::Player::PlayerHandler;
using ShootType = PlayerHandler::ShootType;

// A weapon with a magazine that counts its reload requests.
class TestMagazineWeapon final : public Counting<Vexmoor::Weapons::Weapon>,
                                 public virtual Vexmoor::Weapons::IRelodableWeapon
{
public:
    // The magazine reports 5 of 10 at every call. Since Reload changes nothing but its counter,
    // each request that reaches the weapon can be counted in the same way.
    int MagazineBullets() const override { return 5; }
    int MagazineCapacity() override { return 10; }
    void RealReloadMagazine() override {}
    void Reload() override { ++reloads; }
    void SetMagazine(float) override {}
    int reloads = 0;
};

// Gives the tests a transform to teleport to or look at. The object stays in the scene after the
// call; no caller here destroys it.
engine::Transform* Marker(const engine::Vector3& position)
{
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    marker->transform()->SetPosition(position);
    return marker->transform();
}

// The body's yaw in degrees, -180..180.
float Yaw(const PlayerHandler& player)
{
    const engine::Vector3 forward = player.transform()->forward();
    // With x as the first argument, +z gives 0 and +x gives 90. Facing straight back may come out
    // as 180 or -180, so tests of that direction compare the absolute value.
    return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
}

class PlayerInput : public PlayingTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines after it already use the player.
        PlayingTest::SetUp();
        magazine = &AddWeapon<TestMagazineWeapon>(WeaponType::Uzi, 30);
        player->ChangeWeapon(*magazine, false, false);
        // The held Uzi sits between the other two usable weapons, so one change forward gives the
        // Shotgun and one back the Beretta. Both directions can then be told apart.
        Usable({WeaponType::Beretta, WeaponType::Uzi, WeaponType::Shotgun});
    }

    TestMagazineWeapon* magazine = nullptr;
};

TEST_F(PlayerInput, EachTouchOperationActsOnlyWhenItsChannelIsEnabled)
{
    struct Case
    {
        const char* name;
        PlayerControls channel;
        std::function<void()> act;
        std::function<bool()> acted;
    };
    // Each row pairs a channel with an operation and a test of its visible effect. The lambdas
    // capture by reference and run inside this test, so they see the state as it is at the call.
    const std::vector<Case> cases = {
        {"move", PlayerControls::Move,
         [&] {
             player->TouchMove({0.2f, 0.4f});
         },
         [&] { return player->StickAmount() == engine::Vector2(0.2f, 0.4f); }},
        {"look", PlayerControls::Rotate,
         [&] {
             // The second argument scales the delta before it is stored: (2, 1) times 0.5 gives
             // the (1, 0.5) checked below.
             player->TouchLook({2.0f, 1.0f}, 0.5f);
         },
         [&] { return player->LookAmount() == engine::Vector2(1.0f, 0.5f); }},
        {"primary fire", PlayerControls::PrimaryShot,
         [&] { player->TouchShoot(ShootType::Primary, PlayerControls::PrimaryShot, true, false, false, {}); },
         [&] { return magazine->shots == 1; }},
        {"secondary fire", PlayerControls::SecondaryShot,
         [&] {
             // Press and release arrive in one call here, so the weapon must count one secondary
             // shot and one release.
             player->TouchShoot(ShootType::Secondary, PlayerControls::SecondaryShot, true, true, false, {});
         },
         [&] { return magazine->secondaryShots == 1 && magazine->secondaryReleases == 1; }},
        {"reload", PlayerControls::Reload, [&] { player->TouchReload(); },
         [&] { return magazine->reloads == 1; }},
        {"next weapon", PlayerControls::NextWeapon, [&] { player->TouchChangeWeapon(1.0f); },
         [&] { return Held() == WeaponType::Shotgun; }},
        {"previous weapon", PlayerControls::PrevWeapon, [&] { player->TouchChangeWeapon(-1.0f); },
         [&] { return Held() == WeaponType::Beretta; }},
        {"flip right", PlayerControls::FlipRight, [&] { player->TouchFlip(1.0f); },
         [&] { return player->IsFlip(); }},
        {"flip left", PlayerControls::FlipLeft, [&] { player->TouchFlip(-1.0f); },
         [&] { return player->IsFlip(); }},
        {"pause", PlayerControls::Pause, [&] { player->TouchPause(); }, [&] { return hud->pauses == 1; }},
        {"jump", PlayerControls::C4, [&] { player->TouchJump(true); },
         [&] { return player->VerticalSpeed() == settings->jumpSpeed; }},
    };
    for (const Case& c : cases) {
        // Disabled comes first: the operation must leave no trace, and then the same call with the
        // channel on must have its effect.
        for (bool enabled : {false, true}) {
            // A fresh held magazine weapon, at rest, facing +z.
            player->ChangeWeapon(*magazine, false, false);
            magazine->ResetCounts();
            magazine->reloads = 0;
            // Teleporting clears stored movement and look and puts the player back on the ground.
            // Without it, the stick value of one run could satisfy the next.
            player->Teleport(Marker({0.0f, 0.0f, 0.0f}));
            h.Steps(3);
            // All channels are opened before one is closed, which undoes the closing done by an
            // earlier case.
            player->EnableInput(ALL_PLAYER_CONTROLS, false);
            hud->pauses = 0;
            if (!enabled) player->DisableInput(c.channel, false);
            c.act();
            EXPECT_EQ(c.acted(), enabled) << c.name << (enabled ? " enabled" : " disabled");
            // 25 steps are 0.5 s, longer than the 0.4 s of a half turn, so a flip is over before
            // the next case asks about IsFlip.
            h.Steps(25);
        }
    }
    // With all channels open, just the zero direction can be the reason why no turn starts.
    player->EnableInput(ALL_PLAYER_CONTROLS, false);
    player->TouchChangeWeapon(0.0f);
    player->TouchFlip(0.0f);
    EXPECT_FALSE(player->IsFlip()) << "a zero direction does nothing";
}

TEST_F(PlayerInput, AFireButtonHoldsItsTriggerUntilReleasedAndTurnsTheViewWhileMoving)
{
    // The three flags mean pressed, released and moving, in that order, followed by the finger's
    // delta. This call is a bare press.
    player->TouchShoot(ShootType::Primary, PlayerControls::PrimaryShot, true, false, false, {});
    // While the finger slides, the delta goes to the view and the trigger stays held, hence no
    // release yet.
    player->TouchShoot(ShootType::Primary, PlayerControls::PrimaryShot, false, false, true, {4.0f, 0.0f});
    EXPECT_EQ(player->LookAmount(), engine::Vector2(4.0f, 0.0f));
    EXPECT_EQ(magazine->releases, 0);
    // A release that also counts as moving still passes its delta on, and it is zero here, so the
    // look stored by the slide is overwritten.
    player->TouchShoot(ShootType::Primary, PlayerControls::PrimaryShot, false, true, true, {});
    EXPECT_EQ(magazine->shots, 1);
    EXPECT_EQ(magazine->releases, 1);
    EXPECT_EQ(player->LookAmount(), engine::Vector2::zero()) << "the release's zero delta stops the turn";
}

TEST_F(PlayerInput, ATutorialCountsTheStoredInputAgainstItsThresholds)
{
    Vexmoor::Game::SetIsTutorial(true);
    // The length of (0.3, 0.3) is the root of 0.18, about 0.42, which is too short; 0.6 is enough.
    // The threshold therefore lies between them and applies to the length, not to one axis.
    player->TouchMove({0.3f, 0.3f});
    EXPECT_FALSE(director->HasTutorialAction(TutorialAction::MoveCharacter)) << "length 0.42";
    player->TouchMove({0.6f, 0.0f});
    EXPECT_TRUE(director->HasTutorialAction(TutorialAction::MoveCharacter));

    player->DisableInput(PlayerControls::Rotate, false);
    // 0.31 is enough for the report, as the repeat below shows. With the channel off it is not
    // stored, and the tutorial judges the stored value.
    player->TouchLook({0.31f, 0.0f}, 1.0f);
    EXPECT_FALSE(director->HasTutorialAction(TutorialAction::MoveCamera)) << "nothing stored, zero tested";
    player->EnableInput(PlayerControls::Rotate, false);
    player->TouchLook({0.31f, 0.0f}, 1.0f);
    EXPECT_TRUE(director->HasTutorialAction(TutorialAction::MoveCamera));

    player->DisableInput(PlayerControls::Reload, false);
    // Reload has no stored amount to judge, so the report is made even though the closed channel
    // keeps the request from the weapon.
    player->TouchReload();
    EXPECT_TRUE(director->HasTutorialAction(TutorialAction::Reload)) << "also with the channel off";
    EXPECT_EQ(magazine->reloads, 0);

    EXPECT_FALSE(director->HasTutorialAction(TutorialAction::Shot));
    player->TouchShoot(ShootType::Primary, PlayerControls::PrimaryShot, true, false, false, {});
    EXPECT_TRUE(director->HasTutorialAction(TutorialAction::Shot));
    // The tutorial flag is set on Game itself rather than on the player, so it is switched off
    // again at the end.
    Vexmoor::Game::SetIsTutorial(false);
}

// ---- Input actions --------------------------------------------------------------------------------

TEST_F(PlayerInput, AClickOnAFreeCursorLocksItWithoutFiringAndTheNextClickFires)
{
    engine::InputDriver input;
    // Moving the mouse makes it the current device. The two assertions stop the test if that or
    // the free cursor is not given, since the clicks below would then prove nothing.
    input.MoveMouse({100.0f, 100.0f});
    h.Step();
    ASSERT_TRUE(PlayerHandler::IsMouse());
    ASSERT_FALSE(PlayerHandler::IsCursorLocked());

    // The first click is used up by locking and hiding the cursor, so it must not reach the weapon
    // as a shot.
    input.MouseButtonDown(engine::MouseButton::Left);
    h.Step();
    EXPECT_EQ(magazine->shots, 0);
    EXPECT_TRUE(PlayerHandler::IsCursorLocked());
    EXPECT_FALSE(engine::Cursor::visible());
    // The button has to come up, with a step in between, before a second press can count as new.
    input.MouseButtonUp(engine::MouseButton::Left);
    h.Step();
    input.MouseButtonDown(engine::MouseButton::Left);
    h.Step();
    EXPECT_EQ(magazine->shots, 1);
    input.MouseButtonUp(engine::MouseButton::Left);
    h.Step();
    EXPECT_GE(magazine->releases, 1);

    // The unlock action frees the cursor, and from then on the actions are ignored.
    input.KeyDown(engine::KeyCode::Escape);
    h.Step();
    input.KeyUp(engine::KeyCode::Escape);
    EXPECT_FALSE(PlayerHandler::IsCursorLocked());
    EXPECT_TRUE(engine::Cursor::visible());
    // W would normally move the player. The stick staying at zero shows that a free cursor blocks
    // the movement action too, not just firing.
    input.KeyDown(engine::KeyCode::W);
    h.Step();
    EXPECT_EQ(player->StickAmount(), engine::Vector2::zero());
}

TEST_F(PlayerInput, TheActionsDriveTheTouchOperationsWhileTheGameIsPlaying)
{
    engine::InputDriver input;
    // The actions are ignored while the cursor is free, so the test locks it directly instead of
    // spending a click on it.
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    input.KeyDown(engine::KeyCode::W);
    h.Step();
    EXPECT_EQ(player->StickAmount(), engine::Vector2(0.0f, 1.0f));
    input.KeyUp(engine::KeyCode::W);
    h.Step();
    EXPECT_EQ(player->StickAmount(), engine::Vector2::zero()) << "the action's rest";

    // The key is held over one step and released in the next. A change on both would go past the
    // Shotgun, the neighbour of the Uzi.
    input.KeyDown(engine::KeyCode::E);
    h.Step();
    input.KeyUp(engine::KeyCode::E);
    h.Step();
    EXPECT_EQ(Held(), WeaponType::Shotgun) << "one change per press";

    input.KeyDown(engine::KeyCode::P);
    h.Step();
    EXPECT_EQ(hud->pauses, 0) << "the pause acts on the release";
    input.KeyUp(engine::KeyCode::P);
    h.Step();
    EXPECT_EQ(hud->pauses, 1);

    // The same key gave (0, 1) at the start of this test, and the cursor is still locked, so the
    // game status alone accounts for the zero.
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    input.KeyDown(engine::KeyCode::W);
    h.Step();
    EXPECT_EQ(player->StickAmount(), engine::Vector2::zero()) << "nothing while the game is not playing";
}

// ---- View -----------------------------------------------------------------------------------------

TEST_F(PlayerInput, TouchLookDecaysOverFramesWhileAMouseTurnStopsAtOnce)
{
    engine::InputDriver input;
    // Returns two angles: the turn in the frame of the look, and the turn over three more frames
    // after the look has been set back to zero. The second shows whether smoothing carries on.
    const auto turnAfterOneLook = [&] {
        const float start = Yaw(*player);
        player->TouchLook({0.5f, 0.0f}, 1.0f);
        h.Step();
        player->TouchLook({0.0f, 0.0f}, 1.0f);
        const float first = Yaw(*player) - start;
        h.Steps(3);
        return std::make_pair(first, Yaw(*player) - start - first);
    };
    input.MoveMouse({10.0f, 10.0f});
    h.Step();
    const auto [mouseFirst, mouseLater] = turnAfterOneLook();
    EXPECT_GT(mouseFirst, 0.0f) << "a positive yaw turns right";
    EXPECT_NEAR(mouseLater, 0.0f, 1e-4f);

    // A finger press switches the current device from mouse to touch, so the same lambda now
    // measures the smoothed path.
    input.PressFinger({400.0f, 300.0f});
    h.Step();
    ASSERT_TRUE(PlayerHandler::IsTouch());
    const auto [touchFirst, touchLater] = turnAfterOneLook();
    EXPECT_GT(touchFirst, 0.0f);
    // Smoothing lets just part of the input through in the first frame, so the touch turn begins
    // smaller than the mouse turn from an equal delta.
    EXPECT_LT(touchFirst, mouseFirst);
    EXPECT_GT(touchLater, 0.0f) << "the smoothed input keeps turning";
}

TEST_F(PlayerInput, TheHeadPitchStaysWithin90DegreesAndLevelsBackOnRequest)
{
    // Both deltas go far beyond the limit, and -5000 also has to cross the whole range from +90.
    // The pitch must stop at the edge, not wrap round.
    player->TouchLook({0.0f, 1000.0f}, 1.0f);
    h.Step();
    EXPECT_EQ(player->HeadPitch(), 90.0f);
    player->TouchLook({0.0f, -5000.0f}, 1.0f);
    h.Step();
    EXPECT_EQ(player->HeadPitch(), -90.0f);
    // A zero look ends the manual turn before levelling starts, so that the two do not work
    // against each other.
    player->TouchLook({0.0f, 0.0f}, 1.0f);

    player->AlignViewToFront();
    // Levelling takes several frames. The cap of 200 ends the loop even if the view does not
    // level, and the next check then reports it.
    for (int frame = 0; frame < 200 && player->IsViewToFront(); ++frame)
        h.Step();
    EXPECT_FALSE(player->IsViewToFront());
    // This is the x component of the quaternion, not an angle; it is 0 when the head has no pitch.
    EXPECT_NEAR(player->GetHeadTransform()->localRotation().x, 0.0f, 0.001f);
    EXPECT_EQ(player->HeadPitch(), 0.0f);
}

TEST_F(PlayerInput, AHalfTurnEitherWayEndsFacingBackAfterFourTenthsOfASecond)
{
    float ends[2];
    float earlySign[2];
    int k = 0;
    for (float direction : {1.0f, -1.0f}) {
        player->Teleport(Marker({0.0f, 0.0f, 0.0f}));
        h.Step();
        player->TouchFlip(direction);
        // After 5 frames, or 0.1 s, the turn is still under way, so the sign of the yaw reveals
        // its direction. At the end both directions face back and the sign no longer tells.
        h.Steps(5);
        earlySign[k] = Yaw(*player);
        int frames = 5;
        while (player->IsFlip() && frames < 100) {
            h.Step();
            ++frames;
        }
        // At 2.5 per second a full turn needs 1 / 2.5 = 0.4 s, which is 20 frames of 0.02 s. One
        // frame either way is accepted.
        EXPECT_NEAR(frames, 20, 1) << "2.5 per second";
        // The index advances here, after both arrays have been filled for this direction, so the
        // entries at 0 belong to +1 and those at 1 to -1.
        ends[k++] = Yaw(*player);
    }
    EXPECT_GT(earlySign[0], 0.0f) << "+1 turns right";
    EXPECT_LT(earlySign[1], 0.0f) << "-1 turns left";
    EXPECT_NEAR(std::abs(ends[0]), 180.0f, 0.01f) << "no turn past the back";
    EXPECT_NEAR(std::abs(ends[1]), 180.0f, 0.01f);
}

TEST_F(PlayerInput, ALookAtTurnsBodyAndHeadToTheTargetAndCallsItsCallbackOnce)
{
    engine::Transform* above = Marker({5.0f, 6.0f, 5.0f});
    int firstCalls = 0;
    int secondCalls = 0;
    // With false as the second argument the turn is not spread over time: one step finishes it and
    // runs the callback.
    player->LookAt(above, false, 1.0f, [&firstCalls] { ++firstCalls; });
    h.Step();
    EXPECT_FALSE(player->IsLookAt());
    EXPECT_NEAR(Yaw(*player), 45.0f, 0.01f) << "faces the target horizontally";
    EXPECT_EQ(firstCalls, 1);
    const engine::Vector3 view = player->GetHeadTransform()->forward();
    const engine::Vector3 toTarget =
        (above->position() - player->GetHeadTransform()->position()).normalized();
    // The target is at height 6 and the eyes near 1.2, about 7.07 away horizontally. The unit
    // vector's y is then roughly 4.8 / 8.55 = 0.56, well above 0.3.
    EXPECT_GT(view.y, 0.3f) << "the head looks up to a target above the eyes";
    EXPECT_GT(engine::Vector3::Dot(view, toTarget), 0.999f);

    // The marker's height equals that of the head, so looking at it needs no pitch and the final
    // value can be compared with 0.
    engine::Transform* behind = Marker({0.0f, 1.2f, -5.0f});
    player->LookAt(behind, true, 2.0f, [&secondCalls] { ++secondCalls; });
    // At 2 per second, 10 steps cover 0.2 s and reach 0.4 of the way. After 30 steps, 0.6 s have
    // passed and the 0.5 s turn is complete.
    h.Steps(10);
    EXPECT_TRUE(player->IsLookAt()) << "half way at 2 per second";
    h.Steps(20);
    EXPECT_FALSE(player->IsLookAt());
    EXPECT_NEAR(std::abs(Yaw(*player)), 180.0f, 0.5f);
    EXPECT_EQ(firstCalls, 1) << "the first callback was dropped";
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(player->HeadPitch(), 0.0f);
}

TEST_F(PlayerInput, AJumpNeedsTheC4ChannelAndTheGroundAndTeleportClearsTheInput)
{
    h.Steps(3);
    // The player has had 3 steps to settle on the ground, so the closed channel is what prevents
    // this jump.
    player->DisableInput(PlayerControls::C4, false);
    player->TouchJump(true);
    // A standing player may carry a small downward speed, so the check allows values below 0 and
    // rules out just an upward one.
    EXPECT_LE(player->VerticalSpeed(), 0.0f);
    player->EnableInput(PlayerControls::C4, false);
    player->TouchJump(false);
    EXPECT_LE(player->VerticalSpeed(), 0.0f) << "a release does not jump";
    player->TouchJump(true);
    EXPECT_EQ(player->VerticalSpeed(), settings->jumpSpeed);
    h.Steps(5);
    const float up = player->transform()->position().y;
    EXPECT_GT(up, 0.1f);
    // The player is above 0.1 here. A second jump would put the speed back to jumpSpeed, whereas a
    // refused one leaves it already reduced.
    player->TouchJump(true);
    EXPECT_LT(player->VerticalSpeed(), settings->jumpSpeed) << "no jump in the air";
    h.Steps(60);
    EXPECT_NEAR(player->transform()->position().y, 0.0f, 0.06f) << "landed (the controller's skin above)";

    // Movement, look and a head pitch are all set before the teleport, so the zeros checked
    // afterwards result from it.
    player->TouchMove({0.0f, 1.0f});
    player->TouchLook({1.0f, 2.0f}, 1.0f);
    h.Step();
    engine::Transform* target = Marker({-5.0f, 0.0f, 7.0f});
    // Turned by 90 degrees about y, the marker faces +x. The body must take over its rotation as
    // well as its position.
    target->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    player->Teleport(target);
    EXPECT_NEAR((player->transform()->position() - target->position()).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(Yaw(*player), 90.0f, 0.1f);
    EXPECT_EQ(player->StickAmount(), engine::Vector2::zero());
    EXPECT_EQ(player->LookAmount(), engine::Vector2::zero());
    EXPECT_EQ(player->HeadPitch(), 0.0f);
    // The controller has to be on once Teleport returns, or the player could not walk from the new
    // place.
    EXPECT_TRUE(player->GetComponent<engine::CharacterController>()->enabled());
}

} // namespace
} // namespace playertest
