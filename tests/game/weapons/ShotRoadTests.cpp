/*
 * Fires weapons down a loaded range scene and checks what a press of the trigger leaves behind:
 * hits, misses, spent bullets, scoreboard counts, noise, sounds and particles. The tests give the
 * player a known stock of bullets, build and raise the weapon, press, step the frames its
 * animation needs, then read the results back from the weapon, the target and the level. A test
 * that needs the magazine or the missed shots casts the same weapon object to the interface that
 * shows them.
 */
#include "WeaponsTestSupport.h"

#include "engine/content/AssetReference.h"
#include "engine/content/ContentSystem.h"
#include "game/data/WeaponStatsData.h"
#include "game/weapons/BulletShellParticle.h"
#include "game/weapons/BulletShotParticle.h"
#include "game/weapons/Gun.h"
#include "game/weapons/IRelodableWeapon.h"

using Vexmoor::Hermes;
using Vexmoor::HermesEvent;
using Vexmoor::SoundInfo;
using Vexmoor::Weapons::BulletShellParticle;
using Vexmoor::Weapons::BulletShotParticle;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::Gun;
using Vexmoor::Weapons::IRelodableWeapon;
using Vexmoor::Weapons::Weapon;
using weapontest::WeaponsTest;

namespace {

// The live particles of the effect instances of one kind under the weapon's current model.
template <class Effect> int LiveParticles(const Weapon& weapon, bool suppressed = false)
{
    int count = 0;
    for (Effect* fx : weapon.CurrentWeapon()->model->GetComponentsInChildren<Effect>(true)) {
        // Only shot effects are told apart by suppression, so this check is compiled for that type
        // alone; for other effects the `suppressed` argument has no influence on the count.
        if constexpr (std::is_same_v<Effect, BulletShotParticle>)
            if (fx->IsSuppressedWeapon() != suppressed) continue;
        count += fx->particleSystem()->particleCount();
    }
    return count;
}

// The impact copies of the sample's missed-shot effect that are playing in the loaded scenes.
int PlayingImpacts()
{
    int count = 0;
    for (engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (system->gameObject()->name() == "Bullet Impact(Clone)" && system->isPlaying()) ++count;
    return count;
}

class ShotRoad : public WeaponsTest
{
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        auto load = engine::ContentSystem::Current().LoadScenePathAsync(
            "scenes/levels/Weapon Range.scene.json", engine::LoadSceneMode::Additive, true, 0, false);
        // The load is asynchronous and advances with the frames, so up to ten are stepped. The
        // limit turns a load that never finishes into a failed assertion instead of an endless
        // loop.
        for (int frame = 0; frame < 10 && !load->isDone(); ++frame)
            h.Step();
        ASSERT_TRUE(load->isDone());
        // Registered after the load, so a sound spawned while the scene loads cannot upset the
        // tests that expect exactly one noise.
        Hermes::AddListener<SoundInfo>(HermesEvent::OnSpawnSound, &noise, &weapontest::NoiseLog::OnNoise);
    }

    weapontest::NoiseLog noise;
};

TEST_F(ShotRoad, APressDamagesTheTargetSpendsABulletRecordsTheShotAndShowsItsEffects)
{
    Vexmoor::Weapons::WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 45);
    Weapon& weapon = BuildAndRaise(beretta);
    auto& magazine = dynamic_cast<IRelodableWeapon&>(weapon);
    ASSERT_EQ(magazine.MagazineBullets(), 15) << "the scene starts with a full magazine";
    weapontest::TestTarget& target = PlaceTarget({0.0f, 1.2f, 5.0f});
    target.solid = true;
    // A frame passes so that the placed target is part of the simulation before the shot is cast.
    h.Step();

    weapon.Shoot();

    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_FLOAT_EQ(target.received[0].damage, 25.0f);
    EXPECT_EQ(target.received[0].aggressor, &weapon);
    EXPECT_NEAR(target.received[0].point.z, 4.9f, 0.01f)
        << "the sphere of radius 0.1 touches the target's face";
    const Vexmoor::Scoreboard::Stats& stats = level->scoreboard->stats();
    EXPECT_EQ(stats.shots, 1);
    EXPECT_EQ(stats.succesfulshots, 1);
    EXPECT_EQ(beretta.GetStats().Shots(), 1);
    EXPECT_EQ(beretta.GetStats().Succesfull(), 1);
    EXPECT_EQ(beretta.GetBullets(BulletType::Default), 44);
    EXPECT_EQ(magazine.MagazineBullets(), 14);
    ASSERT_EQ(noise.noises.size(), 1u);
    EXPECT_FLOAT_EQ(noise.noises[0].radius, 0.5f);
    EXPECT_FLOAT_EQ(noise.noises[0].scale, 1.0f);
    // The noise names the weapon as its aggressor but is placed at the player, not at the muzzle
    // or the point of impact.
    EXPECT_EQ(noise.noises[0].aggressor.get(), &weapon);
    EXPECT_EQ(noise.noises[0].position, playerObject->transform()->position());
    EXPECT_EQ(LiveParticles<BulletShotParticle>(weapon), 1) << "one flash at the plain muzzle";
    EXPECT_EQ(LiveParticles<BulletShotParticle>(weapon, true), 0) << "the suppressed muzzle stays dark";
    EXPECT_EQ(Sound().AudibleInstanceCount("event:/Sounds/Weapons/1-Beretta/ShootSingle"), 1u);
    EXPECT_EQ(player->crosshair.size(), 1u);

    h.Steps(5);
    EXPECT_EQ(LiveParticles<BulletShellParticle>(weapon), 1) << "the shot clip's event ejects one shell";
}

TEST_F(ShotRoad, AShotThatStrikesTheWallShowsAnImpactAndCountsAsAMiss)
{
    Vexmoor::Weapons::WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 45);
    Weapon& weapon = BuildAndRaise(beretta);
    ASSERT_EQ(PlayingImpacts(), 0);

    weapon.Shoot();

    const auto& gun = dynamic_cast<const Gun&>(weapon);
    ASSERT_EQ(gun.MissedShots().size(), 1u) << "the range's back wall";
    // No target is placed, so the shot flies on along +z until it meets the wall, near z = 11.75.
    EXPECT_NEAR(gun.MissedShots()[0].point.z, 11.75f, 0.01f);
    EXPECT_EQ(PlayingImpacts(), 1);
    EXPECT_EQ(level->scoreboard->stats().shots, 1);
    EXPECT_EQ(level->scoreboard->stats().succesfulshots, 0);
    EXPECT_EQ(beretta.GetBullets(BulletType::Default), 44) << "a miss spends its bullet too";
}

TEST_F(ShotRoad, AReloadRefillsTheMagazineWhenItsAnimationReachesTheRefillEvent)
{
    Vexmoor::Weapons::WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 45);
    Weapon& weapon = BuildAndRaise(beretta);
    auto& magazine = dynamic_cast<IRelodableWeapon&>(weapon);
    PlaceTarget({0.0f, 1.2f, 5.0f});
    h.Step();
    weapon.Shoot();
    // The first shot has to run its course before a second press is accepted; two shots take the
    // magazine from 15 to 13.
    h.Steps(15);
    weapon.Shoot();
    ASSERT_EQ(magazine.MagazineBullets(), 13);

    magazine.Reload();
    // Counted in frames from Reload(): at 2 the reload runs, at 22 the magazine still holds 13, at
    // 52 it holds 15 and at 62 the weapon is ready to fire again.
    h.Steps(2);
    EXPECT_TRUE(weapon.IsRealoading()) << "after the shot animation's first frame";
    weapon.Shoot();
    EXPECT_EQ(magazine.MagazineBullets(), 13) << "no shot while the reload runs";
    h.Steps(20);
    EXPECT_EQ(magazine.MagazineBullets(), 13) << "the refill comes with the clip's event";
    EXPECT_EQ(Sound().AudibleInstanceCount("event:/Sounds/Weapons/1-Beretta/Reload"), 1u);
    h.Steps(30);
    EXPECT_EQ(magazine.MagazineBullets(), 15);
    // The two shots took the stock from 45 to 43. The refill leaves that total alone and only
    // raises the loaded share from 13 to 15.
    EXPECT_EQ(beretta.GetBullets(BulletType::Default), 43) << "the magazine is a part of the saved bullets";
    h.Steps(10);
    EXPECT_FALSE(weapon.IsRealoading());
    weapon.Shoot();
    EXPECT_EQ(magazine.MagazineBullets(), 14);
}

TEST_F(ShotRoad, AShotgunShotSpreadsPelletsAndSpendsOneShell)
{
    Vexmoor::Weapons::WeaponSettings& shotgun = OwnedDefinition(weapontest::SHOTGUN, 20);
    Weapon& weapon = BuildAndRaise(shotgun);
    auto& magazine = dynamic_cast<IRelodableWeapon&>(weapon);
    ASSERT_EQ(magazine.MagazineBullets(), 6);
    weapontest::TestTarget& target = PlaceTarget({0.0f, 1.2f, 5.0f}, {0.3f, 0.3f, 0.2f});
    h.Step();

    weapon.Shoot();

    const auto& gun = dynamic_cast<const Gun&>(weapon);
    EXPECT_GE(target.received.size(), 1u) << "the first pellet goes through the screen centre";
    // How many pellets reach the small target depends on the spread, so only the sum of hits and
    // misses is fixed.
    EXPECT_EQ(target.received.size() + gun.MissedShots().size(), 8u) << "eight pellets, one hit each";
    EXPECT_EQ(magazine.MagazineBullets(), 5);
    EXPECT_EQ(shotgun.GetBullets(BulletType::Default), 19);
    // The scoreboard counts the press, not the pellets: several hits from one shell still make one
    // successful shot.
    EXPECT_EQ(level->scoreboard->stats().succesfulshots, 1) << "fewer impacts than pellets";
    EXPECT_EQ(noise.noises.size(), 1u);
}

} // namespace
