// The player's weapons: the full swap of the sample weapons, cycling, the dry-gun fallback, the throws
// with the power timer, the turret's exception, the attachment black list, the laser crosshair and the
// auto-shot in the physics step.

#include "tests/game/player/PlayerTestSupport.h"

#include "engine/render/Camera.h"
#include "game/core/LayersAndTags.h"
#include "game/player/PlayerCameraAnimation.h"

namespace playertest {
namespace {

using Vexmoor::PlayerControls;
using Vexmoor::Player::PlayerHandler;
using Vexmoor::UI::Hud::ChangeWeaponDirection;
using ShootType = PlayerHandler::ShootType;

constexpr const char* SWAP_SOUND = "event:/Sounds/Weapons/Weapon Change";

// The count covers the whole run of the audio system so far, so tests take it before the action
// and compare the difference.
std::size_t Played(const char* path)
{
    return engine::Audio::system().RecordCount(engine::AudioRecordKind::OneShot, path);
}

// A semi-automatic weapon double with a laser switch.
class LaserWeapon final : public Counting<Vexmoor::Weapons::Weapon>
{
public:
    bool IsLaser() const override { return laser; }
    // On from the start; a test clears it to switch the laser off while the weapon stays in the
    // hand.
    bool laser = true;
};

// Adds a sight line to the started player: HeadCameras gives the doubles a camera to aim with, and
// Target puts something in front of it.
class PlayerWeapons : public PlayingTest
{
protected:
    // A scene camera at the head, looking where the body looks, for the doubles' sight line.
    Vexmoor::CameraController* HeadCameras()
    {
        // Made once per test and then shared, so several doubles aim through the same camera.
        if (m_cameras != nullptr) return m_cameras;
        engine::GameObject* view = engine::GameObject::Create("scene camera");
        // Hung under the head with no offset of its own, so it follows the player's view.
        view->transform()->SetParent(player->GetHeadTransform(), false);
        m_cameras = view->AddComponent<Vexmoor::CameraController>();
        m_cameras->SetSceneCamera(view->AddComponent<engine::Camera>());
        return m_cameras;
    }

    // An attackable-layer box in the sights.
    engine::GameObject& Target(float distance)
    {
        // The box is 1 m high around y = 1.2, so it spans 0.7 to 1.7. Its depth of 0.2 puts the
        // near face 0.1 m closer than the given distance.
        return PlaceBox({0.0f, 1.2f, distance}, {1.0f, 1.0f, 0.2f},
                        Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
    }

private:
    Vexmoor::CameraController* m_cameras = nullptr;
};

// ---- The full swap --------------------------------------------------------------------------------

TEST_F(PlayerWeapons, AFullSwapLowersTheHeldWeaponRaisesTheNewOneAndSetsHudCamerasAndTheSavedChoice)
{
    // The saved record must own the shotgun before it can stand as the remembered choice below.
    game->GetWeapon(WeaponType::Shotgun).Unlock();
    Vexmoor::Weapons::Weapon* pistol = player->GetWeapon(WeaponType::Beretta);
    Vexmoor::Weapons::Weapon* shotgun = player->GetWeapon(WeaponType::Shotgun);
    std::vector<Vexmoor::Weapons::Weapon*> announced;
    player->OnChangeWeapon.Add(
        [&announced](Vexmoor::Weapons::Weapon* weapon) { announced.push_back(weapon); });
    // Taken here because the boot and the game start may already have played the swap sound.
    const std::size_t sounds = Played(SWAP_SOUND);
    // Moves the crosshair away from its resting state, so that the reset by the swap can be seen
    // after the next step.
    player->SetCrosshairNormalizedTime(0.7f);
    // Switched off beforehand to show that a swap sets up the weapon camera without turning it
    // back on.
    player->SetWeaponCameraEanble(false);

    // With both flags true the swap is heard and saved. The later swap with both flags false does
    // neither, and the two together show the difference.
    player->ChangeWeapon(WeaponType::Shotgun, true, true);

    EXPECT_FALSE(pistol->gameObject()->activeSelf());
    EXPECT_TRUE(shotgun->gameObject()->activeSelf());
    EXPECT_EQ(player->CurrentWeapon(), shotgun);
    EXPECT_EQ(player->PrevWeapon(), WeaponType::Beretta);
    EXPECT_EQ(player->ResurrectWeapon(), WeaponType::Shotgun);
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::Shotgun);
    // Comparing the whole list proves that the event came once and carried the new weapon.
    EXPECT_EQ(announced, std::vector<Vexmoor::Weapons::Weapon*>{shotgun});
    EXPECT_EQ(Played(SWAP_SOUND), sounds + 1);
    // The search includes inactive objects, so the component is found even if its object is
    // switched off.
    EXPECT_EQ(player->GetComponentInChildren<Vexmoor::PlayerCameraAnimation>(true)->CurrentWeapon(), shotgun);
    EXPECT_EQ(hud->crosshairSprite, shotgun->CrosshairSprite());
    EXPECT_EQ(hud->crosshairColor, engine::Color::white());
    EXPECT_EQ(hud->secondaryIcon, nullptr);
    // The view and weapon cameras take the scene's settings; the weapon camera stays off as asked.
    ASSERT_NE(player->MainCamera(), nullptr);
    EXPECT_EQ(player->MainCamera()->fieldOfView(), player->CameraFieldOfView());
    EXPECT_EQ(player->MainCamera()->depth(), 0.0f);
    ASSERT_NE(player->WeaponCamera(), nullptr);
    EXPECT_EQ(player->WeaponCamera()->cullingMask(), 1024);
    EXPECT_EQ(player->WeaponCamera()->depth(), 1.0f);
    EXPECT_FALSE(player->WeaponCamera()->enabled());
    // The crosshair scale reaches the HUD while a frame runs, not inside the swap, so one step is
    // needed before it is read.
    h.Step();
    EXPECT_EQ(hud->crosshairScale, shotgun->CrosshairInitialSize()) << "the recoil stock was reset";

    // Not remembered: the saved choice stays, the revival weapon follows.
    player->ChangeWeapon(WeaponType::Beretta, false, false);
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::Shotgun);
    EXPECT_EQ(player->ResurrectWeapon(), WeaponType::Beretta);
    EXPECT_EQ(Played(SWAP_SOUND), sounds + 1);
    // The settings were trimmed to the pistol and the shotgun, so no minigun object exists and the
    // lookup throws instead of keeping the held weapon.
    EXPECT_THROW(player->ChangeWeapon(WeaponType::Minigun, true, true), engine::KeyNotFoundException);
}

TEST_F(PlayerWeapons, ASwapToTheHeldWeaponLowersAndRaisesItAgain)
{
    auto& gun = AddWeapon<TestWeapon>(WeaponType::Uzi, 10);
    player->ChangeWeapon(gun, false, false);
    player->ChangeWeapon(gun, false, false);
    // The first swap raises the gun once. The second lowers it once and raises it again, which
    // gives 2 and 1; lowering the pistol is not counted, because the counters belong to this
    // double.
    EXPECT_EQ(gun.rises, 2);
    EXPECT_EQ(gun.lowers, 1);
    EXPECT_TRUE(gun.gameObject()->activeSelf());
}

TEST_F(PlayerWeapons, TheTurretAndTheThrowablesAreNeverTheSavedChoiceOrTheRevivalWeapon)
{
    AddWeapon<TestTurret>(WeaponType::Turret);
    // The last flag asks for the choice to be saved, and the turret is refused all the same. The
    // grenade's saved choice is checked in the grenade test below.
    player->ChangeWeapon(WeaponType::Turret, false, true);
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::Beretta);
    EXPECT_EQ(player->ResurrectWeapon(), WeaponType::Beretta);
}

// ---- Cycling and fallback -------------------------------------------------------------------------

TEST_F(PlayerWeapons, CyclingStepsThroughTheUsableListSkippingTheThrowablesAndTurnsTheWheel)
{
    AddWeapon<TestMelee>(WeaponType::Knife);
    AddWeapon<TestWeapon>(WeaponType::M4, 30);
    AddWeapon<TestWeapon>(WeaponType::C4, 3);
    // The order is the cycling order. C4 stands between M4 and the pistol so that a step forward
    // from M4 has to jump over it.
    Usable({WeaponType::Knife, WeaponType::M4, WeaponType::C4, WeaponType::Beretta});
    player->ChangeWeapon(WeaponType::M4, false, false);

    // From M4 this passes C4 and lands on the pistol, the last entry. The next call wraps round to
    // the knife at the front, and the step back wraps to the pistol again.
    player->ChangeNextWeapon();
    EXPECT_EQ(Held(), WeaponType::Beretta);
    player->ChangeNextWeapon();
    EXPECT_EQ(Held(), WeaponType::Knife) << "C4 skipped, round the end";
    player->ChangePrevWeapon();
    EXPECT_EQ(Held(), WeaponType::Beretta);
    using Turn = std::pair<WeaponType, ChangeWeaponDirection>;
    // Next turns the wheel left and previous turns it right. There are three entries and not four,
    // because equipping M4 directly does not turn the wheel.
    EXPECT_EQ(hud->wheel, (std::vector<Turn>{{WeaponType::Beretta, ChangeWeaponDirection::Left},
                                             {WeaponType::Knife, ChangeWeaponDirection::Left},
                                             {WeaponType::Beretta, ChangeWeaponDirection::Right}}));
    EXPECT_EQ(hud->wheelWeapons, player->EnableWeapons());
}

TEST_F(PlayerWeapons, AWeaponThatRefusesCyclingIsSkippedButCanBeEquippedDirectly)
{
    auto& refusing = AddWeapon<TestWeapon>(WeaponType::Uzi, 10);
    refusing.cycles = false;
    Usable({WeaponType::Beretta, WeaponType::Uzi, WeaponType::Shotgun});
    // From the pistol the next entry is the Uzi, which refuses, so the shotgun is taken; the way
    // back jumps over the Uzi in the same manner.
    player->ChangeNextWeapon();
    EXPECT_EQ(Held(), WeaponType::Shotgun);
    player->ChangePrevWeapon();
    EXPECT_EQ(Held(), WeaponType::Beretta);
    player->ChangeWeapon(WeaponType::Uzi, false, false);
    EXPECT_EQ(Held(), WeaponType::Uzi);
}

TEST_F(PlayerWeapons, CyclingAndTheFallbackWithNothingToChooseKeepTheHeldWeapon)
{
    // No bullets and no cycling, so neither the fallback nor the cycling may pick it. The C4 below
    // does have bullets and is still passed over as a throwable.
    auto& refusing = AddWeapon<TestWeapon>(WeaponType::Uzi, 0);
    refusing.cycles = false;
    AddWeapon<TestWeapon>(WeaponType::C4, 3);
    // Runs next, previous and the fallback one after the other on one list. If one of them wrongly
    // moved to another weapon, the last Held would normally show it. No knife or katana was filed,
    // so the fallback has no melee weapon to end on.
    const auto onlyHeld = [&](std::initializer_list<WeaponType> list) {
        Usable(list);
        // Equipped directly, which works even though the pistol is on neither of the lists.
        player->ChangeWeapon(WeaponType::Beretta, false, false);
        player->ChangeNextWeapon();
        player->ChangePrevWeapon();
        player->ChangeWeapon(true);
        return Held();
    };
    EXPECT_EQ(onlyHeld({}), WeaponType::Beretta) << "an empty list";
    EXPECT_EQ(onlyHeld({WeaponType::C4, WeaponType::Uzi}), WeaponType::Beretta)
        << "a throwable and an empty weapon that refuses cycling; the pistol itself is not listed";
}

TEST_F(PlayerWeapons, TheDryGunFallbackTakesTheNextLoadedWeaponElseTheKatanaElseTheKnife)
{
    AddWeapon<TestWeapon>(WeaponType::M4, 0);
    AddWeapon<TestMelee>(WeaponType::Katana);
    AddWeapon<TestMelee>(WeaponType::Knife);
    game->GetWeapon(WeaponType::Beretta).Unlock();
    // The 12 bullets make the pistol the loaded weapon of the list; M4 and the shotgun have none.
    game->GetWeapon(WeaponType::Beretta).AddBullets(BulletType::Default, 12, 120);

    Usable({WeaponType::M4, WeaponType::Shotgun, WeaponType::Beretta, WeaponType::Katana, WeaponType::Knife});
    player->ChangeWeapon(WeaponType::M4, false, false);
    // The search starts behind M4, passes the empty shotgun and stops at the pistol. The flag true
    // also saves that choice.
    player->ChangeWeapon(true);
    EXPECT_EQ(Held(), WeaponType::Beretta);
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::Beretta) << "remembered";

    // Takes the 12 bullets back, so no gun on the list is loaded and the search has to fall
    // through to the melee weapons.
    game->GetWeapon(WeaponType::Beretta).DiscountBullet(BulletType::Default, 12, 120);
    player->ChangeWeapon(WeaponType::M4, false, false);
    player->ChangeWeapon(false);
    EXPECT_EQ(Held(), WeaponType::Katana) << "no ammunition anywhere";

    // The same list without the katana, which leaves the knife as the last resort.
    Usable({WeaponType::M4, WeaponType::Shotgun, WeaponType::Beretta, WeaponType::Knife});
    player->ChangeWeapon(WeaponType::M4, false, false);
    player->ChangeWeapon(false);
    EXPECT_EQ(Held(), WeaponType::Knife);
}

// ---- Throws ---------------------------------------------------------------------------------------

TEST_F(PlayerWeapons, TheGrenadeButtonSelectsTheGrenadeStartsThePowerTimerAndThrowsOnRelease)
{
    auto& grenade = AddWeapon<TestWeapon>(WeaponType::FragmentationGrenade, 2);
    // With a full power time of 1 s the bar's fraction equals the seconds held, which keeps the
    // check below simple.
    DefinitionOf(WeaponType::FragmentationGrenade)->throwableWeaponSettings.maxPowerTime = 1.0f;
    auto& c4 = AddWeapon<TestWeapon>(WeaponType::C4, 1);
    AddWeapon<TestWeapon>(WeaponType::M4, 30);
    Usable({WeaponType::M4, WeaponType::FragmentationGrenade, WeaponType::C4});
    // Saved on purpose, so that the later check can show the grenade did not replace it.
    player->ChangeWeapon(WeaponType::M4, false, true);

    player->TouchThrowGrenade(true, false, false, {});
    EXPECT_EQ(Held(), WeaponType::FragmentationGrenade);
    EXPECT_TRUE(player->PowerTimer().IsActive());
    EXPECT_EQ(player->PowerTimer().duration, 1.0f);
    // 25 steps of 0.02 s are 0.5 s, half of the power time. The tolerance of 0.03 allows for about
    // one frame either way.
    h.Steps(25);
    EXPECT_NEAR(hud->power, 0.5f, 0.03f) << "the power bar fills with the timer";
    // Still 2, because selecting a grenade spends nothing.
    EXPECT_EQ(hud->grenades, 2);
    EXPECT_EQ(hud->c4, 1);
    player->TouchThrowGrenade(true, false, false, {});
    EXPECT_EQ(grenade.rises, 1) << "a second press with the grenade held does nothing";

    // The release is the moment of the throw: it stops the timer and passes one release to the
    // weapon.
    player->TouchThrowGrenade(false, true, false, {});
    EXPECT_FALSE(player->PowerTimer().IsActive());
    EXPECT_EQ(grenade.releases, 1) << "the release throws";
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::M4) << "the grenade is no saved choice";
    player->RestorePrevWeapon();
    EXPECT_EQ(Held(), WeaponType::M4) << "the grenade is never the previous weapon";

    player->TouchThrowC4(true, false, false, {});
    EXPECT_EQ(Held(), WeaponType::C4);
    player->TouchThrowGrenade(true, false, false, {});
    EXPECT_EQ(Held(), WeaponType::C4) << "no grenade while the C4 is held";
    // The first press only took the C4 in hand; pressing again while it is held becomes a shot.
    player->TouchThrowC4(true, false, false, {});
    EXPECT_EQ(c4.shots, 1) << "the held C4 acts";

    player->ChangeWeapon(WeaponType::M4, false, true);
    // The double's release spent no bullets, so both grenades are removed here to make the button
    // find none.
    game->GetWeapon(WeaponType::FragmentationGrenade).DiscountBullet(BulletType::Default, 2, 100);
    player->TouchThrowGrenade(true, false, false, {});
    EXPECT_EQ(Held(), WeaponType::M4) << "no grenades left";
    // The C4 was in hand before M4, so it is the previous weapon. The grenade is not, although it
    // was held earlier.
    player->CancelThrow();
    EXPECT_EQ(Held(), WeaponType::C4) << "a cancel goes back to the previous weapon";
}

// ---- Attachments and the laser --------------------------------------------------------------------

TEST_F(PlayerWeapons, TheBlackListReachesTheWeaponOfEachIdsBlock)
{
    // The list given to the player names attachments, not weapons; the player finds the weapon an
    // id belongs to and hands the id on.
    player->SetAttachmentBlackList({Vexmoor::Weapons::AttachmentId::BerettaSupressor});
    const auto& list = player->GetWeapon(WeaponType::Beretta)->AttachmentBlackList();
    EXPECT_EQ(list,
              std::vector<Vexmoor::Weapons::AttachmentId>{Vexmoor::Weapons::AttachmentId::BerettaSupressor});
    EXPECT_THROW(player->SetAttachmentBlackList({Vexmoor::Weapons::AttachmentId::M4Scope}),
                 engine::KeyNotFoundException)
        << "the sample has no M4 object";
}

TEST_F(PlayerWeapons, TheLaserScalesTheCrosshairByTheDistanceOfWhatItPointsAt)
{
    auto& laser = AddWeapon<LaserWeapon>(WeaponType::Uzi, 10);
    // Set before the swap, so the sight line is there as soon as the laser weapon is in hand.
    laser.cameras = HeadCameras();
    player->ChangeWeapon(laser, false, false);
    EXPECT_TRUE(player->IsLaser());
    EXPECT_EQ(hud->crosshairColor, engine::Color::red());
    EXPECT_EQ(hud->crosshairSprite, settings->hudLaserSprite.get());

    // hudLaserSize (0.2, 2): 3.5 over the distance from the view's near plane to the wall; 3.5 / 0.65 is
    // held at 2.
    engine::GameObject& wall =
        PlaceBox({0.0f, 1.2f, 7.0f}, {4.0f, 4.0f, 0.1f}, Vexmoor::LayersAndTags::Layers::BLOOD_WALL);
    h.Step();
    const float near = player->MainCamera()->nearClipPlane();
    // The wall's near face is at 7 - 0.05 = 6.95. With a near plane at 0.3 the scale would be 3.5
    // / 6.65, about 0.53, well inside the limits, so this shows the plain formula.
    EXPECT_NEAR(hud->crosshairScale, 3.5f / (6.95f - near), 1e-3f);
    wall.transform()->SetPosition({0.0f, 1.2f, 1.0f});
    h.Step();
    EXPECT_NEAR(hud->crosshairScale, 2.0f, 1e-5f);

    // The weapon stays in hand, so this shows that the player asks the weapon again as frames run
    // and not just at the swap.
    laser.laser = false;
    h.Step();
    EXPECT_FALSE(player->IsLaser()) << "the laser went off";
}

// ---- Auto-shot ------------------------------------------------------------------------------------

TEST_F(PlayerWeapons, TheAutoShotPressesASemiAutomaticGunOncePerArmingAndReleasesOnlyItsOwnPress)
{
    // A static setting that outlives the fixture, so the test turns it off again before it ends.
    Vexmoor::Data::GameData::SetAutoShot(true);
    auto& gun = AddWeapon<TestWeapon>(WeaponType::Uzi, 10);
    gun.cameras = HeadCameras();
    player->ChangeWeapon(gun, false, false);
    engine::GameObject& target = Target(5.0f);

    // Armed after 0.2 s, then more than 0.3 s of hits: the first press after a little over half a second.
    int frames = 0;
    // Stops at the first press to measure when it came; the cap of 60 frames ends the loop if no
    // press arrives.
    while (gun.shots == 0 && frames < 60) {
        h.Step();
        ++frames;
    }
    // 25 to 30 frames of 0.02 s are 0.5 to 0.6 s, which fits 0.2 s of arming followed by a little
    // more than 0.3 s of hits.
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 30);
    EXPECT_EQ(gun.shots, 1);
    h.Step();
    EXPECT_EQ(gun.releases, 1) << "its press released at the next step";
    h.Steps(50);
    // The number includes the first press. One second at about 0.2 s a press gives roughly 5, and
    // the tolerance of 1 takes up the rounding to whole frames.
    EXPECT_NEAR(gun.shots, 5, 1) << "one more per re-arming, about every 0.2 s";
    // The release follows a step after its press, so at a given moment releases may trail shots by
    // one but never lead.
    EXPECT_GE(gun.releases, gun.shots - 1);
    EXPECT_LE(gun.releases, gun.shots);
    h.Step();

    // The player holds the trigger: the auto-shot goes on pressing, and releases nothing.
    player->TouchShoot(ShootType::Primary, PlayerControls::PrimaryShot, true, false, false, {});
    // Read after the player's press, so that a release from here on would have to be the
    // auto-shot's doing.
    const int releases = gun.releases;
    h.Steps(50);
    EXPECT_GT(gun.shots, 7);
    EXPECT_EQ(gun.releases, releases) << "the player's trigger stays held";
    player->TouchShoot(ShootType::Primary, PlayerControls::PrimaryShot, false, true, false, {});
    EXPECT_EQ(gun.releases, releases + 1);

    // The sights off the target: the count starts over.
    target.SetActive(false);
    const int shots = gun.shots;
    // 0.6 s without a target, far longer than a single missed step, before the sights meet it
    // again.
    h.Steps(30);
    target.SetActive(true);
    h.Steps(10);
    EXPECT_EQ(gun.shots, shots) << "0.2 s back on the target is not enough";
    Vexmoor::Data::GameData::SetAutoShot(false);
    // The target is still in the sights for this whole second, so the missing presses come from
    // the setting alone.
    h.Steps(50);
    EXPECT_EQ(gun.shots, shots) << "auto-shot off";
}

TEST_F(PlayerWeapons, TheAutoShotHoldsAnAutomaticGunsTriggerUntilTheFirstMissButNeverThePlayers)
{
    Vexmoor::Data::GameData::SetAutoShot(true);
    auto& gun = AddWeapon<TestAutoGun>(WeaponType::Uzi, 10);
    gun.cameras = HeadCameras();
    player->ChangeWeapon(gun, false, false);
    engine::GameObject& target = Target(5.0f);

    // 14 steps are 0.28 s, just short of the 0.3 s; the 3 further steps make 0.34 s and pass it.
    // An automatic gun does not wait for the 0.2 s arming first.
    h.Steps(14);
    EXPECT_EQ(gun.shots, 0);
    h.Steps(3);
    EXPECT_EQ(gun.shots, 1) << "pressed after more than 0.3 s of hits";
    h.Steps(50);
    EXPECT_EQ(gun.shots, 1) << "and held";
    EXPECT_EQ(gun.releases, 0);
    target.SetActive(false);
    h.Step();
    EXPECT_EQ(gun.releases, 1) << "released at the first miss";

    target.SetActive(true);
    // Pressed before a step has run with the target back, so the player owns the trigger before
    // the auto-shot can take it.
    player->TouchShoot(ShootType::Primary, PlayerControls::PrimaryShot, true, false, false, {});
    // 0.6 s on the target would be enough for a press by the auto-shot, yet the count below rises
    // by the player's press alone.
    h.Steps(30);
    target.SetActive(false);
    h.Steps(5);
    EXPECT_EQ(gun.shots, 2) << "the player's press only";
    EXPECT_EQ(gun.releases, 1) << "a miss does not release the player's trigger";
    Vexmoor::Data::GameData::SetAutoShot(false);
}

TEST_F(PlayerWeapons, AMeleeWeaponsProbeReachesOnlyItsShortDistance)
{
    Vexmoor::Data::GameData::SetAutoShot(true);
    auto& blade = AddWeapon<TestMelee>(WeaponType::Katana);
    blade.cameras = HeadCameras();
    player->ChangeWeapon(blade, false, false);
    engine::GameObject& target = Target(5.0f);
    // 40 steps are 0.8 s, longer than a gun needs for its first press, so the distance is what
    // holds the blade back.
    h.Steps(40);
    EXPECT_EQ(blade.shots, 0) << "5 m is beyond the melee probe's 3 m";
    // The near face is now at 1.9 m, inside the probe's reach. The box is moved and not replaced,
    // so distance is the one thing that changes.
    target.transform()->SetPosition({0.0f, 1.2f, 2.0f});
    h.Steps(40);
    EXPECT_GE(blade.shots, 1);
    Vexmoor::Data::GameData::SetAutoShot(false);
}

} // namespace
} // namespace playertest
