/*
 * Fires a bow in a stepped simulation and follows each arrow from the draw, through flight and
 * hit, until it is back in its pool. Bow() builds and raises the weapon, Loose() presses, steps,
 * releases and steps on until the string changes, and the pointer it returns is then watched by
 * the test. An arrow counts as back in the pool once its game object is inactive. Frame counts
 * stand for time at 0.02 s each. A second shot needs RELOAD_FRAMES to pass first, since no draw
 * starts without an arrow on the string.
 */
#include "LaunchersTestSupport.h"

#include "engine/render/LineRenderer.h"
#include "game/weapons/ArrowObject.h"
#include "game/weapons/Rambow.h"
#include "game/weapons/animations/WeaponAnimation.h"
#include "game/world/ParticleSettings.h"

using Vexmoor::Weapons::ArrowObject;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::Rambow;
using Vexmoor::Weapons::WeaponType;

namespace {

// Frames from a release to the loose clip event, and from the loose to the next arrow on the string.
constexpr int LOOSE_FRAMES = 12;
// 45 frames are 0.9 s; the tests step this long before they expect CurrentArrow() to be set again.
constexpr int RELOAD_FRAMES = 45;

class RambowTest : public launchertest::LaunchersTest
{
protected:
    // The cast is to a reference, so a definition that builds some other weapon throws
    // std::bad_cast here instead of giving a null bow to the test.
    Rambow& Bow() { return dynamic_cast<Rambow&>(BuildAndRaise(OwnedDefinition(launchertest::RAMBOW, 1))); }

    // Draws for `frames`, releases and lets the loose happen; answers the arrow that left.
    ArrowObject* Loose(Rambow& bow, int frames)
    {
        // Read before the press: this pointer is both the result and the mark against which the
        // loose is recognised.
        ArrowObject* arrow = bow.CurrentArrow();
        bow.Shoot();
        h.Steps(frames);
        bow.ReleaseShoot();
        // The loose shows as CurrentArrow() becoming null or another arrow. The wait is bounded at
        // 24 frames.
        StepUntil([&] { return bow.CurrentArrow() != arrow; }, LOOSE_FRAMES * 2);
        return arrow;
    }

    // A target on the hit-volume layer with a kinematic body, so that a hit reports its transform.
    weapontest::TestTarget& MovableTarget(const engine::Vector3& position,
                                          const engine::Vector3& size = {2.0f, 2.0f, 0.4f})
    {
        weapontest::TestTarget& target = PlaceTarget(position, size);
        // Kinematic, so neither gravity nor the arrow's hit moves the target: its position is what
        // the test sets.
        target.gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return target;
    }
};

TEST_F(RambowTest, TheLooseImpulseGrowsWithTheDrawAndTheArrowsPushGrowsWithItsSpeed)
{
    struct Case
    {
        int drawFrames;
        float speed;
        float push;
    };
    Rambow& bow = Bow();
    const Vexmoor::Weapons::BulletSettings& bullet = bow.weaponSettings->bullets[0];
    const float mass = bow.CurrentArrow()->GetComponent<engine::Rigidbody>()->mass();
    weapontest::TestTarget& target = MovableTarget({0.0f, 1.2f, 4.0f}, {4.0f, 4.0f, 0.4f});
    // Frames that fill throwTime, cut to a whole number, plus five so that the draw is surely
    // complete. A throwTime of 1 s would give 50 + 5 = 55.
    const int drawn = static_cast<int>(bullet.throwTime / 0.02f) + 5;
    // An impulse changes speed by force divided by mass, so the shortest draw should give Min /
    // mass and the full one Max / mass.
    for (Case c : {Case{1, bullet.throwForce.Min() / mass, 100.0f},
                   Case{drawn, bullet.throwForce.Max() / mass, 1000.0f}}) {
        // Both cases share one target; without this the second would find two hits and fail the
        // size check.
        target.received.clear();
        h.Steps(RELOAD_FRAMES);
        ASSERT_NE(bow.CurrentArrow(), nullptr);
        ArrowObject* arrow = Loose(bow, c.drawFrames);
        ASSERT_TRUE(arrow->IsFlying()) << c.drawFrames << " frames of draw";
        EXPECT_NEAR(arrow->GetComponent<engine::Rigidbody>()->velocity().z, c.speed, 0.5f);
        EXPECT_EQ(arrow->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::GRENADE);
        // StepUntil answers the frames it took, and a negative number when the condition never
        // held within the limit.
        ASSERT_GE(StepUntil([&] { return !arrow->IsFlying(); }, 200), 0);
        ASSERT_EQ(target.received.size(), 1u);
        EXPECT_FLOAT_EQ(target.received[0].damage, 0.0f) << "an arrow deals no damage of its own";
        EXPECT_NEAR(target.received[0].force.amount, c.push, 25.0f);
        EXPECT_TRUE(target.received[0].ragdollSpine);
        EXPECT_EQ(target.received[0].aggressor, arrow) << "the arrow, not the bow";
    }
    // Two arrows have left by now, and the count is still the 1 that Bow() asked for.
    EXPECT_EQ(game->GetWeapon(WeaponType::Rambow).GetBullets(BulletType::Default), 1)
        << "arrows are unlimited";
}

TEST_F(RambowTest, AnArrowSticksIntoAMovingTargetFollowsItAndGoesBackToItsPoolFiveSecondsLater)
{
    Rambow& bow = Bow();
    weapontest::TestTarget& target = MovableTarget({0.0f, 1.2f, 10.0f});
    ArrowObject* arrow = Loose(bow, 70);
    ASSERT_GE(StepUntil([&] { return !arrow->IsFlying(); }, 200), 0);
    ASSERT_EQ(arrow->Target(), target.transform());
    // The target is 0.4 deep, so its near face lies at 10.0 - 0.2 = 9.8, and the sink depth is
    // counted from there.
    EXPECT_NEAR(arrow->transform()->position().z, 10.0f - 0.2f - ArrowObject::SINK_DEPTH, 0.01f)
        << "sunk into it";
    const engine::Vector3 offset = arrow->transform()->position() - target.transform()->position();

    // Slides the target 0.03 sideways a frame, to x = 3.0 after 100 frames. The offset is checked
    // after each single step, so an arrow lagging by one frame would already fail.
    for (int i = 1; i <= 100; ++i) {
        target.transform()->SetPosition({0.03f * static_cast<float>(i), 1.2f, 10.0f});
        h.Step();
        ASSERT_TRUE(arrow->gameObject()->activeSelf());
        ASSERT_LT(engine::Vector3::Distance(arrow->transform()->position() - target.transform()->position(),
                                            offset),
                  0.0001f)
            << "frame " << i;
    }
    // The 100 frames of sliding count towards the stick time too: 150 more would make 250 * 0.02 =
    // 5.0 s.
    const int left = StepUntil([&] { return !arrow->gameObject()->activeSelf(); }, 300);
    EXPECT_NEAR(static_cast<float>(left + 100) * 0.02f, ArrowObject::STICK_TIME, 0.1f);
}

TEST_F(RambowTest, TheImpactIsTheBowsBulletCapturedAtTheLooseWhateverThePlayerHoldsAtTheHit)
{
    Rambow& bow = Bow();
    Vexmoor::Weapons::BulletSettings& bullet = bow.weaponSettings->bullets[0];
    // This reference holds the effect while the setting is null, and gives it back at the end.
    const engine::Ref<Vexmoor::ParticleSettings> impact = bullet.missingShotParticle;
    ASSERT_TRUE(impact);
    PlaceSolidWall({0.0f, 1.0f, 12.0f});
    ArrowObject* arrow = Loose(bow, 70);
    EXPECT_EQ(arrow->ImpactEffect(), impact.get());
    // Cleared between loose and hit: an arrow that looked up the setting only on impact would find
    // nothing, and the active count would not rise.
    bullet.missingShotParticle = nullptr;
    ASSERT_EQ(player->CurrentWeapon(), nullptr) << "the player holds nothing at the hit";
    const int before = particles->ActiveCount();
    ASSERT_GE(StepUntil([&] { return !arrow->IsFlying(); }, 200), 0);
    EXPECT_EQ(particles->ActiveCount(), before + 1);
    bullet.missingShotParticle = impact;
}

TEST_F(RambowTest, AnArrowThatHitsNothingGoesBackToItsPoolAfterItsFlightTimeOut)
{
    Rambow& bow = Bow();
    // Tilts the view steeply upwards, so that the arrow meets nothing and only the time-out can
    // end its flight.
    oscillation->transform()->SetLocalRotation(engine::Quaternion::Euler(-80.0f, 0.0f, 0.0f));
    ArrowObject* arrow = Loose(bow, 70);
    ASSERT_TRUE(arrow->IsFlying());
    const int steps = StepUntil([&] { return !arrow->gameObject()->activeSelf(); }, 700);
    ASSERT_GE(steps, 0) << "never timed out";
    EXPECT_NEAR(static_cast<float>(steps) * 0.02f, ArrowObject::FLIGHT_TIME_OUT, 0.2f);
}

TEST_F(RambowTest, AnArrowTakenAgainFromThePoolGoesOnTheStringAsAFreshOne)
{
    Rambow& bow = Bow();
    MovableTarget({0.0f, 1.2f, 8.0f});
    ArrowObject* first = Loose(bow, 70);
    ASSERT_GE(StepUntil([&] { return !first->gameObject()->activeSelf(); }, 400), 0) << "stuck, then gone";
    h.Steps(RELOAD_FRAMES);
    // The string holds a second arrow, taken while the first was still in use. It has to leave
    // before the bow asks the pool again and gets the first one back.
    Loose(bow, 5);
    h.Steps(RELOAD_FRAMES);
    ASSERT_EQ(bow.CurrentArrow(), first) << "the first free copy";
    const engine::Rigidbody* body = first->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), engine::Vector3::zero());
    EXPECT_TRUE(first->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(first->GetComponentInChildren<engine::TrailRenderer>(true)->enabled());
    EXPECT_FALSE(first->DisappearTimer().IsActive());
    EXPECT_FALSE(first->IsFlying());
    EXPECT_EQ(first->Target(), nullptr);
    EXPECT_EQ(first->ImpactEffect(), nullptr);
    EXPECT_EQ(first->transform()->localScale(), engine::Vector3::one());
    // The loose moved the arrow to the GRENADE layer, so this shows that the pool or the string
    // put it back.
    EXPECT_EQ(first->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::WEAPON);
    EXPECT_LT(engine::Vector3::Distance(first->transform()->localPosition(), Rambow::ARROW_LOCAL_POSITION),
              0.0001f);
}

TEST_F(RambowTest, AStuckArrowWhoseTargetIsDestroyedStaysWhereItIsUntilItsTimeRunsOut)
{
    Rambow& bow = Bow();
    weapontest::TestTarget& target = MovableTarget({0.0f, 1.2f, 8.0f});
    ArrowObject* arrow = Loose(bow, 70);
    ASSERT_GE(StepUntil([&] { return !arrow->IsFlying(); }, 200), 0);
    const engine::Vector3 stuck = arrow->transform()->position();
    // Destroys the target at once, not at the end of the frame, so the ten steps below run with
    // the arrow's target already gone.
    engine::DestroyImmediate(target.gameObject());
    h.Steps(10);
    EXPECT_EQ(arrow->Target(), nullptr);
    EXPECT_EQ(arrow->transform()->position(), stuck);
    EXPECT_GE(StepUntil([&] { return !arrow->gameObject()->activeSelf(); }, 300), 0);
}

TEST_F(RambowTest, NoDrawStartsWhileTheBowReloadsAndASwapDuringTheReloadStillBringsAnArrow)
{
    Rambow& bow = Bow();
    Loose(bow, 5);
    h.Steps(5);
    ASSERT_TRUE(bow.AnimatorController()->IsReloading());
    bow.Shoot();
    EXPECT_FALSE(bow.IsDrawing()) << "no arrow on the string yet";
    bow.Lower();
    // Cuts the reload after about five of its frames, so its clip cannot deliver the arrow. Rise()
    // has to do it, and the check below follows with no step between.
    bow.gameObject()->SetActive(false);
    h.Steps(5);
    bow.gameObject()->SetActive(true);
    bow.Rise();
    ASSERT_NE(bow.CurrentArrow(), nullptr);
    h.Steps(20);
    bow.Shoot();
    EXPECT_TRUE(bow.IsDrawing());
}

} // namespace
