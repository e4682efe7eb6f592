/*
 * Drives the minigun, the Uzi and the Aa12 through presses, holds and releases of the trigger, and
 * checks shot timing, barrel spin, the magazine bar, attachments, sounds and hits. A gun comes
 * either from Build with a list of fitted attachments, or from editing `definition` and then
 * raising it when a setting must differ. Shots() gives the count of shots, and h.Steps moves time
 * on by 0.02 s a step, on which the waits rely. An attachment disabled on a built gun's definition
 * is followed by RecallAttachments before the gun is checked.
 */
#include "AutoGunTestSupport.h"

#include "engine/animation/AnimatorTestDriver.h"
#include "engine/scene/RectTransform.h"
#include "game/weapons/Aa12.h"
#include "game/weapons/BulletShotParticle.h"
#include "game/weapons/Minigun.h"
#include "game/weapons/Uzi.h"
#include "game/weapons/animations/FixSoundWeaponEvent.h"
#include "game/weapons/animations/MinigunAnimator.h"

using Vexmoor::Weapons::Aa12;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletShotParticle;
using Vexmoor::Weapons::Minigun;
using Vexmoor::Weapons::Uzi;
using Vexmoor::Weapons::WeaponSettings;
namespace Animations = Vexmoor::Weapons::Animations;

namespace {

// A test also looks for this string inside a logged error, so it has to match the asset's path as
// the log writes it.
constexpr const char* MINIGUN = "settings/weapons/14-Minigun.asset.json";
constexpr const char* UZI = "settings/weapons/13-Uzi.asset.json";
constexpr const char* AA12 = "settings/weapons/4-Aa12.asset.json";

using MachineGuns = weapontest::AutoGunsTest;

// ---- Minigun -----------------------------------------------------------------------------------

TEST_F(MachineGuns, TheMinigunFiresNothingAtThePressAndItsFirstShotAtTheLoopState)
{
    // One shot a second: the timer's first tick comes long after the 0.4 s spin-up.
    definition = &OwnedDefinition(MINIGUN, 400);
    definition->autoGunSettings.shotsPerSecond = 1.0f;
    auto& minigun = dynamic_cast<Minigun&>(BuildAndRaise(*definition));
    minigun.Shoot();
    EXPECT_EQ(Shots(), 0) << "no bullet at the press";
    // These 18 steps and the four after them end at 0.36 s and 0.44 s, either side of the 0.4 s
    // spin-up. The 30 that follow end at 1.04 s, just past the timer's tick.
    h.Steps(18);
    EXPECT_EQ(Shots(), 0) << "0.36 s: still spinning up";
    h.Steps(4);
    EXPECT_EQ(Shots(), 1) << "the loop state fired the first shot";
    EXPECT_FALSE(minigun.IsPlayShotLoop()) << "a first shot, in the single mode";
    h.Steps(30);
    EXPECT_EQ(Shots(), 2) << "then the shot timer's tick, a second after the press";
    EXPECT_TRUE(minigun.IsPlayShotLoop());
}

TEST_F(MachineGuns, TheLoopStateFiresOnlyWhileTheTriggerIsHeld)
{
    definition = &OwnedDefinition(MINIGUN, 400);
    definition->autoGunSettings.shotsPerSecond = 1.0f;
    auto& minigun = dynamic_cast<Minigun&>(BuildAndRaise(*definition));
    engine::AnimatorTestDriver driver(*minigun.AnimatorController()->animator());
    // Freezing the animator keeps its own transitions from moving it, so the gun meets exactly the
    // states set here.
    driver.SetFrozen(true);
    driver.SetState(0, "ShotLoop");
    h.Step();
    EXPECT_EQ(Shots(), 0) << "nobody holds the trigger";
    // A step in Idle makes the next ShotLoop a new entry, this time with the trigger held.
    driver.SetState(0, "Idle");
    h.Step();
    minigun.Shoot();
    driver.SetState(0, "ShotLoop");
    h.Step();
    EXPECT_EQ(Shots(), 1);
    // They end six steps, or 0.12 s, after the press, far short of the one-second timer, so a
    // second shot could come only from the state firing again.
    h.Steps(5);
    EXPECT_EQ(Shots(), 1) << "once per entry into the state";
}

TEST_F(MachineGuns, TheBarrelSpinsUpWhileShootingAndSpinsDownFromFullSpeedWhateverItReached)
{
    auto& minigun = Build<Minigun>(MINIGUN, {});
    auto* driver = dynamic_cast<Animations::MinigunAnimator*>(minigun.AnimatorController());
    ASSERT_NE(driver->Barrel(), nullptr);
    engine::Transform& barrel = *driver->Barrel();
    // Answers the degrees the barrel turns in one step, so each call also moves time on by a step.
    const auto turn = [this, &barrel] {
        const engine::Quaternion before = barrel.localRotation();
        h.Step();
        return engine::Quaternion::Angle(before, barrel.localRotation());
    };
    EXPECT_NEAR(turn(), 0.0f, 1e-3f) << "a still barrel";
    minigun.Shoot();
    float spinUp = 0.0f;
    // Eight steps are 0.16 s of the 0.4 s spin-up, so the turn per step must grow or hold, within
    // the tolerance, and stay well below its top of 25 degrees.
    for (int frame = 0; frame < 8; ++frame) {
        const float angle = turn();
        EXPECT_GE(angle + 1e-3f, spinUp) << "frame " << frame;
        spinUp = angle;
    }
    ASSERT_LT(spinUp, 20.0f) << "half way through the 0.4 s spin-up to 25 degrees a frame";
    minigun.ReleaseShoot();
    float angle = spinUp;
    // Leaves in `angle` the turn of the step in which IsRotate went false. Were it false right at
    // the release, the loop would not run and `angle` would keep its spin-up value below 20, which
    // the check for 25 refuses.
    for (int frame = 0; frame < 30 && driver->IsRotate(); ++frame)
        angle = turn();
    ASSERT_FALSE(driver->IsRotate());
    EXPECT_NEAR(angle, 25.0f, 0.01f) << "the spin-down's first frame turns at full speed";
    h.Steps(60);
    EXPECT_NEAR(turn(), 0.0f, 1e-3f) << "a second later the barrel stands still";
}

TEST_F(MachineGuns, TheMagazineBarShowsTheEmptyShareButNeverLessThanATenth)
{
    definition = &OwnedDefinition(MINIGUN, 400);
    // With a capacity of 200, 40 bullets leave an empty share of 1 - 40/200 = 0.8, and 0 bullets
    // leave 1.0. A full magazine has an empty share of 0, so it shows the floor of 0.1.
    definition->gunSettings.defaultMagazineCapacity = 200.0f;
    auto& minigun = dynamic_cast<Minigun&>(BuildAndRaise(*definition));
    auto* driver = dynamic_cast<Animations::MinigunAnimator*>(minigun.AnimatorController());
    ASSERT_NE(driver->BulletBarDisplay(), nullptr);
    const float frame = driver->BulletBarCanvas()->offsetMax().x;
    // With a frame of 0 each expected offset below would be 0 too and prove nothing.
    ASSERT_GT(frame, 0.0f);
    EXPECT_NEAR(driver->BulletBarDisplay()->offsetMax().x, -frame * 0.1f, 1e-5f) << "a full magazine";
    minigun.SetMagazine(40.0f);
    h.Step();
    EXPECT_NEAR(driver->BulletBarDisplay()->offsetMax().x, -frame * 0.8f, 1e-5f);
    minigun.SetMagazine(0.0f);
    h.Step();
    EXPECT_NEAR(driver->BulletBarDisplay()->offsetMax().x, -frame, 1e-5f);
}

TEST_F(MachineGuns, ABarTemplateWithoutAnImageIsLoggedNamingTheFieldAndTheMinigunGoesWithoutABar)
{
    definition = &OwnedDefinition(MINIGUN, 400);
    // The muzzle light takes the place of the bar's template and has no image. The fault is logged
    // once and not thrown, so building and raising the gun run to their end.
    definition->minigunSettings.bulletCanvasPrefab =
        Assets().Load<engine::Template>("templates/weapons/Muzzle Light.template.json");
    auto& minigun = dynamic_cast<Minigun&>(BuildAndRaise(*definition));
    const std::vector<std::string> errors = h.log().messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string(MINIGUN) + ": fields.minigunSettings.bulletCanvasPrefab"),
              std::string::npos)
        << errors[0];
    h.log().Clear();
    auto* driver = dynamic_cast<Animations::MinigunAnimator*>(minigun.AnimatorController());
    EXPECT_EQ(driver->BulletBarDisplay(), nullptr);
    minigun.Shoot();
    h.Steps(30);
    EXPECT_GT(Shots(), 0) << "it fires all the same";
}

TEST_F(MachineGuns, TheMinigunsMagazinesAndLaser)
{
    struct Case
    {
        AttachmentId fitted;
        int capacity;
        float recoil;
    };
    // Recoil 4; the laser's fall 20. The default capacity 100 comes back only when neither extended
    // magazine is fitted.
    for (Case c : {Case{AttachmentId::MinigunExtendedMag1, 150, 4.0f},
                   Case{AttachmentId::MinigunExtendedMag2, 200, 4.0f},
                   Case{AttachmentId::MinigunLaserSight, 100, 3.2f}}) {
        auto& minigun = Build<Minigun>(MINIGUN, {c.fitted});
        EXPECT_EQ(minigun.MagazineCapacity(), c.capacity) << static_cast<int>(c.fitted);
        EXPECT_FLOAT_EQ(minigun.Recoil(), c.recoil) << static_cast<int>(c.fitted);
        EXPECT_EQ(minigun.IsLaser(), c.fitted == AttachmentId::MinigunLaserSight);
        // Taken off again because the next case builds from the same asset and must see its own
        // attachment alone: a leftover extended magazine would spoil the laser's capacity of 100.
        definition->DisableAttachment(c.fitted);
        engine::DestroyImmediate(minigun.gameObject());
    }
}

TEST_F(MachineGuns, TakingAnExtendedMagazineOffGivesTheDefaultCapacityWithoutCuttingTheMagazine)
{
    auto& minigun = Build<Minigun>(MINIGUN, {AttachmentId::MinigunExtendedMag1});
    ASSERT_EQ(minigun.MagazineBullets(), 150);
    definition->DisableAttachment(AttachmentId::MinigunExtendedMag1);
    // The minigun keeps the 50 bullets above its new capacity, unlike the Uzi and the Aa12, whose
    // magazines are cut when their extended ones come off.
    minigun.RecallAttachments();
    EXPECT_EQ(minigun.MagazineCapacity(), 100);
    EXPECT_EQ(minigun.MagazineBullets(), 150);
}

// ---- Uzi ---------------------------------------------------------------------------------------

TEST_F(MachineGuns, TheUzisDoubleFormDoublesTheCapacityOfWhicheverMagazineIsFitted)
{
    // Default capacity 32, extended 50.
    auto& uzi = Build<Uzi>(UZI, {AttachmentId::UziDoubleGun, AttachmentId::UziExtendedMag});
    EXPECT_TRUE(uzi.IsDouble());
    EXPECT_EQ(uzi.CurrentWeapon(), uzi.DoubleWeapon().get());
    // The fitted magazine's capacity is doubled: 2 times 50 gives 100, then 2 times 32 gives 64
    // without the extended one, and 32 is left once the second gun goes too.
    EXPECT_EQ(uzi.MagazineCapacity(), 100);
    EXPECT_EQ(uzi.MagazineBullets(), 100);

    definition->DisableAttachment(AttachmentId::UziExtendedMag);
    uzi.RecallAttachments();
    EXPECT_EQ(uzi.MagazineCapacity(), 64);
    EXPECT_EQ(uzi.MagazineBullets(), 64) << "cut to the capacity";

    definition->DisableAttachment(AttachmentId::UziDoubleGun);
    uzi.RecallAttachments();
    EXPECT_FALSE(uzi.IsDouble());
    EXPECT_EQ(uzi.CurrentWeapon(), uzi.SingleWeapon().get());
    EXPECT_EQ(uzi.MagazineCapacity(), 32);
    EXPECT_EQ(uzi.MagazineBullets(), 32);
    EXPECT_FLOAT_EQ(uzi.ShotsPerSecond(), definition->autoGunSettings.shotsPerSecond);
}

TEST_F(MachineGuns, ADoubleUziShotFlashesBothGunsAndItsRaysGoToAlternateSides)
{
    auto& uzi = Build<Uzi>(UZI, {AttachmentId::UziDoubleGun});
    // The targets span x -0.75 to -0.15 and 0.15 to 0.75, so a ray down the middle passes between
    // them, and a hit on either shows a ray sent to that side.
    weapontest::TestTarget& left = PlaceTarget({-0.45f, 1.2f, 6.0f}, {0.6f, 2.0f, 0.2f});
    weapontest::TestTarget& right = PlaceTarget({0.45f, 1.2f, 6.0f}, {0.6f, 2.0f, 0.2f});
    h.Step();
    uzi.Shoot();
    // Counted before any step runs, so both flashes come from the press itself.
    int lit = 0;
    for (BulletShotParticle* flash : uzi.DoubleWeapon()->model->GetComponentsInChildren<BulletShotParticle>())
        if (flash->IsExecutable() && flash->particleSystem()->particleCount() > 0) ++lit;
    EXPECT_EQ(lit, 2) << "the right and the left gun";
    h.Steps(10);
    uzi.ReleaseShoot();
    EXPECT_GT(right.received.size(), 0u);
    EXPECT_GT(left.received.size(), 0u);
    // The sizes are unsigned, so the smaller is taken from the larger to keep the difference from
    // wrapping. Strict alternation allows a difference of 1, after an odd number of shots.
    EXPECT_LE(right.received.size() > left.received.size() ? right.received.size() - left.received.size()
                                                           : left.received.size() - right.received.size(),
              1u)
        << "one side, then the other";
}

TEST_F(MachineGuns, ASuppressedUziPlaysTheSilencedStartLoopAndTail)
{
    auto& uzi = Build<Uzi>(UZI, {AttachmentId::UziSuppressor});
    ASSERT_TRUE(uzi.IsSuppressed());
    uzi.Shoot();
    // The 15 steps, 0.3 s with the trigger held, bring the gun from the start sound into the loop;
    // the tail is checked after the release.
    h.Steps(15);
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, SoundPath("/ShootStartSilenced")), 1u);
    EXPECT_EQ(Sound().AudibleInstanceCount(SoundPath("/ShootLoopSilenced")), 1u);
    EXPECT_EQ(Sound().AudibleInstanceCount(SoundPath("/ShootLoop")), 0u);
    uzi.ReleaseShoot();
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, SoundPath("/ShootTailSilenced")), 1u);
}

TEST_F(MachineGuns, TheShotSoundClipEventReachesTheUzi)
{
    auto& uzi = Build<Uzi>(UZI, {});
    // The relay sits on the current model and is called directly here, in place of the animation
    // clip's event.
    auto* relay = uzi.CurrentWeapon()->model->GetComponent<Animations::FixSoundWeaponEvent>();
    relay->PlayShotSound();
    EXPECT_EQ(Sound().AudibleInstanceCount(SoundPath("/ShootSingle")), 1u);
}

// ---- Aa12 --------------------------------------------------------------------------------------

TEST_F(MachineGuns, EachAa12ShotSoundsAndFlashesAloneWithNoLoopAndCountsOnlyWhenNoPelletMissed)
{
    auto& shotgun = Build<Aa12>(AA12, {}, 200);
    // The wall stands behind a target just 0.3 wide and high, so pellets that spread past the
    // target strike something and make the shot a miss.
    PlaceWall({0.0f, 1.2f, 8.0f});
    weapontest::TestTarget& target = PlaceTarget({0.0f, 1.2f, 6.0f}, {0.3f, 0.3f, 0.2f});
    h.Step();
    shotgun.Shoot();
    h.Steps(30);
    shotgun.ReleaseShoot();
    const int shots = Shots();
    // At least two shots are needed to tell one sound per shot from one sound per press.
    ASSERT_GE(shots, 2);
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::Started, SoundPath("/ShootSingle")),
              static_cast<std::size_t>(shots));
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::Started, SoundPath("/ShootLoop")), 0u);
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, SoundPath("/ShootTail")), 0u);
    EXPECT_GE(target.received.size(), static_cast<std::size_t>(shots)) << "every first pellet on the target";
    EXPECT_EQ(level->scoreboard->stats().succesfulshots, 0) << "pellets beside it struck the wall";
}

TEST_F(MachineGuns, TakingTheAa12sExtendedMagazineOffCutsAFullerMagazine)
{
    auto& shotgun = Build<Aa12>(AA12, {AttachmentId::Aa12ExtendedMag}, 200);
    ASSERT_EQ(shotgun.MagazineBullets(), 20);
    definition->DisableAttachment(AttachmentId::Aa12ExtendedMag);
    // The capacity falls from 20 to 8, and the 12 bullets above it go with it.
    shotgun.RecallAttachments();
    EXPECT_EQ(shotgun.MagazineCapacity(), 8);
    EXPECT_EQ(shotgun.MagazineBullets(), 8);
}

} // namespace
