/*
 * Runs the semi-automatic guns through shots, reloads, empty presses, unlimited ammunition, scopes
 * and the change between single and double forms. A table of gun cases drives the shared rules,
 * while the double barrel, the AWM and the revolver have tests for what sets them apart. A case
 * goes from a weapon definition to a built and raised gun; requests are then made on the gun,
 * frames are stepped, and the results are read from the magazine, the saved bullets, the animator,
 * the cameras, the target and the scoreboard. The player, target and scoreboard outlive a single
 * gun, so the looping tests compare against counts taken before the action and destroy the gun at
 * the end of a pass.
 */
#include "WeaponsTestSupport.h"

#include "engine/content/ContentException.h"
#include "engine/render/Camera.h"
#include "game/player/CameraController.h"
#include "game/weapons/AWM.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/Beretta.h"
#include "game/weapons/DesertEagle.h"
#include "game/weapons/DoubleBarrel.h"
#include "game/weapons/Magnum357.h"
#include "game/weapons/SemiAutoGunRelodable.h"
#include "game/weapons/Shotgun.h"
#include "game/weapons/WeaponFactory.h"
#include "game/weapons/animations/AWMAnimator.h"
#include "game/weapons/animations/BerettaAnimator.h"
#include "game/weapons/animations/DesertEagleAnimator.h"
#include "game/weapons/animations/DoubleBarrelAnimator.h"
#include "game/weapons/animations/DoubleBerettaAnimator.h"
#include "game/weapons/animations/DoubleDesertEagleAnimator.h"
#include "game/weapons/animations/DoubleMagnum357Animator.h"
#include "game/weapons/animations/FixSoundWeaponEvent.h"
#include "game/weapons/animations/Magnum357Animator.h"
#include "game/weapons/animations/ShotgunAnimator.h"

using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::SemiAutoGunRelodable;
using Vexmoor::Weapons::WeaponSettings;
namespace Weapons = Vexmoor::Weapons;
namespace Animations = Vexmoor::Weapons::Animations;

namespace {

constexpr const char* DESERT_EAGLE = "settings/weapons/2-DesertEagle.asset.json";
constexpr const char* MAGNUM = "settings/weapons/3-Magnum357.asset.json";
constexpr const char* DOUBLE_BARREL = "settings/weapons/6-DoubleBarrel.asset.json";
constexpr const char* AWM_RIFLE = "settings/weapons/20-AWM.asset.json";
constexpr const char* AMMO_MISSING = "event:/Sounds/Weapons/Ammo Missing";

// One gun of the sample in one form: the shells a shot spends, the rays one shell casts and the
// animator parameter its shot sets.
struct GunCase
{
    const char* name;
    const char* path;
    AttachmentId form;
    int shellsPerShot;
    int raysPerShell;
    const char* shotParameter;
};

// Tests below pick rows by position: 0 and 4 for the single Beretta and Magnum, 1, 3 and 5 for the
// double forms, 2 for the Desert Eagle and 7 for the double barrel. A new row therefore belongs at
// the end. The double forms name the left parameter because their first shot comes from the left
// hand.
const GunCase GUNS[] = {
    {"Beretta", weapontest::BERETTA, AttachmentId::None, 1, 1, "Shoot"},
    {"double Beretta", weapontest::BERETTA, AttachmentId::BerettaDoubleGun, 1, 1, "shot-left"},
    {"Desert Eagle", DESERT_EAGLE, AttachmentId::None, 1, 1, "Shoot"},
    {"double Desert Eagle", DESERT_EAGLE, AttachmentId::DesertEagleDoubleGun, 1, 1, "shot-left"},
    {"Magnum", MAGNUM, AttachmentId::None, 1, 1, "Shoot"},
    {"double Magnum", MAGNUM, AttachmentId::Magnum357DoubleGun, 1, 1, "shot-left"},
    {"Shotgun", weapontest::SHOTGUN, AttachmentId::None, 1, 8, "Shoot"},
    {"Double barrel", DOUBLE_BARREL, AttachmentId::None, 2, 6, "Shoot"},
    {"AWM", AWM_RIFLE, AttachmentId::None, 1, 1, "Shoot"},
};

// Frames long enough for every sample reload (the shotgun's five shells included) to end.
constexpr int RELOAD_FRAMES = 240;
// Frames past every sample gun's fire-rate wait.
constexpr int WAIT_FRAMES = 70;

// Shared fixture of the gun tests: one wide target in the line of fire, and the definition of the
// gun raised last through Raise. The target is six metres wide and high and three metres away, so
// that the scattered pellets of the shotguns land on it and can be counted exactly.
class SemiAutoGuns : public weapontest::WeaponsTest
{
protected:
    void SetUp() override
    {
        weapontest::WeaponsTest::SetUp();
        target = &PlaceTarget({0.0f, 1.2f, 3.0f}, {6.0f, 6.0f, 0.2f});
    }

    // The gun of the case, owned with `saved` bullets carried, in the case's form, raised.
    SemiAutoGunRelodable& Raise(const GunCase& c, int saved)
    {
        WeaponSettings& settings = OwnedDefinition(c.path, 0);
        SetSaved(settings, saved);
        // The form is unlocked before the gun is built, so that the gun comes up in it at once. A
        // gun that is already raised changes form by being lowered and raised again, as the test
        // of leaving the double form does.
        if (c.form != AttachmentId::None) settings.UnlockAttachment(c.form);
        // Saved() reads through this pointer. A test that builds its gun without Raise must set it
        // first, as RaiseAWM does, or leave Saved() alone.
        definition = &settings;
        return dynamic_cast<SemiAutoGunRelodable&>(BuildAndRaise(settings));
    }

    // Brings the saved count to an exact number by the difference. The count is read once at the
    // start, so at most one branch runs: from 0 to 30 adds 30, from 30 to 10 takes 20 away, and an
    // equal count changes nothing.
    void SetSaved(WeaponSettings& settings, int saved)
    {
        const int now = settings.GetBullets(BulletType::Default);
        if (now > saved) settings.DiscountBullets(BulletType::Default, now - saved);
        if (now < saved) settings.AddBullets(BulletType::Default, saved - now);
    }

    int Saved() const { return definition->GetBullets(BulletType::Default); }
    int Shots() const { return level->scoreboard->stats().shots; }
    engine::Animator& AnimatorOf(Weapons::Weapon& gun) { return *gun.AnimatorController()->animator(); }

    weapontest::TestTarget* target = nullptr;
    WeaponSettings* definition = nullptr;
};

TEST_F(SemiAutoGuns, APressFiresOneShotSpendingItsShellsAndHoldingOrReleasingAddsNothing)
{
    for (const GunCase& c : GUNS) {
        SCOPED_TRACE(c.name);
        SemiAutoGunRelodable& gun = Raise(c, 30);
        // These starting values matter because shots and hits add up over the nine rows of the
        // table, while the magazine differs from gun to gun.
        const int magazine = gun.MagazineBullets();
        const int shots = Shots();
        const std::size_t hits = target->received.size();
        ASSERT_EQ(magazine, gun.MagazineCapacity());

        gun.Shoot();
        // Read before a frame runs, while the animator has had no step in which to change the
        // parameter itself.
        EXPECT_TRUE(AnimatorOf(gun).GetBool(c.shotParameter));
        EXPECT_EQ(Shots(), shots + 1);
        // Rays multiply with the shells spent: a pistol gives 1 hit, the shotgun 1 x 8 = 8 and the
        // double barrel 2 x 6 = 12. The scoreboard above still counts one shot for each of them.
        EXPECT_EQ(target->received.size(), hits + static_cast<std::size_t>(c.shellsPerShot * c.raysPerShell));
        EXPECT_EQ(gun.MagazineBullets(), magazine - c.shellsPerShot);
        EXPECT_EQ(Saved(), 30 - c.shellsPerShot);

        // The trigger is still held here, as ReleaseShoot comes only after these frames. Any
        // automatic fire would show up as further shots.
        h.Steps(40);
        gun.ReleaseShoot();
        h.Step();
        EXPECT_EQ(Shots(), shots + 1) << "a held or released trigger fires no more";
        EXPECT_EQ(Saved(), 30 - c.shellsPerShot);
        engine::DestroyImmediate(gun.gameObject());
    }
}

TEST_F(SemiAutoGuns, AReloadRequestPlaysTheReloadAndRefillsTheMagazineFromTheSavedBullets)
{
    for (const GunCase& c : GUNS) {
        SCOPED_TRACE(c.name);
        SemiAutoGunRelodable& gun = Raise(c, 30);
        // One bullet leaves room in the magazine of every gun in the table, even in the double
        // barrel's, which holds two. A full magazine would refuse the reload.
        gun.SetMagazine(1.0f);
        gun.Reload();
        EXPECT_TRUE(gun.IsReload());
        EXPECT_TRUE(AnimatorOf(gun).GetBool("Reload")) << "the reload trigger (the shotgun's loop bool)";
        EXPECT_FALSE(gun.IsShotEnabled());
        h.Steps(RELOAD_FRAMES);
        EXPECT_EQ(gun.MagazineBullets(), gun.MagazineCapacity());
        EXPECT_FALSE(gun.IsReload());
        EXPECT_EQ(Saved(), 30) << "the magazine is a part of the saved bullets";
        engine::DestroyImmediate(gun.gameObject());
    }
}

TEST_F(SemiAutoGuns, AnEmptyPressOnlySoundsAndTheSecondInARowChangesTheWeapon)
{
    for (const GunCase& c : GUNS) {
        SCOPED_TRACE(c.name);
        SemiAutoGunRelodable& gun = Raise(c, 0);
        ASSERT_EQ(gun.MagazineBullets(), 0);
        const std::size_t sounds = Sound().RecordCount(engine::AudioRecordKind::OneShot, AMMO_MISSING);
        const int changes = player->weaponChanges;
        const int shots = Shots();
        gun.Shoot();
        EXPECT_FALSE(AnimatorOf(gun).GetBool(c.shotParameter));
        EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, AMMO_MISSING), sounds + 1);
        EXPECT_EQ(player->weaponChanges, changes);
        // The second press must come after the fire-rate wait, so that a press refused by that
        // wait is not mistaken for the empty press that changes the weapon.
        h.Steps(WAIT_FRAMES);
        gun.Shoot();
        EXPECT_EQ(player->weaponChanges, changes + 1);
        EXPECT_EQ(Shots(), shots);
        EXPECT_EQ(gun.MagazineBullets(), 0);
        engine::DestroyImmediate(gun.gameObject());
    }
}

TEST_F(SemiAutoGuns, WithUnlimitedAmmunitionNoSavedBulletIsSpentAndTheLastShotReloadsToTheCapacity)
{
    for (const GunCase& c : GUNS) {
        SCOPED_TRACE(c.name);
        // Ten saved bullets are fewer than the double Magnum's capacity of 2 x 6 = 12. With
        // counted ammunition its refill would stop at 10, so reaching the full capacity below
        // shows that the saved count sets no limit here.
        SemiAutoGunRelodable& gun = Raise(c, 10);
        player->SetUnlimitedAmmo(true);
        // Loads exactly one shot, so that the next press is the last one and the reload must start
        // without a request from the test.
        gun.SetMagazine(static_cast<float>(c.shellsPerShot));
        const int shots = Shots();
        gun.Shoot();
        EXPECT_EQ(Shots(), shots + 1);
        const bool doubleBarrel = dynamic_cast<Weapons::DoubleBarrel*>(&gun) != nullptr;
        EXPECT_EQ(gun.MagazineBullets(), doubleBarrel ? c.shellsPerShot : 0)
            << "the double barrel's magazine does not change, the others count down";
        h.Steps(RELOAD_FRAMES);
        EXPECT_EQ(gun.MagazineBullets(), gun.MagazineCapacity());
        EXPECT_EQ(Saved(), 10);
        // The player is shared by the whole loop. Switching the setting off lets the next gun be
        // built and raised with counted ammunition, like the first.
        player->SetUnlimitedAmmo(false);
        engine::DestroyImmediate(gun.gameObject());
    }
}

TEST_F(SemiAutoGuns, EverySampleGunBootsWithItsClassAndTheDriversOfItsForms)
{
    struct Built
    {
        const char* path;
        const std::type_info& weapon;
        const std::type_info& single;
        // Null for a gun that has no double form. The test then expects DoubleWeapon() to be null
        // as well.
        const std::type_info* doubleForm;
    };
    const Built table[] = {
        {DESERT_EAGLE, typeid(Weapons::DesertEagle), typeid(Animations::DesertEagleAnimator),
         &typeid(Animations::DoubleDesertEagleAnimator)},
        {MAGNUM, typeid(Weapons::Magnum357), typeid(Animations::Magnum357Animator),
         &typeid(Animations::DoubleMagnum357Animator)},
        {DOUBLE_BARREL, typeid(Weapons::DoubleBarrel), typeid(Animations::DoubleBarrelAnimator), nullptr},
        {AWM_RIFLE, typeid(Weapons::AWM), typeid(Animations::AWMAnimator), nullptr},
    };
    for (const Built& b : table) {
        SCOPED_TRACE(b.path);
        Weapons::Weapon& weapon = BuildAndRaise(OwnedDefinition(b.path, 10));
        // typeid compares the exact class of the object, so a gun built as a base class or a
        // sibling fails here, where a dynamic_cast to a base would pass.
        EXPECT_EQ(typeid(weapon), b.weapon);
        EXPECT_EQ(typeid(*weapon.SingleWeapon()->animation), b.single);
        // Checks both directions, a missing double form and one too many. It is an ASSERT because
        // the next block reads through DoubleWeapon().
        ASSERT_EQ(weapon.DoubleWeapon() != nullptr, b.doubleForm != nullptr);
        if (b.doubleForm != nullptr) {
            EXPECT_EQ(typeid(*weapon.DoubleWeapon()->animation), *b.doubleForm);
        }
        EXPECT_NE(weapon.SingleWeapon()->raycaster, nullptr);
    }
}

// ---- The double barrel ------------------------------------------------------------------------------

TEST_F(SemiAutoGuns, ADoubleBarrelHoldingOneShellFiresOneBarrelAndNeverGoesBelowZero)
{
    // The five saved shells go down by what was really fired: one shell from the half-full gun
    // leaves 4, then a shot of both barrels leaves 2. The target's hits follow the same way, 6
    // pellets first and 6 + 12 = 18 at the end.
    SemiAutoGunRelodable& gun = Raise(GUNS[7], 5);
    gun.SetMagazine(1.0f);
    gun.Shoot();
    EXPECT_EQ(target->received.size(), 6u) << "one barrel's pellets";
    EXPECT_EQ(gun.MagazineBullets(), 0);
    EXPECT_EQ(Saved(), 4);
    EXPECT_TRUE(gun.IsReload()) << "locked until the shot animation refills it";
    // A reload request during the lock must not open it early. The press half a wait later is
    // still refused, and the magazine is back at 2 once the longer run of frames has passed.
    gun.Reload();
    h.Steps(WAIT_FRAMES / 2);
    gun.Shoot();
    EXPECT_EQ(level->scoreboard->stats().shots, 1) << "no shot while locked";
    h.Steps(RELOAD_FRAMES);
    EXPECT_EQ(gun.MagazineBullets(), 2);
    gun.Shoot();
    EXPECT_EQ(target->received.size(), 18u) << "both barrels again";
    EXPECT_EQ(Saved(), 2);
}

// ---- The AWM's scope ----------------------------------------------------------------------------------

class AWMScope : public SemiAutoGuns
{
protected:
    // Raises the rifle with or without the second zoom level. The flag is written into the scope
    // attachment before the gun is built; the other attachments keep their settings.
    Weapons::AWM& RaiseAWM(bool secondLevel)
    {
        WeaponSettings& settings = OwnedDefinition(AWM_RIFLE, 20);
        for (Weapons::AttachmentSettings& attachment : settings.attachments)
            if (attachment.id == AttachmentId::AWMScope)
                attachment.sightSettings.enableSecondaryScope = secondLevel;
        definition = &settings;
        return dynamic_cast<Weapons::AWM&>(BuildAndRaise(settings));
    }
    // The scene and the weapon are drawn by two cameras with separate fields of view. Scoping
    // changes both, to 20 and 25 degrees at the first level, so a test of one alone would miss
    // half the effect.
    float SceneFov(Weapons::Weapon& gun) { return gun.CameraController()->SceneCamera()->fieldOfView(); }
    float WeaponFov(Weapons::Weapon& gun) { return gun.CameraController()->WeaponCamera()->fieldOfView(); }
    std::size_t Zooms()
    {
        return Sound().RecordCount(engine::AudioRecordKind::OneShot, "event:/Sounds/Weapons/20-AWM/Zoom");
    }
};

// Three presses make the full round. Level one sets the scene to 20 degrees and the sensitivity to
// 0.5, level two to 10 degrees and 0.25, and the third press brings back the player's field of
// view, a sensitivity of 1 and the full recoil of 4.
TEST_F(AWMScope, TheButtonGoesUnscopedToTheFirstLevelToTheSecondAndOut)
{
    Weapons::AWM& awm = RaiseAWM(true);
    engine::Animator& animator = AnimatorOf(awm);
    awm.SecondaryShoot();
    EXPECT_TRUE(awm.IsScopeActive());
    EXPECT_TRUE(animator.GetBool("is-scope"));
    h.Steps(30);
    EXPECT_FLOAT_EQ(SceneFov(awm), 20.0f) << "the scope-in clip's event set the first level";
    EXPECT_FLOAT_EQ(WeaponFov(awm), 25.0f);
    EXPECT_FLOAT_EQ(player->WeaponSensivility(), 0.5f);
    EXPECT_FLOAT_EQ(awm.Recoil(), 2.0f) << "recoil 4 less the sight's 50 %";

    // Changing from the first to the second level is immediate: the values below are read without
    // a step. Entering and leaving the scope go through a clip, which is why those presses are
    // followed by 30 frames.
    awm.SecondaryShoot();
    EXPECT_EQ(awm.ScopeIndex(), 1);
    EXPECT_EQ(Zooms(), 1u);
    EXPECT_FLOAT_EQ(SceneFov(awm), 10.0f);
    EXPECT_FLOAT_EQ(WeaponFov(awm), 15.0f);
    EXPECT_FLOAT_EQ(player->WeaponSensivility(), 0.25f);

    // Taken just before leaving, so that resets counted earlier in the test cannot satisfy the
    // check.
    const int resets = player->scopeResets;
    awm.SecondaryShoot();
    EXPECT_FALSE(awm.IsScopeActive());
    EXPECT_FALSE(animator.GetBool("is-scope"));
    h.Steps(30);
    EXPECT_GT(player->scopeResets, resets) << "the scope-out clip's event hid the mask";
    EXPECT_FLOAT_EQ(SceneFov(awm), player->CameraFieldOfView());
    EXPECT_FLOAT_EQ(WeaponFov(awm), awm.InitialWeaponFieldOfView());
    EXPECT_FLOAT_EQ(player->WeaponSensivility(), 1.0f);
    EXPECT_FLOAT_EQ(awm.Recoil(), 4.0f);
}

TEST_F(AWMScope, WithOneLevelTheButtonLeavesTheScope)
{
    Weapons::AWM& awm = RaiseAWM(false);
    awm.SecondaryShoot();
    h.Steps(30);
    ASSERT_FLOAT_EQ(SceneFov(awm), 20.0f);
    awm.SecondaryShoot();
    EXPECT_FALSE(awm.IsScopeActive());
    EXPECT_FALSE(AnimatorOf(awm).GetBool("is-scope"));
    EXPECT_EQ(Zooms(), 0u) << "no second level to zoom to";
    h.Steps(30);
    EXPECT_FLOAT_EQ(SceneFov(awm), player->CameraFieldOfView());
}

TEST_F(AWMScope, AScopedShotWaitsForTheBoltAndComesBackToTheScopedView)
{
    Weapons::AWM& awm = RaiseAWM(true);
    engine::Animator& animator = AnimatorOf(awm);
    awm.SecondaryShoot();
    h.Steps(30);
    awm.Shoot();
    EXPECT_EQ(Shots(), 1);
    EXPECT_FALSE(animator.GetBool("Shoot")) << "a scoped shot plays no shot animation";
    EXPECT_TRUE(awm.FireTimer().IsActive());
    EXPECT_FALSE(awm.IsShotEnabled());
    // Pressed while the timer runs. With a second level available, an accepted press would move
    // the index from 0 to 1.
    awm.SecondaryShoot();
    EXPECT_EQ(awm.ScopeIndex(), 0) << "the fire timer blocks the scope button";

    auto& driver = dynamic_cast<Animations::AWMAnimator&>(*awm.AnimatorController());
    // The two checks, after 14 and after 18 frames, enclose the 0.3 s wait: the bolt has not
    // started at the first and has at the second. A change of the frame length would need new
    // numbers here.
    h.Steps(14);
    EXPECT_FALSE(driver.IsShot());
    h.Steps(4);
    EXPECT_FALSE(awm.FireTimer().IsActive());
    EXPECT_TRUE(driver.IsShot()) << "the bolt after 0.3 s";
    EXPECT_FLOAT_EQ(SceneFov(awm), player->CameraFieldOfView()) << "and the scoped view left";
    // The scope stays logically active although the view has left it for the bolt. That state is
    // what lets the scope-in run again afterwards without another press.
    EXPECT_TRUE(animator.GetBool("is-scope"));
    EXPECT_TRUE(awm.IsScopeActive());
    h.Steps(90);
    EXPECT_FLOAT_EQ(SceneFov(awm), 20.0f) << "the scope-in after the bolt brought the view back";
    EXPECT_TRUE(awm.IsShotEnabled());
}

TEST_F(AWMScope, AReloadLeavesTheScope)
{
    Weapons::AWM& awm = RaiseAWM(true);
    awm.SecondaryShoot();
    h.Steps(30);
    awm.SetMagazine(2.0f);
    // The request itself ends the scope, as the next check comes before any frame. The view and
    // the animator parameter are checked after the reload, when the clips have had time to run.
    awm.Reload();
    EXPECT_FALSE(awm.IsScopeActive());
    h.Steps(RELOAD_FRAMES);
    EXPECT_EQ(awm.MagazineBullets(), 5);
    EXPECT_FLOAT_EQ(SceneFov(awm), player->CameraFieldOfView());
    EXPECT_FALSE(AnimatorOf(awm).GetBool("is-scope"));
}

TEST_F(AWMScope, AnAWMWithoutItsScopeAttachmentIsAContentErrorNamingTheField)
{
    WeaponSettings& settings = OwnedDefinition(AWM_RIFLE, 20);
    settings.attachments.clear();
    // The gun is created by hand so that the try block holds Initialize alone. An exception thrown
    // while creating it, or one of another type, leaves the test body and counts as a failure.
    Weapons::Weapon* weapon = settings.CreateWeapon(game, oscillation->transform(), headBob, sway);
    try {
        weapon->Initialize();
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentException& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("20-AWM"), std::string::npos) << message;
        EXPECT_NE(message.find("fields.attachments"), std::string::npos) << message;
    }
}

// ---- The revolver ---------------------------------------------------------------------------------------

TEST_F(SemiAutoGuns, TheScopedDoubleRevolverShootsStraightUntilTheScopeEnds)
{
    WeaponSettings& settings = OwnedDefinition(MAGNUM, 30);
    settings.UnlockAttachment(AttachmentId::Magnum357DoubleGun);
    settings.UnlockAttachment(AttachmentId::Magnum357Scope);
    auto& magnum = dynamic_cast<Weapons::Magnum357&>(BuildAndRaise(settings));
    ASSERT_TRUE(magnum.IsDouble());
    ASSERT_TRUE(magnum.IsSecondaryShootEnable());
    // Kept for comparing identity: scoping puts the single form's raycaster in this place, and
    // leaving the scope must bring back this very object with its angled shots.
    const auto angled = magnum.DoubleWeapon()->raycaster;

    magnum.SecondaryShoot();
    // The scope takes 30 % off the recoil of 6, which leaves 4.2. This holds from the press on,
    // before the scope clip has run.
    EXPECT_FLOAT_EQ(magnum.Recoil(), 6.0f * 0.7f);
    h.Steps(30);
    EXPECT_FLOAT_EQ(magnum.CameraController()->SceneCamera()->fieldOfView(), 35.0f);
    EXPECT_EQ(magnum.DoubleWeapon()->raycaster, magnum.SingleWeapon()->raycaster) << "straight while scoped";

    magnum.SecondaryShoot();
    h.Steps(30);
    EXPECT_EQ(magnum.DoubleWeapon()->raycaster, angled);
    EXPECT_FLOAT_EQ(magnum.CameraController()->WeaponCamera()->fieldOfView(),
                    magnum.DoubleInitialWeaponFieldOfView());

    // Enters the scope a third time, so that the weapon is put away while the straight raycaster
    // is in use.
    magnum.SecondaryShoot();
    h.Steps(30);
    ASSERT_EQ(magnum.DoubleWeapon()->raycaster, magnum.SingleWeapon()->raycaster);
    // Lower, inactive, active and Rise in this order stand for switching to another weapon and
    // back. The checks follow without a step, so the scope must be undone by these calls
    // themselves and not by a clip's event.
    magnum.Lower();
    magnum.gameObject()->SetActive(false);
    magnum.gameObject()->SetActive(true);
    magnum.Rise();
    EXPECT_EQ(magnum.DoubleWeapon()->raycaster, angled)
        << "switching away ends the scope and its straight ray";
    EXPECT_FALSE(magnum.IsScopeActive());
    EXPECT_FLOAT_EQ(magnum.Recoil(), 6.0f);
}

TEST_F(SemiAutoGuns, TheDoubleRevolverMutesItsUpperLayersOnlyDuringAScopeTransition)
{
    WeaponSettings& settings = OwnedDefinition(MAGNUM, 30);
    settings.UnlockAttachment(AttachmentId::Magnum357DoubleGun);
    settings.UnlockAttachment(AttachmentId::Magnum357Scope);
    auto& magnum = dynamic_cast<Weapons::Magnum357&>(BuildAndRaise(settings));
    engine::Animator& animator = AnimatorOf(magnum);
    ASSERT_EQ(animator.layerCount(), 3);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.0f);
    magnum.SecondaryShoot();
    // Three frames land inside the scope transition. The assertion after them confirms it, as
    // otherwise a changed clip length would make the weight checks fail for an unclear reason.
    h.Steps(3);
    ASSERT_TRUE(magnum.AnimatorController() != nullptr &&
                dynamic_cast<Animations::GunAnimator&>(*magnum.AnimatorController()).IsScopeTransition());
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 0.0f);
    h.Steps(30);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 1.0f);
}

TEST_F(SemiAutoGuns, TheRevolverShowsItsLooseCartridgesOnlyWhileLoadingThem)
{
    SemiAutoGunRelodable& gun = Raise(GUNS[4], 30);
    auto& driver = dynamic_cast<Animations::Magnum357Animator&>(*gun.AnimatorController());
    EXPECT_EQ(driver.Cartridges().Count(), 6u);
    EXPECT_FALSE(driver.Cartridges().IsVisible());
    gun.SetMagazine(2.0f);
    gun.Reload();
    bool shown = false;
    // The cartridges are visible for a part of the reload, so they are polled frame by frame and
    // one sighting is enough. The frame limit ends the loop if the reload should hang, and a
    // reload that never starts leaves `shown` false.
    for (int frame = 0; frame < RELOAD_FRAMES && gun.IsReload(); ++frame) {
        h.Step();
        shown = shown || driver.Cartridges().IsVisible();
    }
    EXPECT_TRUE(shown);
    h.Steps(30);
    EXPECT_FALSE(driver.Cartridges().IsVisible());
    EXPECT_EQ(gun.MagazineBullets(), 6);
}

// ---- Single and double forms ------------------------------------------------------------------------

TEST_F(SemiAutoGuns, TheDoublePistolsAlternateHandsLeftFirstAndFlashOnTheSideThatFired)
{
    for (const GunCase& c : {GUNS[1], GUNS[3], GUNS[5]}) {
        SCOPED_TRACE(c.name);
        SemiAutoGunRelodable& gun = Raise(c, 40);
        ASSERT_TRUE(gun.IsDouble());
        EXPECT_EQ(gun.MagazineCapacity(),
                  2 * static_cast<int>(definition->gunSettings.defaultMagazineCapacity));
        engine::Animator& animator = AnimatorOf(gun);
        const int shots = Shots();
        // The third shot matters: left, right, left shows that the hands alternate and that the
        // gun does not just move over to the right one.
        for (bool right : {false, true, false}) {
            gun.Shoot();
            EXPECT_EQ(gun.IsRightWeapon(), right);
            EXPECT_TRUE(animator.GetBool(right ? "shot-right" : "shot-left"));
            EXPECT_FALSE(animator.GetBool(right ? "shot-left" : "shot-right"));
            h.Steps(WAIT_FRAMES);
        }
        EXPECT_EQ(Shots(), shots + 3);
        engine::DestroyImmediate(gun.gameObject());
    }
}

// Each form has its own capacity and its own wait between shots. For the Magnum the magazine goes
// from 12 to 6 while the saved count stays at 40, so the six bullets cut off are not lost and can
// be loaded again.
TEST_F(SemiAutoGuns, LeavingTheDoubleFormCutsTheMagazineAndRestoresTheWait)
{
    for (const GunCase& c : {GUNS[1], GUNS[3], GUNS[5]}) {
        SCOPED_TRACE(c.name);
        SemiAutoGunRelodable& gun = Raise(c, 40);
        const int capacity = static_cast<int>(definition->gunSettings.defaultMagazineCapacity);
        ASSERT_EQ(gun.MagazineBullets(), 2 * capacity);
        EXPECT_FLOAT_EQ(gun.PendingShot()->WaitTime(),
                        definition->GetAttachmentByID(c.form)->doubleSettings.shotWaitTime);
        // The definition loses the form first, and the gun takes up the single form on its way
        // through Lower and Rise.
        definition->DisableAttachment(c.form);
        gun.Lower();
        gun.gameObject()->SetActive(false);
        gun.gameObject()->SetActive(true);
        gun.Rise();
        EXPECT_FALSE(gun.IsDouble());
        EXPECT_EQ(gun.CurrentWeapon(), gun.SingleWeapon().get());
        EXPECT_EQ(gun.MagazineBullets(), capacity);
        EXPECT_EQ(Saved(), 40) << "the surplus stays in the saved bullets";
        EXPECT_FLOAT_EQ(gun.PendingShot()->WaitTime(), definition->gunSettings.shotWaitTime);
        engine::DestroyImmediate(gun.gameObject());
    }
}

TEST_F(SemiAutoGuns, TheFourthQuickDesertEagleShotBlocksTheShotAnimationUntilAPause)
{
    SemiAutoGunRelodable& gun = Raise(GUNS[2], 40);
    engine::Animator& animator = AnimatorOf(gun);
    // The counter read after a shot tells how many quick shots came before it: 0, 1, 2 and 3.
    // Thirty frames between shots are short enough to keep the row going.
    for (int shot = 0; shot < 4; ++shot) {
        EXPECT_FALSE(animator.GetBool("block-shot-animation")) << "before shot " << shot + 1;
        gun.Shoot();
        EXPECT_EQ(animator.GetInteger("shot-counter"), shot);
        h.Steps(30);
    }
    EXPECT_TRUE(animator.GetBool("block-shot-animation"));
    // Together with the 30 frames at the end of the loop, 200 frames pass since the fourth shot,
    // which is more than the 3 s pause.
    h.Steps(170);
    EXPECT_FALSE(animator.GetBool("block-shot-animation")) << "3 s after the last shot";
    EXPECT_EQ(animator.GetInteger("shot-counter"), 0);
}

TEST_F(SemiAutoGuns, TheSingleFormsCycleThreeShotAnimations)
{
    // The two guns name their animator parameter differently, hence the pairs. The fourth expected
    // value shows the return from 2 to 0.
    for (const auto& [c, parameter] : {std::pair{GUNS[0], "shoot-id"}, std::pair{GUNS[4], "shot-id"}}) {
        SCOPED_TRACE(c.name);
        SemiAutoGunRelodable& gun = Raise(c, 40);
        engine::Animator& animator = AnimatorOf(gun);
        for (int expected : {0, 1, 2, 0}) {
            gun.Shoot();
            EXPECT_EQ(animator.GetInteger(parameter), expected);
            h.Steps(WAIT_FRAMES);
        }
        engine::DestroyImmediate(gun.gameObject());
    }
}

// ---- The relay ----------------------------------------------------------------------------------------

TEST_F(SemiAutoGuns, TheRelaysScopeEventsReachTheRevolverAndTheRifleOnly)
{
    WeaponSettings& settings = OwnedDefinition(MAGNUM, 30);
    settings.UnlockAttachment(AttachmentId::Magnum357Scope);
    Weapons::Weapon& magnum = BuildAndRaise(settings);
    Weapons::Weapon& beretta = BuildAndRaise(OwnedDefinition(weapontest::BERETTA, 30));
    auto* magnumRelay = magnum.SingleWeapon()->model->GetComponent<Animations::FixSoundWeaponEvent>();
    auto* berettaRelay = beretta.SingleWeapon()->model->GetComponent<Animations::FixSoundWeaponEvent>();
    // Taken before any event is sent, as the Beretta must keep exactly this view.
    const float berettaFov = beretta.CameraController()->SceneCamera()->fieldOfView();

    // The events are called directly on the relay, without a scope press or a clip. The Beretta
    // has nothing to do with them, while the revolver sets its scoped view of 35 degrees and then
    // returns to the player's.
    berettaRelay->ScopeIn();
    EXPECT_FLOAT_EQ(beretta.CameraController()->SceneCamera()->fieldOfView(), berettaFov);
    magnumRelay->ScopeIn();
    EXPECT_FLOAT_EQ(magnum.CameraController()->SceneCamera()->fieldOfView(), 35.0f);
    magnumRelay->ScopeOut();
    EXPECT_FLOAT_EQ(magnum.CameraController()->SceneCamera()->fieldOfView(), player->CameraFieldOfView());
}

} // namespace
