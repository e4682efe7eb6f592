/*
 * Fires rockets from a launcher in a stepped simulation and checks the whole round: launch,
 * explosion or time-out, return to the pool, reload and ammunition. A press takes a rocket from
 * the pool, sets it at the launch point and spends one from the saved count; the impulse follows
 * at the next physics step. The launcher then stays fired until an event of the reload clip or a
 * new Rise() arms it again. Launcher() must run first in each test, since it also fetches the
 * explosion manager.
 */
#include "LaunchersTestSupport.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/player/CameraController.h"
#include "game/weapons/Rocket.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/animations/RocketLauncherAnimator.h"
#include "game/world/ExplosionDamage.h"
#include "game/world/ExplosionManager.h"

using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::Rocket;
using Vexmoor::Weapons::RocketLauncher;
using Vexmoor::Weapons::WeaponType;

namespace {

constexpr const char* EXPLOSION_SOUND = "event:/Sounds/Weapons/11-Bazooka/Explosion";
// Frames of the sample bazooka's shot and reload (1.5 s) and a little more.
constexpr int RELOAD_FRAMES = 85;

class RocketLauncherTest : public launchertest::LaunchersTest
{
protected:
    // The argument is the number of rockets in stock. A definition that builds another weapon
    // throws at the cast.
    RocketLauncher& Launcher(int rockets)
    {
        auto& launcher =
            dynamic_cast<RocketLauncher&>(BuildAndRaise(OwnedDefinition(launchertest::BAZOOKA, rockets)));
        explosions = Vexmoor::ExplosionManager::Instance();
        return launcher;
    }

    // Reads the count from the game's weapon record and not from the launcher, so it shows what
    // was really spent.
    int SavedRockets() { return game->GetWeapon(WeaponType::Bazooka).GetBullets(BulletType::Default); }

    // The rocket the last press sent: the busy one of the pool.
    Rocket* Flying(RocketLauncher& launcher) { return Busy(*launcher.Rockets(BulletType::Default)); }

    // Null until Launcher() has run. The fixture only looks at the manager and does not own it.
    Vexmoor::ExplosionManager* explosions = nullptr;
};

TEST_F(RocketLauncherTest, ARocketLeavesTheLaunchPointAlongTheViewWithOneImpulseAtTheNextPhysicsStep)
{
    RocketLauncher& launcher = Launcher(3);
    // The view looks up and to the right: the launch point lies off its axis.
    oscillation->transform()->SetLocalRotation(engine::Quaternion::Euler(-10.0f, 15.0f, 0.0f));
    // Read after the turn above, so it is the direction the rocket has to take.
    const engine::Vector3 view = launcher.CameraController()->SceneCamera()->transform()->forward();

    launcher.Shoot();
    Rocket* rocket = Flying(launcher);
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(rocket->IsLaunchPending());
    EXPECT_LT(engine::Vector3::Distance(rocket->transform()->position(), launcher.Origin()->position()),
              0.0001f);
    EXPECT_GT(engine::Vector3::Dot(rocket->transform()->forward(), view), 0.9999f) << "faces along the view";
    EXPECT_EQ(SavedRockets(), 2);

    h.Step();
    EXPECT_FALSE(rocket->IsLaunchPending());
    const engine::Rigidbody* body = rocket->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    // An impulse changes velocity by force / mass, and the rocket starts at rest, so this is its
    // whole velocity.
    const engine::Vector3 expected = view * (rocket->force / body->mass());
    EXPECT_LT(engine::Vector3::Distance(body->velocity(), expected), 0.01f)
        << "one impulse of force along the view";
    // Five more steps must leave the velocity as it was, which rules out gravity, drag and a
    // thrust repeated each step.
    h.Steps(5);
    EXPECT_LT(engine::Vector3::Distance(body->velocity(), expected), 0.01f) << "and nothing more";
}

TEST_F(RocketLauncherTest, ItsFirstContactQueuesAnExplosionNamingTheRocketAndPutsItBack)
{
    RocketLauncher& launcher = Launcher(3);
    PlaceSolidWall({0.0f, 1.0f, 8.5f});
    // With the impact near z = 8 this target is about 1.8 away (1.5 across, 1.0 back), and the
    // next one about 8.1.
    weapontest::TestTarget& near = PlaceTarget({1.5f, 1.1f, 7.0f});
    weapontest::TestTarget& far = PlaceTarget({8.0f, 1.1f, 7.0f});
    near.gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);

    launcher.Shoot();
    Rocket* rocket = Flying(launcher);
    ASSERT_NE(rocket, nullptr);
    // Being put back shows as the object turning inactive, and that is also the sign of the
    // contact.
    ASSERT_GE(StepUntil([&] { return !rocket->gameObject()->activeSelf(); }, 100), 0)
        << "the rocket meets the wall";
    // The inactive rocket keeps its last position, so the impact can still be read from it.
    const engine::Vector3 impact = rocket->transform()->position();
    EXPECT_NEAR(impact.z, 8.0f, 0.7f);
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, EXPLOSION_SOUND), 1u);
    EXPECT_FALSE(rocket->smokeParticle->isPlaying());

    // The effect stands 0.05 from the impact, on the player's side.
    engine::ParticleSystem* effect = nullptr;
    // Looks for the spawned copy by its clone name and skips inactive ones, which are not playing
    // for this impact.
    for (engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (system->gameObject()->name() == "Explosion(Clone)" && system->gameObject()->activeSelf())
            effect = system;
    ASSERT_NE(effect, nullptr);
    const engine::Vector3 towardsPlayer = (playerObject->transform()->position() - impact).normalized();
    EXPECT_LT(engine::Vector3::Distance(effect->transform()->position(), impact + towardsPlayer * 0.05f),
              0.001f);

    ASSERT_EQ(near.received.size(), 1u) << "the explosion is resolved in the frame of the contact";
    EXPECT_FLOAT_EQ(near.received[0].damage, rocket->damage) << "full damage within the radius";
    EXPECT_EQ(near.received[0].aggressor, rocket) << "the rocket, not the launcher";
    EXPECT_TRUE(far.received.empty()) << "outside the radius";
}

TEST_F(RocketLauncherTest, ARocketThatTouchesNothingIsPutBackAfterItsTimeOutWithoutAnExplosion)
{
    RocketLauncher& launcher = Launcher(3);
    // Points the view steeply upwards, so the rocket meets nothing.
    oscillation->transform()->SetLocalRotation(engine::Quaternion::Euler(-60.0f, 0.0f, 0.0f));
    launcher.Shoot();
    Rocket* rocket = Flying(launcher);
    ASSERT_NE(rocket, nullptr);
    const int steps = StepUntil([&] { return !rocket->gameObject()->activeSelf(); }, 600);
    // At 0.02 s a frame, the tolerance of 0.1 s leaves five frames either way.
    EXPECT_NEAR(steps * 0.02f, rocket->TimeOut(), 0.1f);
    // An empty queue and no sound tell a time-out from a contact, as both end with the rocket
    // inactive.
    EXPECT_EQ(explosions->QueuedCount(), 0);
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, EXPLOSION_SOUND), 0u);
}

TEST_F(RocketLauncherTest, HoldingFireFiresOneRocketAndTheReloadRearmsIt)
{
    RocketLauncher& launcher = Launcher(3);
    launcher.Shoot();
    EXPECT_TRUE(launcher.IsFired());
    // Ten presses in 0.2 s, well inside the reload. If one of them got through, the count would
    // fall below 2.
    for (int i = 0; i < 10; ++i) {
        launcher.Shoot();
        h.Step();
    }
    EXPECT_EQ(SavedRockets(), 2) << "presses while fired are ignored";
    h.Steps(RELOAD_FRAMES);
    EXPECT_FALSE(launcher.IsFired()) << "the reload clip's RocketEnable";
    launcher.Shoot();
    EXPECT_EQ(SavedRockets(), 1);
}

TEST_F(RocketLauncherTest, AReloadCutShortByASwapDoesNotLeaveTheLauncherDisarmed)
{
    RocketLauncher& launcher = Launcher(3);
    launcher.Shoot();
    // 20 frames are 0.4 s of a 1.5 s reload, so the event that arms the launcher has not come yet
    // when the swap cuts the clip off.
    h.Steps(20);
    launcher.Lower();
    launcher.gameObject()->SetActive(false);
    h.Steps(5);
    launcher.gameObject()->SetActive(true);
    launcher.Rise();
    // Checked straight after Rise(), with no step between: rising itself must arm the launcher.
    EXPECT_FALSE(launcher.IsFired());
    launcher.Shoot();
    EXPECT_EQ(SavedRockets(), 1);
}

TEST_F(RocketLauncherTest, AnEmptyLauncherHandsOverAtItsAmmunitionCheckAndIsSkippedByCycling)
{
    RocketLauncher& launcher = Launcher(1);
    EXPECT_TRUE(launcher.EnableChangeToNext());
    launcher.Shoot();
    EXPECT_EQ(SavedRockets(), 0);
    // The last rocket is gone at once, but the change of weapon waits for the clip's ammunition
    // check, so the reload has to play out first.
    h.Steps(RELOAD_FRAMES);
    EXPECT_EQ(player->weaponChanges, 1) << "the reload clip's CheckRocketLauncherAmmo";
    EXPECT_TRUE(player->swapSound);
    EXPECT_FALSE(launcher.EnableChangeToNext());
    launcher.Shoot();
    EXPECT_EQ(launcher.Rockets(BulletType::Default)->Count(), Vexmoor::Weapons::RocketLauncher::POOL_SIZE)
        << "no rocket leaves an empty launcher";
}

TEST_F(RocketLauncherTest, ATakenRocketStartsAFreshLifeAndAFullPoolGrowsByOne)
{
    RocketLauncher& launcher = Launcher(3);
    PlaceSolidWall({0.0f, 1.0f, 6.0f});
    launcher.Shoot();
    Rocket* first = Flying(launcher);
    // The first rocket must be back before the pool is asked, or Get() would answer another copy.
    ASSERT_GE(StepUntil([&] { return !first->gameObject()->activeSelf(); }, 100), 0);

    Vexmoor::Pool<Rocket>& rockets = *launcher.Rockets(BulletType::Default);
    Rocket* again = rockets.Get();
    ASSERT_EQ(again, first) << "the first free copy";
    // From here to the particle count: what the first flight set must be gone, or the rocket would
    // start its next life with an old timer, speed or smoke.
    EXPECT_FALSE(again->IsLaunchPending());
    EXPECT_FALSE(again->TimeOutTimer().IsActive());
    EXPECT_FLOAT_EQ(again->TimeOutTimer().time(), 0.0f);
    const engine::Rigidbody* body = again->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), engine::Vector3::zero());
    EXPECT_FALSE(again->smokeParticle->isPlaying());
    EXPECT_EQ(again->smokeParticle->particleCount(), 0);

    // `again` is in use already, so this takes a second copy and the count stays. The Get() after
    // it finds no free one, and the pool adds a copy instead of answering null.
    rockets.Get();
    EXPECT_EQ(rockets.Count(), Vexmoor::Weapons::RocketLauncher::POOL_SIZE);
    rockets.Get();
    EXPECT_EQ(rockets.Count(), Vexmoor::Weapons::RocketLauncher::POOL_SIZE + 1);
}

TEST_F(RocketLauncherTest, TheGameOverEmptiesThePoolsUntilTheNextReset)
{
    RocketLauncher& launcher = Launcher(3);
    launcher.OnGameOver();
    // The pool itself is gone, not just empty, so callers have to expect null after a game over.
    EXPECT_EQ(launcher.Rockets(BulletType::Default), nullptr);
    launcher.Shoot();
    EXPECT_EQ(SavedRockets(), 3) << "nothing to fire, nothing spent";
    // ResetWeapon() is a routine that works across frames: the player runs it, and three steps are
    // enough for the pool to exist again.
    player->StartRoutine(launcher.ResetWeapon(nullptr));
    h.Steps(3);
    ASSERT_NE(launcher.Rockets(BulletType::Default), nullptr);
}

} // namespace
