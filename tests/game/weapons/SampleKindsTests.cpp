/*
 * Checks when a pistol and a pump shotgun reload, how far a refill goes and what an empty press
 * does. A test edits an owned weapon definition, builds and raises a gun from it, overrides the
 * magazine where the case needs it, then sends reload and shot requests and steps frames so that
 * animations and timers can act. One rule runs through the cases: the magazine's bullets are
 * counted within the saved ones, so a reload needs more saved bullets than the magazine holds.
 */
#include "WeaponsTestSupport.h"

#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/SemiAutoGunRelodable.h"
#include "game/weapons/Shotgun.h"
#include "game/weapons/animations/ShotgunAnimator.h"

using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::IRelodableWeapon;
using Vexmoor::Weapons::SemiAutoGunRelodable;
using Vexmoor::Weapons::WeaponSettings;

namespace {

// The pistol and the pump shotgun of the sample, as far as the sample needs their kinds.
class SampleKinds : public weapontest::WeaponsTest
{
protected:
    SemiAutoGunRelodable& Pistol(int saved, float capacity)
    {
        WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, saved);
        // Set before the gun is built, so that building and raising already see this capacity.
        beretta.gunSettings.defaultMagazineCapacity = capacity;
        return dynamic_cast<SemiAutoGunRelodable&>(BuildAndRaise(beretta));
    }
};

// A refill ends at the smaller of the saved bullets and the capacity of 12: 7 saved give 7. With
// 30 saved and 5 loaded the result is 12, since loaded bullets count towards it.
TEST_F(SampleKinds, ARefillFillsTheMagazineOrTakesAllTheSavedBulletsWhenFewer)
{
    struct Case
    {
        int saved;
        int inMagazine;
        int expected;
    };
    for (Case c : {Case{7, 0, 7}, Case{30, 5, 12}, Case{12, 0, 12}}) {
        SemiAutoGunRelodable& gun = Pistol(c.saved, 12.0f);
        gun.SetMagazine(static_cast<float>(c.inMagazine));
        gun.RealReloadMagazine();
        EXPECT_EQ(gun.MagazineBullets(), c.expected) << c.saved << " saved, " << c.inMagazine << " in";
        engine::DestroyImmediate(gun.gameObject());
    }
}

TEST_F(SampleKinds, AReloadNeedsABulletOutsideTheMagazineAndRoomInIt)
{
    SemiAutoGunRelodable& gun = Pistol(12, 12.0f);
    ASSERT_EQ(gun.MagazineBullets(), 12);
    gun.Reload();
    EXPECT_FALSE(gun.IsReload()) << "every saved bullet is already in";
    // Twenty more bullets leave some outside the magazine, so the next refusal comes from the lack
    // of room.
    game->GetWeapon(Vexmoor::Weapons::WeaponType::Beretta).AddBullets(BulletType::Default, 20, 120);
    gun.Reload();
    EXPECT_FALSE(gun.IsReload()) << "the magazine is full";
    gun.SetMagazine(4.0f);
    gun.Reload();
    EXPECT_TRUE(gun.IsReload());
    EXPECT_FALSE(gun.IsShotEnabled()) << "no shot while the reload runs";
}

TEST_F(SampleKinds, TheSecondEmptyPressInARowChangesTheWeaponUnlessAmmunitionIsUnlimited)
{
    SemiAutoGunRelodable& gun = Pistol(0, 12.0f);
    ASSERT_EQ(gun.MagazineBullets(), 0);
    gun.Shoot();
    EXPECT_EQ(player->weaponChanges, 0) << "the first empty press only sounds";
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, "event:/Sounds/Weapons/Ammo Missing"),
              1u);
    h.Steps(15);
    gun.Shoot();
    EXPECT_EQ(player->weaponChanges, 1);
    EXPECT_TRUE(player->swapSound);

    player->SetUnlimitedAmmo(true);
    // Empties the magazine again, so that this press too finds no bullet and the unlimited setting
    // is what keeps the change count at 1.
    gun.SetMagazine(0.0f);
    h.Steps(15);
    gun.Shoot();
    EXPECT_EQ(player->weaponChanges, 1);
}

TEST_F(SampleKinds, TheShotgunReloadsOneShellPerLoopAndAPressEndsTheLoopAfterTheCurrentShell)
{
    WeaponSettings& definition = OwnedDefinition(weapontest::SHOTGUN, 20);
    auto& shotgun = dynamic_cast<Vexmoor::Weapons::Shotgun&>(BuildAndRaise(definition));
    auto* animator =
        dynamic_cast<Vexmoor::Weapons::Animations::ShotgunAnimator*>(shotgun.AnimatorController());
    shotgun.SetMagazine(3.0f);
    shotgun.Reload();
    ASSERT_TRUE(animator->IsReloading());
    h.Steps(2);
    EXPECT_EQ(shotgun.MagazineBullets(), 4) << "the first shell at the loop's start";
    EXPECT_FALSE(shotgun.IsReload()) << "the first shell already clears the request";
    shotgun.Shoot();
    EXPECT_EQ(shotgun.MagazineBullets(), 3) << "the press fires at once";
    EXPECT_FALSE(animator->IsReloading()) << "and ends the loop";
    EXPECT_EQ(level->scoreboard->stats().shots, 1);

    h.Steps(40);
    // Starting again from 3, three loops of one shell reach the capacity of 6.
    shotgun.SetMagazine(3.0f);
    shotgun.Reload();
    h.Steps(90);
    EXPECT_EQ(shotgun.MagazineBullets(), 6) << "one shell per loop up to the default capacity";
    EXPECT_FALSE(animator->IsReloading());
}

TEST_F(SampleKinds, TheShotgunDoesNotReloadWithoutASavedShellOutsideItsMagazine)
{
    // Raising loads the 4 saved shells into a magazine with room for 6, so the reload is refused
    // for want of a shell outside, not for a full magazine.
    WeaponSettings& definition = OwnedDefinition(weapontest::SHOTGUN, 4);
    auto& shotgun = dynamic_cast<Vexmoor::Weapons::Shotgun&>(BuildAndRaise(definition));
    ASSERT_EQ(shotgun.MagazineBullets(), 4);
    shotgun.Reload();
    EXPECT_FALSE(shotgun.IsReload());
    EXPECT_FALSE(shotgun.AnimatorController()->IsReloading());
    EXPECT_TRUE(shotgun.IsShotEnabled());
}

} // namespace
