// Physics props and destructibles of the content pack: the pushed crate and its rest countdown, the
// explosive barrel, the explosive car, the breakable plank door, and the level's breakable door broken by
// the explosions the manager resolves.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/enemies/HitVolumes.h"
#include "game/level/DestructibleDoor.h"
#include "game/level/LevelAction.h"
#include "game/weapons/ArrowObject.h"
#include "game/world/AttackablePhysicProp.h"
#include "game/world/DestructibleProp.h"
#include "game/world/ExplosiveCar.h"
#include "game/world/ExplosiveObject.h"
#include "game/world/ParticleSettings.h"
#include "tests/game/world/WorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::DamageType;

constexpr const char* CRATE = "templates/props/Crate.template.json";
constexpr const char* BARREL = "templates/props/Barrel.template.json";
constexpr const char* CAR = "templates/props/Car.template.json";
constexpr const char* PLANK_DOOR = "templates/props/Plank Door.template.json";

class PropTest : public WorldTest
{
protected:
    // The props stand on a floor.
    void SetUp() override
    {
        WorldTest::SetUp();
        MakeFloor();
    }
    // A prop of the pack, started, with the effects it loads ready.
    engine::GameObject* Place(const std::string& path, const Vector3& position)
    {
        engine::GameObject* prop = Spawn(path, position);
        // The steps let the prop start and its effects load; a test that damages it straight away
        // relies on both.
        h.Steps(4);
        return prop;
    }
    // Builds a Raycast blow whose push of 100 follows the given direction. Tests that need another
    // kind of blow change the type or the aggressor on the returned copy.
    static TestDamage Shot(float amount, const Vector3& at, const Vector3& direction = Vector3::forward())
    {
        TestDamage shot(DamageType::Raycast, amount);
        shot.position = at;
        shot.direction = direction;
        shot.force = Vexmoor::Force(100, direction, engine::ForceMode::Impulse, false);
        return shot;
    }
    // Adds one-shots and started instances, so the count does not depend on which way a prop plays
    // its sound. It counts plays recorded, not sounds still audible.
    std::size_t Played(const std::string& path)
    {
        return engine::Audio::system().RecordCount(engine::AudioRecordKind::OneShot, path) +
               engine::Audio::system().RecordCount(engine::AudioRecordKind::Started, path);
    }
};

// ---- crates ---------------------------------------------------------------------------------------------

TEST_F(PropTest, APushedCrateRestsFiveSecondsAfterItsLatestPush)
{
    engine::GameObject* crate = Place(CRATE, {0, 0.5f, 0});
    auto* prop = crate->GetComponent<Vexmoor::AttackablePhysicProp>();
    engine::Rigidbody* body = prop->GetRigidbody();
    EXPECT_TRUE(body->isKinematic()) << "at rest until pushed";

    // An immediate push: direction x force x 0.05 / mass as an impulse (10 kg: 100 gives 0.05 m/s).
    prop->AddForce(100, Vector3::right());
    // No step has run since the push: AddForce itself frees the body and sets its speed.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(body->velocity().x, 0.05f, 1e-4f);
    // Uses up four of the first countdown's five seconds, so that the second push falls inside it.
    h.Steps(FramesOf(4.0f));
    // A push at a point goes through the physics manager, at the next step.
    prop->AddForce(50, crate->transform()->position(), Vector3::forward());
    EXPECT_EQ(physics->queuedCount(), 1);
    // Now 8.9 s after the first push but only 4.9 s after the second. A countdown that was not
    // restarted would have put the crate away at 5 s.
    h.Steps(FramesOf(4.9f));
    EXPECT_TRUE(crate->activeSelf()) << "the second push postponed the rest";
    // Brings the time since the second push to 5.2 s, just past its five seconds.
    h.Steps(FramesOf(0.3f));
    EXPECT_FALSE(crate->activeSelf());
}

TEST_F(PropTest, APropPutAwayMidCountdownStartsItsNextLifeAtRest)
{
    engine::GameObject* crate = Place(CRATE, {0, 0.5f, 0});
    auto* prop = crate->GetComponent<Vexmoor::AttackablePhysicProp>();
    // By the same formula 400 x 0.05 / 10 gives 2 m/s upwards, so the crate has both a speed and a
    // countdown to lose when it is put away.
    prop->AddForce(400, Vector3::up());
    h.Steps(FramesOf(3.0f));
    // Switching off and on again with no step between: the reset has to come from the activation
    // change itself, not from a later update.
    crate->SetActive(false);
    crate->SetActive(true);
    EXPECT_TRUE(prop->GetRigidbody()->isKinematic());
    EXPECT_EQ(prop->GetRigidbody()->velocity(), Vector3::zero());
    // Seven seconds after the push in all, well beyond the five at which the old countdown would
    // have ended.
    h.Steps(FramesOf(4.0f));
    EXPECT_TRUE(crate->activeSelf()) << "the former life's countdown does not run on";
}

// ---- barrels --------------------------------------------------------------------------------------------

TEST_F(PropTest, ABarrelShotDownToItsIgnitionLevelBurnsAndBlowsUpFiveSecondsLaterOnce)
{
    engine::GameObject* object = Place(BARREL, {0, 0, 0});
    auto* barrel = object->GetComponent<Vexmoor::ExplosiveObject>();
    // A collider with a recorder, 3 m from the barrel, keeps each blow it receives; its list shows
    // when the blast arrives and how often.
    DamageRecorder& bystander = *Spawn(R"({"name": "Bystander", "components": [{"type": "BoxCollider"},
        {"type": "WorldTestDamageRecorder"}]})",
                                       {3, 0.5f, 0})
                                     ->GetComponent<DamageRecorder>();

    // A full barrel has 50, so 10 leaves 40, the level at which it catches fire.
    barrel->ApplyDamage(Shot(10, {0, 0.6f, -0.35f}));
    EXPECT_FLOAT_EQ(barrel->Health(), 40.0f);
    EXPECT_TRUE(barrel->IsBurning()) << "at exactly the ignition level";
    EXPECT_EQ(particles->ActiveCount(), 1) << "the impact";
    // Stops just short of the five seconds, so the checks below show that burning alone neither
    // hides the barrel nor hurts the bystander.
    h.Steps(FramesOf(4.8f));
    EXPECT_TRUE(barrel->isActiveAndEnabled());
    EXPECT_TRUE(bystander.blows.empty());

    // Allows up to 5.3 s in total, which leaves room for frame rounding around the five-second
    // mark.
    ASSERT_TRUE(StepUntil([&] { return !barrel->isActiveAndEnabled(); }, FramesOf(0.5f)));
    EXPECT_FALSE(object->GetComponent<engine::MeshRenderer>()->enabled()) << "the barrel's renderer hides";
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(Played("event:/Sounds/Ambient/Barrel Explosion"), 1u);
    // The barrel only queues its explosion; the manager deals the damage on a later step, so the
    // bystander's blow cannot be checked at once.
    h.Steps(2);
    ASSERT_EQ(bystander.blows.size(), 1u);
    EXPECT_EQ(bystander.blows[0].type, DamageType::Explosion);
    EXPECT_EQ(bystander.blows[0].amount, 50.0f);

    // Spent: it ignores every later damage and explodes no more.
    barrel->ApplyDamage(Shot(100, {0, 0.6f, -0.35f}));
    barrel->Kill();
    h.Steps(3);
    // Still 40: the blast that ended the countdown took no health, and neither the 100 damage nor
    // the kill afterwards changed it.
    EXPECT_FLOAT_EQ(barrel->Health(), 40.0f);
    EXPECT_EQ(bystander.blows.size(), 1u);
}

TEST_F(PropTest, WhatABarrelTakesDependsOnWhatHitsIt)
{
    // One blow and its expected outcome: pushed means the body has stopped being kinematic, and
    // impacts is the number of particle effects the blow adds.
    struct Case
    {
        const char* name;
        DamageType type;
        bool arrow;
        float healthAfter;
        bool pushed;
        int impacts;
    };
    // Each blow deals 20 to a fresh barrel of 50. The shot leaves 50 - 20 = 30, pushes and shows
    // an impact; the melee blow does none of these; the arrow pushes but costs no health and shows
    // nothing.
    const Case cases[] = {
        {"a shot", DamageType::Raycast, false, 30.0f, true, 1},
        {"a melee blow", DamageType::Hit, false, 50.0f, false, 0},
        {"an arrow", DamageType::Raycast, true, 50.0f, true, 0},
    };
    engine::GameObject* bow = engine::GameObject::Create("Arrow");
    auto* arrow = bow->AddComponent<Vexmoor::Weapons::ArrowObject>();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* barrel = Place(BARREL, {0, 0, 0})->GetComponent<Vexmoor::ExplosiveObject>();
        // Effects of an earlier case may still be active, so each case compares with its own
        // starting count. No step runs between the two readings, so none can end meanwhile.
        const int impactsBefore = particles->ActiveCount();
        TestDamage blow = Shot(20, {0, 0.6f, -0.35f});
        blow.type = test.type;
        // An arrow arrives with the same damage type as a shot; the aggressor is the sole
        // difference between those two cases.
        blow.aggressor = test.arrow ? arrow : nullptr;
        barrel->ApplyDamage(blow);
        EXPECT_FLOAT_EQ(barrel->Health(), test.healthAfter);
        EXPECT_EQ(!barrel->GetRigidbody()->isKinematic(), test.pushed);
        EXPECT_EQ(particles->ActiveCount() - impactsBefore, test.impacts);
        // The next case places its barrel on this same spot, so the old one is removed and a step
        // passes before that.
        engine::Destroy(barrel->gameObject());
        h.Step();
    }
}

TEST_F(PropTest, ABarrelShotToNothingExplodesAtOnceAndSetsOffTheNextOnALaterFrame)
{
    auto* first = Place(BARREL, {0, 0, 0})->GetComponent<Vexmoor::ExplosiveObject>();
    // Two metres away, within reach of the first barrel's blast.
    auto* second = Place(BARREL, {2, 0, 0})->GetComponent<Vexmoor::ExplosiveObject>();
    // Takes the full 50 in one blow, so no burning countdown comes between the hit and the
    // explosion.
    first->ApplyDamage(Shot(50, {0, 0.6f, -0.35f}));
    EXPECT_TRUE(first->IsDead());
    EXPECT_FALSE(first->isActiveAndEnabled()) << "at once, burning or not";
    // The explosion is queued but not yet resolved, so the second barrel is still untouched here.
    EXPECT_EQ(explosions->QueuedCount(), 1);
    // Resolves the first blast. That kills the second barrel, which queues its own explosion
    // during this same step, so the count checked below is one again and not zero.
    h.Step();
    EXPECT_FALSE(second->isActiveAndEnabled()) << "the first's blast took the second's 50";
    EXPECT_EQ(explosions->QueuedCount(), 1) << "the second waits for its own frame";
    h.Step();
    EXPECT_EQ(explosions->QueuedCount(), 0);
}

TEST_F(PropTest, ABarrelWithoutARendererPutsItsObjectAwayWhenItExplodes)
{
    engine::GameObject* object = Place(BARREL, {0, 0, 0});
    auto* barrel = object->GetComponent<Vexmoor::ExplosiveObject>();
    // Removed immediately, because Explode follows in the same frame and must find no renderer to
    // hide.
    engine::DestroyImmediate(object->GetComponent<engine::MeshRenderer>());
    barrel->Explode();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(explosions->QueuedCount(), 1);
}

// ---- cars -----------------------------------------------------------------------------------------------

class CarTest : public PropTest
{
protected:
    // The base fixture has to run first, since Place steps the world it prepares. The parts are
    // looked up once here and then read throughout the tests.
    void SetUp() override
    {
        PropTest::SetUp();
        car = Place(CAR, {0, 0, 0});
        explosive = car->GetComponent<Vexmoor::ExplosiveCar>();
        volume = car->GetComponentInChildren<Vexmoor::StaticHitMesh>();
        frontFire = Child("Fire Front")->GetComponent<engine::ParticleSystem>();
        backFire = Child("Fire Back")->GetComponent<engine::ParticleSystem>();
    }
    engine::GameObject* Child(const std::string& name) { return car->transform()->Find(name)->gameObject(); }
    // Damage enters through the hit mesh below the car, as the tests never damage the ExplosiveCar
    // directly; its health then shows that the volume passes the blow on.
    void Hit(float amount, const Vector3& at, DamageType type = DamageType::Raycast)
    {
        TestDamage blow = Shot(amount, at);
        blow.type = type;
        volume->ApplyDamage(blow);
    }

    engine::GameObject* car = nullptr;
    Vexmoor::ExplosiveCar* explosive = nullptr;
    Vexmoor::StaticHitMesh* volume = nullptr;
    engine::ParticleSystem* frontFire = nullptr;
    engine::ParticleSystem* backFire = nullptr;
};

TEST_F(CarTest, ACarHitBelowItsIgnitionLineBurnsNearTheHitAndEachHitPostponesTheBlast)
{
    // Leaves 100 - 20 = 80, which is above the ignition line; the second blow brings it to 60,
    // which is below. Both land at z = -2, the rear end, so the back fire is the one to light.
    Hit(20, {0, 1, -2});
    EXPECT_FLOAT_EQ(explosive->Health(), 80.0f);
    EXPECT_FALSE(explosive->IsFire());
    EXPECT_EQ(particles->ActiveCount(), 1) << "the hit effect of a shot";
    Hit(20, {0, 1, -2});
    EXPECT_TRUE(explosive->IsFire());
    EXPECT_TRUE(backFire->isPlaying()) << "the fire spot nearest the hit";
    EXPECT_FALSE(frontFire->isPlaying());

    // Hits every 2 s keep the 2.5 s countdown from ending.
    for (int i = 0; i < 3; ++i) {
        // Two seconds is less than the 2.5 s countdown, but the hits together span six. Without a
        // restart at each hit the car would blow up during the second wait.
        h.Steps(FramesOf(2.0f));
        EXPECT_FALSE(explosive->IsExploded()) << "hit " << i;
        // Three hits of 5 take the health from 60 to 45, so damage alone cannot set the car off.
        // They land at the front, which would light the front fire if a second one were allowed.
        Hit(5, {0, 1, 2});
    }
    EXPECT_FALSE(frontFire->isPlaying()) << "one fire only";
    // Counted from the last hit: 2.5 s plus a small margin.
    ASSERT_TRUE(StepUntil([&] { return explosive->IsExploded(); }, FramesOf(2.7f)));
    // The countdown's blast clears the remaining 45, unlike a barrel, which keeps its health when
    // it burns out.
    EXPECT_EQ(explosive->Health(), 0.0f);
    // StepUntil returns as soon as the car has exploded, before a further step can resolve the
    // queued blast.
    EXPECT_EQ(explosions->QueuedCount(), 1);
}

TEST_F(CarTest, ACarsExplosionWrecksItOnceAndHidesWhatItCarries)
{
    int deaths = 0;
    explosive->OnDead.Add([&deaths](Vexmoor::IMortal&) { ++deaths; });
    const int impactsBefore = particles->ActiveCount();
    // 150 is more than the car's 100, so it explodes within this call and the checks below need no
    // step.
    Hit(150, {0, 1, 0}, DamageType::Explosion);
    EXPECT_EQ(particles->ActiveCount(), impactsBefore) << "no hit effect for an explosion";
    EXPECT_TRUE(explosive->IsExploded());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Played("event:/Sounds/Ambient/Car Explosion"), 1u);
    EXPECT_TRUE(Child("Car Explosion")->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(car->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
              Asset<engine::Material>("settings/props/materials/Car Wreck.asset.json"));
    EXPECT_FALSE(volume->enabled());
    EXPECT_FALSE(volume->Collider()->enabled()) << "nothing can hit the wreck";
    for (const char* hidden : {"Fire Front", "Fire Back", "Windscreen", "Headlights"})
        EXPECT_FALSE(Child(hidden)->activeSelf()) << hidden;

    // The wreck takes nothing more and explodes no more.
    Hit(50, {0, 1, 0});
    // Asks for the explosion directly as well, so both the damage path and the explicit call are
    // shown to do nothing on a wreck.
    explosive->Exploit();
    // Time for the first explosion to leave the queue; a repeated one would also show in the death
    // and sound counts.
    h.Steps(3);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Played("event:/Sounds/Ambient/Car Explosion"), 1u);
    EXPECT_EQ(explosions->QueuedCount(), 0) << "its one explosion was resolved";
}

// ---- breakable props and doors --------------------------------------------------------------------------

TEST_F(PropTest, APlankDoorShowsItsFirstHitAndBreaksAtTheSecond)
{
    engine::GameObject* door = Place(PLANK_DOOR, {0, 0, 5});
    auto* plank = door->GetComponent<Vexmoor::DestructibleProp>();
    auto* renderer = door->GetComponent<engine::MeshRenderer>();
    int deaths = 0;
    plank->OnDead.Add([&deaths](Vexmoor::IMortal&) { ++deaths; });

    plank->ApplyDamage(Shot(30, {0, 1, 4.9f}));
    EXPECT_EQ(renderer->sharedMaterial(),
              Asset<engine::Material>("settings/props/materials/Plank Damaged.asset.json"));
    EXPECT_EQ(particles->ActiveCount(), 1);
    // Checks that the hit sound is audible now, as the later check that it was cut would otherwise
    // prove nothing.
    EXPECT_EQ(engine::Audio::system().AudibleInstanceCount("event:/Sounds/Props/Plank Hit"), 1u);
    EXPECT_FALSE(plank->IsDead());

    // Comes with no step after the first hit, so that hit's sound and impact effect are both still
    // running.
    plank->ApplyDamage(Shot(30, {0, 1, 4.9f}));
    EXPECT_TRUE(plank->IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(door->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(door->transform()->Find("Splinters")->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(particles->ActiveCount(), 1) << "the breaking hit shows no impact";
    // The sound check needs a step after the breaking blow before the stopped instance no longer
    // counts as audible.
    h.Step();
    EXPECT_EQ(engine::Audio::system().AudibleInstanceCount("event:/Sounds/Props/Plank Hit"), 0u)
        << "the hit sound still playing is cut";
    EXPECT_EQ(Played("event:/Sounds/Props/Plank Break"), 1u);
    plank->ApplyDamage(Shot(30, {0, 1, 4.9f}));
    EXPECT_EQ(deaths, 1) << "broken once";
}

TEST_F(PropTest, TheLevelsBreakableDoorGivesWayToExplosionsOnlyAfterItsStep)
{
    // The door's renderer field refers to id 2, the MeshRenderer of the same description, and its
    // health of 100 is what the blasts below are measured against.
    engine::GameObject* gate =
        Spawn(R"({"name": "Gate", "components": [{"type": "BoxCollider", "fields": {"size": [6, 3, 0.5]}},
        {"type": "MeshRenderer", "id": 2}, {"type": "DestructibleDoor", "fields": {"m_renderer": {"ref": 2}, "m_maxHealth": 100}}]})",
              {0, 1.5f, 3});
    auto* door = gate->GetComponent<Vexmoor::DestructibleDoor>();
    Vexmoor::ExplosionManager::Explosion(60, 0, 4, Vector3::zero(), nullptr, {});
    // Resolves this blast while the door still waits for its action, so it is used up and cannot
    // add to the damage counted later.
    h.Step();
    EXPECT_FLOAT_EQ(door->Health(), 100.0f) << "a closed step's door takes nothing";

    Vexmoor::LevelAction step;
    step.type = Vexmoor::ActionType::DestroyDoor;
    // From here on the door accepts damage; the action type must match the one a DestructibleDoor
    // answers to.
    door->ReceiveAction(step);
    // Both blasts are queued in the same frame to show that the manager spreads them over the
    // following steps.
    for (int blast = 0; blast < 2; ++blast)
        Vexmoor::ExplosionManager::Explosion(60, 0, 4, Vector3::zero(), nullptr, {});
    // The first blast takes 100 - 60 = 40; the second stays queued, and on the next step its 60
    // exceeds what is left.
    h.Step();
    EXPECT_FLOAT_EQ(door->Health(), 40.0f) << "one blast a frame";
    h.Step();
    EXPECT_TRUE(door->IsDead());
    EXPECT_FALSE(gate->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(gate->GetComponent<engine::MeshRenderer>()->enabled());
    // Breaking the door has also reported its action as completed, which is how the level learns
    // that the step is done.
    EXPECT_TRUE(Vexmoor::GameManager::ConsumeCompletedAction(Vexmoor::ActionType::DestroyDoor));
}

} // namespace
