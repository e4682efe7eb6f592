/*
 * Drives one automatic rifle through its trigger, magazine and reload, and checks on which updates
 * its shots fall. Rifle() writes the fire rate and capacity into the owned definition, then builds
 * and raises the gun; a test then presses, steps the clock and reads the scoreboard through
 * Shots(). Game time moves only in h.Step() and h.Steps(), so calls between two steps share one
 * instant. The last test skips Rifle(), because there the initialization itself has to fail.
 */
#include "AutoGunTestSupport.h"

#include "engine/content/ContentException.h"

#include "game/weapons/AutoGunRelodable.h"
#include "game/weapons/BulletShotParticle.h"

using Vexmoor::Weapons::AutoGunRelodable;
using Vexmoor::Weapons::BulletShotParticle;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponSettings;

namespace {

constexpr const char* M4 = "settings/weapons/7-M4.asset.json";
constexpr const char* M4_LOOP = "event:/Sounds/Weapons/7-M4/ShootLoop";
// A frame time a float holds exactly, fine enough to tell the shot intervals apart.
constexpr float FRAME = 1.0f / 64.0f;

// The sample rifle as a plain automatic gun: its fire rate and magazine set by each test.
class AutoGunFire : public weapontest::AutoGunsTest
{
protected:
    // Rate and capacity are written before BuildAndRaise(), since the magazine is already filled
    // when that returns. The cast to a reference throws std::bad_cast if the definition builds
    // another weapon class.
    AutoGunRelodable& Rifle(int saved, float shotsPerSecond = 10.0f, float capacity = 30.0f)
    {
        definition = &OwnedDefinition(M4, saved);
        definition->autoGunSettings.shotsPerSecond = shotsPerSecond;
        definition->gunSettings.defaultMagazineCapacity = capacity;
        return dynamic_cast<AutoGunRelodable&>(BuildAndRaise(*definition));
    }

    // The frames (of FRAME seconds, counted from the press) on which a shot fired while the trigger
    // stayed held.
    std::vector<int> ShotFrames(AutoGunRelodable& gun, int frames)
    {
        // Frame 0 is the press itself, noted only if the scoreboard stood at zero before it. A
        // later frame is noted once if the count rose during it, however many shots it added.
        std::vector<int> fired;
        gun.Shoot();
        if (Shots() == 1) fired.push_back(0);
        for (int frame = 1; frame <= frames; ++frame) {
            const int before = Shots();
            h.Step(FRAME);
            if (Shots() > before) fired.push_back(frame);
        }
        return fired;
    }

    bool FlashesPlay(const AutoGunRelodable& gun) const
    {
        for (BulletShotParticle* flash :
             gun.CurrentWeapon()->model->GetComponentsInChildren<BulletShotParticle>())
            if (flash->IsExecutable() && flash->particleSystem()->isPlaying()) return true;
        return false;
    }
};

TEST_F(AutoGunFire, AtTenShotsASecondTheFirstIntervalLastsTheLeastClickAndTheLoopStartsAtTheSecondShot)
{
    AutoGunRelodable& gun = Rifle(90, 10.0f);
    gun.Shoot();
    EXPECT_EQ(Shots(), 1) << "the press fires at once";
    EXPECT_EQ(Sound().AudibleInstanceCount("event:/Sounds/Weapons/7-M4/ShootSingle"), 1u);
    EXPECT_FALSE(FlashesPlay(gun)) << "one flash, no looping flashes yet";
    // The first interval is 0.12 s: the timer passes it on the eighth update (0.125 s) and fires on
    // the next; then 0.1 s, passed on the seventh update after.
    std::vector<int> fired;
    for (int frame = 1; frame <= 25; ++frame) {
        const int before = Shots();
        h.Step(FRAME);
        if (Shots() > before) fired.push_back(frame);
        if (frame == 8) {
            EXPECT_EQ(Sound().AudibleInstanceCount(M4_LOOP), 0u);
        }
        if (frame == 9) {
            EXPECT_EQ(Sound().AudibleInstanceCount(M4_LOOP), 1u) << "the second shot starts the loop";
            EXPECT_TRUE(FlashesPlay(gun));
            EXPECT_TRUE(gun.IsPlayShotLoop());
        }
    }
    // Eight frames separate these shots: seven to pass 0.1 s (7/64 = 0.109 s) and one more to
    // fire.
    EXPECT_EQ(fired, (std::vector<int>{9, 17, 25}));
}

TEST_F(AutoGunFire, AtFiveShotsASecondTheFirstIntervalIsTheFireRatesOwn)
{
    AutoGunRelodable& gun = Rifle(90, 5.0f);
    // 0.2 s: passed on the thirteenth update (0.203 s).
    EXPECT_EQ(ShotFrames(gun, 14), (std::vector<int>{0, 14}));
}

TEST_F(AutoGunFire, ATapFiresOneBulletAndAPressBeforeTheGateReopensIsIgnored)
{
    AutoGunRelodable& gun = Rifle(90, 10.0f);
    gun.Shoot();
    h.Step(FRAME);
    gun.ReleaseShoot();
    EXPECT_EQ(Shots(), 1);
    // The last ignored press comes at 7/64 = 0.109 s, so the gate, like the shot timer, is still
    // shut on the update that passes its time. The press two steps later is accepted, which also
    // shows that ignored presses do not restart the wait.
    for (int frame = 2; frame <= 7; ++frame) {
        h.Step(FRAME);
        gun.Shoot();
        gun.ReleaseShoot();
    }
    EXPECT_EQ(Shots(), 1) << "the gate closed by the press stays closed for 0.1 s";
    h.Steps(2, FRAME);
    gun.Shoot();
    EXPECT_EQ(Shots(), 2);
}

TEST_F(AutoGunFire, TheMagazineIsAPartOfTheSavedBulletsAndARefillTakesWhatIsThere)
{
    AutoGunRelodable& gun = Rifle(45);
    ASSERT_EQ(gun.MagazineBullets(), 30);
    gun.Reload();
    EXPECT_FALSE(gun.IsReload()) << "a full magazine";
    // Ten bullets spent.
    gun.SetMagazine(20.0f);
    // The magazine and the saved count are set separately, so a spent bullet is taken from both by
    // hand. Saved drops from 45 to 35, enough for a full 30; the next discount leaves 25, and the
    // refill stops there.
    definition->DiscountBullets(BulletType::Default, 10);
    gun.RealReloadMagazine();
    EXPECT_EQ(gun.MagazineBullets(), 30);

    definition->DiscountBullets(BulletType::Default, 10);
    gun.SetMagazine(5.0f);
    gun.RealReloadMagazine();
    EXPECT_EQ(gun.MagazineBullets(), 25) << "all the saved bullets, when fewer than the capacity";
}

TEST_F(AutoGunFire, RisingWithAnEmptyMagazineAndSavedBulletsStartsTheReloadAtOnce)
{
    AutoGunRelodable& gun = Rifle(45);
    gun.SetMagazine(0.0f);
    gun.Lower();
    gun.Rise();
    EXPECT_TRUE(gun.IsReload());
    EXPECT_TRUE(gun.AnimatorController()->animator()->GetBool("Reload"));
    h.Steps(100);
    EXPECT_EQ(gun.MagazineBullets(), 30);
}

TEST_F(AutoGunFire, TheLastBulletFiredByThePressReloadsAndTheHeldTriggerFiresNothingAfterTheRefill)
{
    AutoGunRelodable& gun = Rifle(45);
    gun.SetMagazine(1.0f);
    gun.Shoot();
    ASSERT_EQ(Shots(), 1);
    EXPECT_TRUE(gun.IsReload());
    EXPECT_FALSE(gun.ShotTimer().IsActive());
    h.Steps(120);
    ASSERT_EQ(gun.MagazineBullets(), 30) << "the refill";
    EXPECT_EQ(Shots(), 1) << "the finger never pressed again";
}

TEST_F(AutoGunFire, ATimerTickAfterTheLastBulletDoesNothingAndARiseReopensTheGate)
{
    AutoGunRelodable& gun = Rifle(0);
    ASSERT_EQ(gun.MagazineBullets(), 0);
    gun.BeginRealShoot();
    EXPECT_EQ(Shots(), 0);
    // Bullets are put in the magazine so that this is not an empty press. No step follows, so
    // elapsed time cannot reopen the gate and only the rise can.
    gun.SetMagazine(3.0f);
    gun.Shoot();
    gun.ReleaseShoot();
    EXPECT_FALSE(gun.IsShotEnabled());
    gun.Lower();
    gun.Rise();
    EXPECT_TRUE(gun.IsShotEnabled()) << "a rise opens the re-press gate";
}

TEST_F(AutoGunFire, ADefinitionWithoutAFireRateIsAContentErrorNamingTheField)
{
    WeaponSettings& definition = OwnedDefinition(M4, 30);
    definition.autoGunSettings.shotsPerSecond = 0.0f;
    // Creation stays outside the try block: a missing fire rate has to surface in Initialize(),
    // not while the weapon is being created.
    Vexmoor::Weapons::Weapon* weapon = definition.CreateWeapon(game, oscillation->transform(), headBob, sway);
    std::string error = "no error";
    try {
        weapon->Initialize();
    } catch (const engine::ContentException& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("settings/weapons/7-M4.asset.json"), std::string::npos) << error;
    EXPECT_NE(error.find("fields.autoGunSettings.shotsPerSecond"), std::string::npos) << error;
}

} // namespace
