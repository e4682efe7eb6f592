/*
 * Fires a Beretta at placed walls and a target, and checks recoil, spread, effect particles, hit
 * accounting and ammunition. Gun settings that a test changes are written before the gun is built
 * and raised; the test then drives the gun by direct calls such as BeginRealShoot or
 * ExecuteShootParticle. In the test bodies time moves on with h.Step and h.Steps, so shots fired
 * between two steps share one moment and lose no recoil. Results are read from the gun, the
 * player's recorded crosshair levels, the scoreboard and the definition's statistics.
 */
#include "WeaponsTestSupport.h"

#include <map>

#include "engine/runtime/Time.h"
#include "game/weapons/BulletShellParticle.h"
#include "game/weapons/BulletShotParticle.h"
#include "game/weapons/Gun.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/animations/DoubleBerettaAnimator.h"

using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletShellParticle;
using Vexmoor::Weapons::BulletShotParticle;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::Gun;
using Vexmoor::Weapons::WeaponSettings;

namespace {

// The live particles of every effect instance of a kind under one model of the gun, by the effect
// point it sits on (the point's name).
template <class Effect> std::map<std::string, int> ParticlesByPoint(const engine::GameObject& model)
{
    // An effect with no live particle still gets its key, with the count 0, so at() on a point's
    // name also proves that an effect sits there, and throws when none does.
    std::map<std::string, int> counts;
    for (Effect* fx : model.GetComponentsInChildren<Effect>(true))
        counts[fx->transform()->parent()->gameObject()->name()] += fx->particleSystem()->particleCount();
    return counts;
}

class GunCore : public weapontest::WeaponsTest
{
protected:
    // Stores the definition in `beretta` first, since Fit and the later checks on bullets and
    // statistics read it. The reference cast throws std::bad_cast if the built weapon is not a
    // Gun.
    Gun& RaisedBeretta()
    {
        beretta = &OwnedDefinition(weapontest::BERETTA, 100);
        return dynamic_cast<Gun&>(BuildAndRaise(*beretta));
    }

    // Buys and fits an attachment of the Beretta, then raises the gun again as a weapon swap does.
    void Fit(Gun& gun, AttachmentId attachment)
    {
        // `beretta` must be set by now, or this dereferences null. The whole cycle of lowering,
        // switching off and on, and raising follows the unlock, and DRAW_FRAMES steps let the draw
        // run before the test goes on.
        beretta->UnlockAttachment(attachment);
        gun.Lower();
        gun.gameObject()->SetActive(false);
        gun.gameObject()->SetActive(true);
        gun.Rise();
        h.Steps(DRAW_FRAMES);
    }

    WeaponSettings* beretta = nullptr;
};

TEST_F(GunCore, EachShotTopsTheRecoilUpWhichWidensLaterShotsAndDrainsInThePhysicsSteps)
{
    Gun& gun = RaisedBeretta();
    ASSERT_FLOAT_EQ(gun.RecoilValue(), 0.0f);
    // No step runs between these shots, so nothing drains: the level goes 0.25, 0.5, 0.75, 1.0,
    // and the fifth shot stays at the cap of 1.0. The crosshair is told the level at the capped
    // shot too, hence five entries.
    for (int shot = 0; shot < 5; ++shot)
        gun.BeginRealShoot();
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    ASSERT_EQ(player->crosshair.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(player->crosshair[i], expected[i]) << "four shots in one step reach full recoil";

    const int steps = 10;
    h.Steps(steps);
    // The drain is linear: a full level would empty in recoilRecoveryTime seconds, so ten steps
    // take off ten times fixedDeltaTime divided by that time.
    const float drained = steps * engine::Time::fixedDeltaTime() / beretta->gunSettings.recoilRecoveryTime;
    EXPECT_NEAR(gun.RecoilValue(), 1.0f - drained, 1e-3f);
    gun.Lower();
    gun.gameObject()->SetActive(false);
    h.Steps(steps);
    gun.gameObject()->SetActive(true);
    EXPECT_NEAR(gun.RecoilValue(), 1.0f - drained, 1e-3f) << "a lowered gun keeps its level";
}

TEST_F(GunCore, TheFirstShotAfterARestGoesStraightAndAShotAtFullRecoilDeviates)
{
    beretta = &OwnedDefinition(weapontest::BERETTA, 100);
    beretta->gunSettings.recoil = 10.0f;
    Gun& gun = dynamic_cast<Gun&>(BuildAndRaise(*beretta));
    // The wall is 200 units wide and high so that a deviating shot still lands on it and leaves a
    // point to measure.
    PlaceWall({0.0f, 0.0f, 10.0f}, {200.0f, 200.0f, 0.2f});
    h.Step();

    gun.BeginRealShoot();
    ASSERT_EQ(gun.MissedShots().size(), 1u);
    EXPECT_NEAR(gun.MissedShots()[0].point.x, 0.0f, 1e-3f);
    EXPECT_NEAR(gun.MissedShots()[0].point.y, 1.2f, 1e-3f);
    // Together with the first shot these three bring the level to 1.0 (4 times 0.25), so the five
    // shots below are fired at full recoil.
    for (int shot = 0; shot < 3; ++shot)
        gun.BeginRealShoot();
    bool deviated = false;
    for (int shot = 0; shot < 5; ++shot) {
        gun.BeginRealShoot();
        // MissedShots holds the misses of the latest shot, so entry 0 belongs to the shot just
        // fired. One of the five landing more than 0.05 off centre is enough, since a single shot
        // may fall close to the centre.
        const engine::Vector3 point = gun.MissedShots()[0].point;
        deviated = deviated || std::fabs(point.x) > 0.05f || std::fabs(point.y - 1.2f) > 0.05f;
    }
    EXPECT_TRUE(deviated);
}

TEST_F(GunCore, AGunWithoutShotRecoilNeverWidensItsSpreadNorGrowsTheCrosshair)
{
    beretta = &OwnedDefinition(weapontest::BERETTA, 100);
    // The gain per shot is zero while the recoil setting stays at 10, so straight shots here show
    // that the spread needs a level above 0 and does not come from that setting alone.
    beretta->gunSettings.shotRecoil = 0.0f;
    beretta->gunSettings.recoil = 10.0f;
    Gun& gun = dynamic_cast<Gun&>(BuildAndRaise(*beretta));
    PlaceWall({0.0f, 0.0f, 10.0f}, {200.0f, 200.0f, 0.2f});
    h.Step();
    for (int shot = 0; shot < 6; ++shot) {
        gun.BeginRealShoot();
        EXPECT_NEAR(gun.MissedShots()[0].point.x, 0.0f, 1e-3f);
    }
    for (float level : player->crosshair)
        EXPECT_FLOAT_EQ(level, 0.0f);
}

TEST_F(GunCore, ASingleHandGunFlashesOnlyItsPlainMuzzleAndEjectsOnlyItsOwnShell)
{
    Gun& gun = RaisedBeretta();
    const BulletType kind = BulletType::Default;
    EXPECT_EQ(gun.MuzzleEffectParticlesRight().at(kind).size(), 4u)
        << "single plain and suppressed, double right";
    EXPECT_EQ(gun.MuzzleEffectParticlesLeft().at(kind).size(), 2u) << "double left, plain and suppressed";
    EXPECT_EQ(gun.ShellEffectParticlesRight().at(kind).size(), 2u);
    EXPECT_EQ(gun.ShellEffectParticlesLeft().at(kind).size(), 1u);

    // Neither call names a point: the gun picks the muzzle and the shell's point from its form,
    // suppressor and side.
    gun.ExecuteShootParticle();
    gun.ThrowShell();
    const auto flashes = ParticlesByPoint<BulletShotParticle>(*gun.SingleWeapon()->model);
    EXPECT_EQ(flashes.at("ep_muzzle_r"), 1);
    EXPECT_EQ(flashes.at("ep_up_muzzle_r"), 0);
    EXPECT_EQ(ParticlesByPoint<BulletShellParticle>(*gun.SingleWeapon()->model).at("ep_shell_r"), 1);
    for (const auto& [point, count] : ParticlesByPoint<BulletShotParticle>(*gun.DoubleWeapon()->model))
        EXPECT_EQ(count, 0) << point << " belongs to the hidden double form";

    gun.StopShotParticles();
    EXPECT_EQ(ParticlesByPoint<BulletShotParticle>(*gun.SingleWeapon()->model).at("ep_muzzle_r"), 1)
        << "a flash's stop only ends the emission";
    gun.ClearShellParticle();
    EXPECT_EQ(ParticlesByPoint<BulletShellParticle>(*gun.SingleWeapon()->model).at("ep_shell_r"), 0)
        << "a shell's stop removes the shells in flight";
}

TEST_F(GunCore, ASuppressedGunFlashesFromItsSuppressorMuzzle)
{
    Gun& gun = RaisedBeretta();
    Fit(gun, AttachmentId::BerettaSupressor);
    ASSERT_TRUE(gun.IsSuppressed());
    gun.ExecuteShootParticle();
    const auto flashes = ParticlesByPoint<BulletShotParticle>(*gun.SingleWeapon()->model);
    EXPECT_EQ(flashes.at("ep_muzzle_r"), 0);
    EXPECT_EQ(flashes.at("ep_up_muzzle_r"), 1);
}

TEST_F(GunCore, ADualWieldGunFlashesAndEjectsOnTheSideItsDriverNames)
{
    Gun& gun = RaisedBeretta();
    Fit(gun, AttachmentId::BerettaDoubleGun);
    ASSERT_TRUE(gun.IsDouble());
    ASSERT_EQ(gun.CurrentWeapon(), gun.DoubleWeapon().get());
    auto* driver =
        dynamic_cast<Vexmoor::Weapons::Animations::DoubleBerettaAnimator*>(gun.AnimatorController());
    ASSERT_NE(driver, nullptr);
    const engine::GameObject& model = *gun.DoubleWeapon()->model;

    gun.ExecuteShootParticle();
    gun.ThrowShell();
    EXPECT_FALSE(gun.IsRightWeapon()) << "the double form's first shot is a left-hand shot";
    EXPECT_EQ(ParticlesByPoint<BulletShotParticle>(model).at("ep_muzzle_l"), 1);
    EXPECT_EQ(ParticlesByPoint<BulletShotParticle>(model).at("ep_muzzle_r"), 0);
    EXPECT_EQ(ParticlesByPoint<BulletShellParticle>(model).at("ep_shell_l"), 1);
    EXPECT_EQ(ParticlesByPoint<BulletShellParticle>(model).at("ep_shell_r"), 0);

    // The driver holds the side, and ShootOneGun turns it to the right hand, so it has to come
    // before the flash and the shell of the second shot. No step runs in between, which is why the
    // left shell still counts 1 below.
    driver->ShootOneGun();
    gun.ExecuteShootParticle();
    gun.ThrowShell();
    EXPECT_TRUE(gun.IsRightWeapon());
    EXPECT_EQ(ParticlesByPoint<BulletShotParticle>(model).at("ep_muzzle_r"), 1);
    EXPECT_EQ(ParticlesByPoint<BulletShellParticle>(model).at("ep_shell_r"), 1);
    EXPECT_EQ(ParticlesByPoint<BulletShellParticle>(model).at("ep_shell_l"), 1);
}

TEST_F(GunCore, AShotThroughAZombieIntoTheWallCountsAsAMissAndShowsOneImpact)
{
    Gun& gun = RaisedBeretta();
    weapontest::TestTarget& zombie = PlaceTarget({0.0f, 1.2f, 4.0f});
    PlaceWall({0.0f, 0.0f, 8.0f});
    h.Step();
    // The target at z 4 and the wall at z 8 stand on one line, so a single ray passes through the
    // first and ends at the second. The target receives its hit, but the wall makes the shot a
    // miss: one shot counted, none successful.
    gun.BeginRealShoot();
    EXPECT_EQ(zombie.received.size(), 1u);
    ASSERT_EQ(gun.MissedShots().size(), 1u);
    EXPECT_EQ(level->scoreboard->stats().succesfulshots, 0);
    EXPECT_EQ(beretta->GetStats().Succesfull(), 0);
    EXPECT_EQ(beretta->GetStats().Shots(), 1);
}

TEST_F(GunCore, UnlimitedAmmunitionSpendsNoSavedBulletYetTheMagazineCountsDown)
{
    Gun& gun = RaisedBeretta();
    auto& magazine = dynamic_cast<Vexmoor::Weapons::IRelodableWeapon&>(gun);
    player->SetUnlimitedAmmo(true);
    gun.BeginRealShoot();
    EXPECT_EQ(beretta->GetBullets(BulletType::Default), 100);
    EXPECT_EQ(magazine.MagazineBullets(), 14);
    // The player's flag is cleared before the level's is set, so each is shown to be enough alone.
    // With both off, the third shot takes the saved count from 100 to 99.
    player->SetUnlimitedAmmo(false);
    level->unlimitedAmmo = true;
    gun.BeginRealShoot();
    EXPECT_EQ(beretta->GetBullets(BulletType::Default), 100) << "the running level's flag counts too";
    level->unlimitedAmmo = false;
    gun.BeginRealShoot();
    EXPECT_EQ(beretta->GetBullets(BulletType::Default), 99);
}

TEST_F(GunCore, AGunWithoutImpactEffectOrRecoveryTimeStillSpendsItsBulletsAndShootsStraight)
{
    beretta = &OwnedDefinition(weapontest::BERETTA, 100);
    beretta->bullets[0].missingShotParticle = nullptr;
    // With a recovery time of 0 the level reads 0 after each shot, so even a recoil setting of 10
    // cannot bend the second and third shots.
    beretta->gunSettings.recoilRecoveryTime = 0.0f;
    beretta->gunSettings.recoil = 10.0f;
    Gun& gun = dynamic_cast<Gun&>(BuildAndRaise(*beretta));
    PlaceWall({0.0f, 0.0f, 10.0f}, {200.0f, 200.0f, 0.2f});
    h.Step();
    for (int shot = 0; shot < 3; ++shot) {
        gun.BeginRealShoot();
        ASSERT_EQ(gun.MissedShots().size(), 1u);
        EXPECT_NEAR(gun.MissedShots()[0].point.x, 0.0f, 1e-3f) << "no recovery time keeps no recoil";
        EXPECT_FLOAT_EQ(gun.RecoilValue(), 0.0f);
    }
    EXPECT_EQ(beretta->GetBullets(BulletType::Default), 97)
        << "a miss without an impact effect is still a shot";
    EXPECT_EQ(level->scoreboard->stats().shots, 3);
}

} // namespace
