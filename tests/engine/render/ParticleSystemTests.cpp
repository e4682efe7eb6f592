/*
 * Checks the life of particle systems frame by frame: emission, ageing, stopping, pausing, child
 * systems, collisions and cloning. Most tests build an idle burst effect with one helper, adjust
 * its modules, start it and then step a harness whose frames last 0.02 s, so the expected counts
 * follow from adding up frames. A Watcher script on the same object records the callbacks it
 * receives by name, such as "stopped" or "collision:Wall". Collision tests supply their own query
 * function, which stands for the physics side.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"

using engine::ParticleSystem;
using engine::ParticleSystemStopAction;
using engine::ParticleSystemStopBehavior;
using engine::Vector3;
using rendertest::Watcher;

namespace {

// A one-shot effect: a burst of `count` particles at the start of a cycle of `duration` seconds,
// no continuous emission. Not played until asked.
ParticleSystem* MakeBurst(const char* name, int count, float lifetime, float duration = 0.1f)
{
    engine::GameObject* object = engine::GameObject::Create(name);
    // Activating an object starts a system that plays on awake, so the object stays inactive until
    // playOnAwake has been turned off and the modules are filled in.
    object->SetActive(false);
    ParticleSystem* system = object->AddComponent<ParticleSystem>();
    system->main().playOnAwake = false;
    system->main().loop = false;
    system->main().duration = duration;
    system->main().startLifetime = lifetime;
    system->main().startSpeed = 0.0f;
    system->emission().rateOverTime = 0.0f;
    // The count is held as a curve constant, hence the cast to float; the cloning test reads it
    // back as count.constant.
    system->emission().bursts.push_back({0.0f, static_cast<float>(count), 1, 0.01f});
    object->SetActive(true);
    return system;
}

TEST(ParticleSystem, ParticlesLiveTheirLifetimeThenTheSystemStopsAndCallsBackOnce)
{
    engine::testing::Harness h; // 0.02 s per frame
    ParticleSystem* system = MakeBurst("Blood", 5, 0.1f);
    system->main().stopAction = ParticleSystemStopAction::Callback;
    Watcher* watcher = system->gameObject()->AddComponent<Watcher>();
    watcher->SetEnabled(false); // the stop callback reaches disabled scripts too

    EXPECT_FALSE(system->IsAlive());
    system->Play();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(system->IsAlive());
    // The burst comes out during this step, not inside Play, and its particles are not aged in the
    // step that emits them.
    h.Step();
    EXPECT_EQ(system->particleCount(), 5);

    // Emitted in the first frame, the particles age through the next five frames (0.1 s).
    h.Steps(4);
    EXPECT_EQ(system->particleCount(), 5);
    EXPECT_TRUE(system->isPlaying());
    // The sixth step is the fifth one of ageing: 5 * 0.02 s reaches the 0.1 s lifetime, the
    // particles die, and the stop callback runs in the same step.
    h.Step();
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
    EXPECT_FALSE(system->IsAlive());
    EXPECT_EQ(watcher->Count("stopped"), 1);

    // A stopped system must not report its stop again on later frames.
    h.Steps(5);
    EXPECT_EQ(watcher->Count("stopped"), 1);
}

TEST(ParticleSystem, StopActionsRunWhenTheLastParticleHasDied)
{
    // Expected state after the effect has ended: whether the object is still active, whether it
    // still exists, and how many stop callbacks arrived.
    struct Case
    {
        ParticleSystemStopAction action;
        bool activeAfter;
        bool aliveAfter;
        int callbacks;
    };
    const Case cases[] = {
        {ParticleSystemStopAction::None, true, true, 0},
        {ParticleSystemStopAction::Disable, false, true, 0},
        {ParticleSystemStopAction::Destroy, false, false, 0},
        {ParticleSystemStopAction::Callback, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // A fresh harness for each case keeps one case's objects out of the next.
        engine::testing::Harness h;
        ParticleSystem* system = MakeBurst("Spark", 2, 0.04f, 0.05f);
        system->main().stopAction = c.action;
        Watcher* watcher = system->gameObject()->AddComponent<Watcher>();
        // The Destroy case removes the object together with its watcher, so existence is tested
        // through a Ref and the watcher is read only while the object lives.
        engine::Ref<engine::GameObject> object = system->gameObject();
        system->Play();
        // Ten steps cover 0.2 s, well past both the 0.04 s lifetime and the 0.05 s cycle.
        h.Steps(10);
        ASSERT_EQ(static_cast<bool>(object), c.aliveAfter);
        if (object) {
            EXPECT_EQ(object->activeSelf(), c.activeAfter);
            EXPECT_EQ(watcher->Count("stopped"), c.callbacks);
        }
    }
}

TEST(ParticleSystem, StopEmittingLetsParticlesFinishWhileStopAndClearEndsAtOnce)
{
    engine::testing::Harness h;
    ParticleSystem* soft = MakeBurst("soft", 3, 1.0f, 5.0f);
    ParticleSystem* hard = MakeBurst("hard", 3, 1.0f, 5.0f);
    for (ParticleSystem* system : {soft, hard}) {
        // Looping keeps both systems from ending by themselves, so the stops seen below come from
        // the Stop calls.
        system->main().loop = true;
        system->main().stopAction = ParticleSystemStopAction::Callback;
        system->emission().rateOverTime = 100.0f;
        system->gameObject()->AddComponent<Watcher>();
        system->Play();
    }
    h.Steps(5);
    // At 100 particles per second each frame adds about two, so more than three shows that the
    // steady rate adds to the burst.
    ASSERT_GT(soft->particleCount(), 3);

    soft->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    hard->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    // Taken after Stop. The oldest particles have lived about 0.1 s of their 1 s, so none dies in
    // the next step and an unchanged count means nothing was emitted.
    int left = soft->particleCount();
    EXPECT_FALSE(soft->isEmitting());
    // A softly stopped system still counts as playing while particles remain; only emission has
    // ended.
    EXPECT_TRUE(soft->isPlaying());
    EXPECT_TRUE(soft->IsAlive());
    EXPECT_EQ(hard->particleCount(), 0);
    EXPECT_TRUE(hard->isStopped());
    EXPECT_FALSE(hard->IsAlive());

    h.Step();
    EXPECT_EQ(soft->particleCount(), left) << "no new particles after Stop";
    EXPECT_EQ(hard->GetComponent<Watcher>()->Count("stopped"), 1) << "the stop action runs at the next step";
    // 60 steps are 1.2 s, longer than the 1 s lifetime, so the last particle dies and the delayed
    // stop callback arrives.
    h.Steps(60);
    EXPECT_TRUE(soft->isStopped());
    EXPECT_EQ(soft->GetComponent<Watcher>()->Count("stopped"), 1);
}

TEST(ParticleSystem, EmitWorksWhileStoppedWithoutStartingTheSystem)
{
    engine::testing::Harness h;
    // The burst holds no particles, so whatever appears comes from Emit.
    ParticleSystem* shells = MakeBurst("Shells", 0, 0.1f);
    shells->main().stopAction = ParticleSystemStopAction::Callback;
    shells->main().startSpeed = 2.0f;
    shells->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    shells->transform()->SetPosition(Vector3(1, 0, 0));
    Watcher* watcher = shells->gameObject()->AddComponent<Watcher>();

    shells->Emit(2);
    EXPECT_EQ(shells->particleCount(), 2);
    EXPECT_FALSE(shells->isPlaying());
    // Being alive depends on having particles, not only on playing.
    EXPECT_TRUE(shells->IsAlive());
    h.Step();
    // Along the object's forward axis at the start speed.
    EXPECT_NEAR(shells->particles()[0].position.z, 0.04f, 1e-5f);
    // In world space the particle starts at the object's position, so x is 1, and it moves along z
    // only.
    EXPECT_NEAR(shells->particles()[0].position.x, 1.0f, 1e-5f);
    // Particles from Emit exist before the first step and age in it, so five steps in total use up
    // the 0.1 s, one fewer than a burst needs after Play.
    h.Steps(4);
    EXPECT_EQ(shells->particleCount(), 0);
    EXPECT_FALSE(shells->IsAlive());
    EXPECT_TRUE(shells->isStopped());
    EXPECT_EQ(watcher->Count("stopped"), 0) << "a system that never played does not stop";

    // Nothing is emitted on an inactive object or beyond the particle limit.
    shells->main().maxParticles = 3;
    // Ten are requested but the limit is 3; the excess is dropped without an error.
    shells->Emit(10);
    EXPECT_EQ(shells->particleCount(), 3);
    // Deactivating clears the three particles, and the Emit that follows adds none, so the count
    // is 0 rather than 1.
    shells->gameObject()->SetActive(false);
    shells->Emit(1);
    EXPECT_EQ(shells->particleCount(), 0);
}

TEST(ParticleSystem, EmitParamsGivePositionVelocityAndLifetime)
{
    engine::testing::Harness h;
    // The main module's lifetime is 5 s, so a particle that ends after 0.1 s proves that the value
    // in the params wins.
    ParticleSystem* tracer = MakeBurst("Tracer", 0, 5.0f);
    tracer->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // A tracer: one particle flying from the muzzle for exactly its given lifetime.
    engine::EmitParams params;
    params.position = Vector3(0, 1, 0);
    params.velocity = Vector3(0, 0, 100);
    params.startLifetime = 0.1f;
    params.startColor = engine::Color32(255, 0, 0, 255);
    tracer->Emit(params, 1);
    ASSERT_EQ(tracer->particleCount(), 1);
    EXPECT_FLOAT_EQ(tracer->particles()[0].startLifetime, 0.1f);
    EXPECT_EQ(tracer->particles()[0].startColor, engine::Color32(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(tracer->particles()[0].startSize, 1.0f) << "unset values come from the main module";
    // Two frames at 100 units per second give 100 * 0.04 = 4 along z, while y keeps the starting
    // height of 1.
    h.Steps(2);
    EXPECT_NEAR(tracer->particles()[0].position.z, 4.0f, 1e-4f);
    EXPECT_NEAR(tracer->particles()[0].position.y, 1.0f, 1e-6f);
    h.Steps(3);
    EXPECT_EQ(tracer->particleCount(), 0);
}

TEST(ParticleSystem, LoopingEmissionFollowsTheRateAndRepeatsBurstsEachCycle)
{
    engine::testing::Harness h;
    // With a lifetime of 100 s no particle dies during the test, so the count equals everything
    // emitted.
    ParticleSystem* dust = MakeBurst("Dust", 4, 100.0f, 0.5f);
    dust->main().loop = true;
    dust->emission().rateOverTime = 50.0f;
    dust->Play();
    h.Steps(50); // one second: two cycles
    // One second at a rate of 50 gives 50, and the burst of 4 fires in both 0.5 s cycles, giving
    // 58. The margin of 2 allows for rounding at frame and cycle edges.
    EXPECT_NEAR(dust->particleCount(), 50 + 2 * 4, 2);
    EXPECT_TRUE(dust->isEmitting());
    // 60 steps are 1.2 s: two full cycles of 0.5 s and 0.2 s into the third. The tolerance is
    // about one frame.
    h.Steps(10);
    EXPECT_NEAR(dust->time(), 0.2f, 0.021f) << "the time runs within the cycle";
}

TEST(ParticleSystem, ChildSystemsPlayStopAndKeepTheParentAlive)
{
    engine::testing::Harness h;
    ParticleSystem* parent = MakeBurst("Explosion", 1, 0.05f);
    ParticleSystem* smoke = MakeBurst("Smoke", 1, 1.0f);
    ParticleSystem* hidden = MakeBurst("Hidden", 1, 1.0f);
    smoke->transform()->SetParent(parent->transform());
    // Hidden sits two levels down, under an active child, so its own inactive state is what keeps
    // it from playing.
    hidden->transform()->SetParent(smoke->transform());
    hidden->gameObject()->SetActive(false);

    parent->Play();
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_FALSE(hidden->isPlaying()) << "systems on inactive objects are left alone";
    // After 0.2 s the parent's 0.05 s particle and its 0.1 s cycle are over, while the smoke's
    // particle has most of its 1 s left.
    h.Steps(10);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true)) << "the smoke still has a particle";

    // The parent has already stopped, yet the call still reaches the children and clears the
    // smoke.
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive(true));
    // Passing false limits the call to this one system.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(smoke->isPlaying());
}

TEST(ParticleSystem, PauseFreezesAndDeactivationClears)
{
    engine::testing::Harness h;
    ParticleSystem* fire = MakeBurst("Fire", 2, 0.1f);
    fire->Play();
    h.Step();
    fire->Pause();
    EXPECT_TRUE(fire->isPaused());
    // 0.4 s is four times the lifetime, so the particles survive only because paused time does not
    // age them.
    h.Steps(20);
    EXPECT_EQ(fire->particleCount(), 2);
    fire->Emit(1);
    EXPECT_EQ(fire->particleCount(), 2) << "no emission while paused";
    fire->Play();
    EXPECT_TRUE(fire->isPlaying());
    // Play after Pause resumes instead of restarting: the old particles finish their 0.1 s in
    // these five steps. A new burst would be emitted in the first of them and still be alive here.
    h.Steps(5);
    EXPECT_EQ(fire->particleCount(), 0);

    // A pooled effect: parking it clears it; taking it out again plays it when it plays on awake.
    fire->main().playOnAwake = true;
    fire->Play();
    h.Step();
    fire->gameObject()->SetActive(false);
    EXPECT_EQ(fire->particleCount(), 0);
    EXPECT_TRUE(fire->isStopped());
    fire->gameObject()->SetActive(true);
    EXPECT_TRUE(fire->isPlaying());
    h.Step();
    EXPECT_EQ(fire->particleCount(), 2);
}

// A wall across z = 0.9 that the physics query reports for every segment crossing it.
class WallQuery
{
public:
    engine::Component* wall = nullptr;
    // The mask and the number of calls are recorded so that the test can check what the system
    // asked for and whether it asked at all.
    std::int32_t lastMask = 0;
    int queries = 0;
    bool operator()(const Vector3& from, const Vector3& to, std::int32_t mask,
                    engine::ParticleCollisionHit& hit)
    {
        ++queries;
        lastMask = mask;
        // The start must lie strictly before the wall and the end on or beyond it. A segment
        // starting on the wall is therefore no hit, and to.z - from.z is greater than zero in the
        // division below.
        if (from.z < 0.9f && to.z >= 0.9f) {
            // Fraction of the segment at which the wall is met: from z 0.8 to z 1.0 it is 0.1 /
            // 0.2 = 0.5, which puts the hit point at z 0.9.
            float t = (0.9f - from.z) / (to.z - from.z);
            hit.point = from + (to - from) * t;
            // Points back toward the side the particles come from.
            hit.normal = Vector3(0, 0, -1);
            hit.collider = wall;
            return true;
        }
        return false;
    }
};

TEST(ParticleSystem, CollidingParticlesReportTheObjectsTheyHitOncePerStep)
{
    engine::testing::Harness h;
    engine::GameObject* wallObject = engine::GameObject::Create("Wall");
    // Held by shared_ptr and captured in the lambda, so the engine's callable and the test use one
    // object and the counters read later are the real ones.
    auto query = std::make_shared<WallQuery>();
    query->wall = wallObject->AddComponent<Watcher>();
    engine::RenderSystem::Current().SetParticleCollisionQuery(
        [query](const Vector3& a, const Vector3& b, std::int32_t mask, engine::ParticleCollisionHit& hit) {
            return (*query)(a, b, mask, hit);
        });

    // A lifetime of 5 s rules out natural death, so particles that vanish must have ended at the
    // wall.
    ParticleSystem* vomit = MakeBurst("Vomit", 3, 5.0f);
    vomit->main().startSpeed = 10.0f; // 0.2 m per frame: the wall is met in the fifth step after emission
    vomit->collision().enabled = true;
    vomit->collision().collidesWith = 4096;
    vomit->collision().sendCollisionMessages = true;
    Watcher* watcher = vomit->gameObject()->AddComponent<Watcher>();
    std::vector<engine::ParticleCollisionEvent> events;
    // Fetches the collision details from inside the callback, as a game script would, and leaves
    // them in the test's vector for checking afterwards.
    struct Reader : engine::Behaviour
    {
        ParticleSystem* system = nullptr;
        std::vector<engine::ParticleCollisionEvent>* events = nullptr;
        void OnParticleCollision(engine::GameObject& other) override
        {
            system->GetCollisionEvents(other, *events);
        }
    };
    Reader* reader = vomit->gameObject()->AddComponent<Reader>();
    reader->system = vomit;
    reader->events = &events;

    vomit->Play();
    // The first step emits at z 0 and four more move the particles 0.2 each, to z 0.8, just short
    // of the wall.
    h.Steps(5);
    EXPECT_EQ(watcher->Count("collision:Wall"), 0);
    // This step goes from 0.8 to 1.0 and crosses 0.9.
    h.Step();
    EXPECT_EQ(watcher->Count("collision:Wall"), 1) << "three particles, one object, one call";
    // The message is sent once per object hit, but the event list has one entry for each particle.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NEAR(events[0].intersection.z, 0.9f, 1e-4f);
    EXPECT_EQ(events[0].colliderComponent.get(), query->wall);
    EXPECT_NEAR(events[0].velocity.z, 10.0f, 1e-4f);
    EXPECT_EQ(vomit->particleCount(), 0) << "particles end where they hit";
    EXPECT_EQ(query->lastMask, 4096);
    h.Step();
    EXPECT_EQ(watcher->Count("collision:Wall"), 1);

    // Without messages the particles still stop, silently; without collision nothing is asked.
    vomit->collision().sendCollisionMessages = false;
    vomit->Play();
    // Seven steps include the emission step and the five moves needed to reach the wall, with one
    // to spare.
    h.Steps(7);
    EXPECT_EQ(watcher->Count("collision:Wall"), 1);
    EXPECT_EQ(vomit->particleCount(), 0);
    vomit->collision().enabled = false;
    // The counter only grows, so its value is remembered and compared after another run.
    int asked = query->queries;
    vomit->Play();
    h.Steps(7);
    EXPECT_EQ(query->queries, asked);
    // With collision off the three particles carry on past the wall and are still within their 5 s
    // lifetime.
    EXPECT_EQ(vomit->particleCount(), 3);
}

TEST(ParticleSystem, WithoutAPhysicsQueryParticlesPassThrough)
{
    engine::testing::Harness h;
    ParticleSystem* system = MakeBurst("Spray", 2, 1.0f);
    system->collision().enabled = true;
    system->collision().sendCollisionMessages = true;
    Watcher* watcher = system->gameObject()->AddComponent<Watcher>();
    system->Play();
    // 0.2 s is far below the 1 s lifetime, so both particles must remain when collision is enabled
    // but no query has been set.
    h.Steps(10);
    EXPECT_EQ(system->particleCount(), 2);
    EXPECT_TRUE(watcher->calls.empty());
}

TEST(ParticleSystem, InstantiateCopiesTheModules)
{
    engine::testing::Harness h;
    ParticleSystem* original = MakeBurst("Impact", 7, 0.3f, 0.2f);
    original->main().stopAction = ParticleSystemStopAction::Disable;
    // Two arguments make a curve in TwoConstants mode, with 120 as its upper constant; the copy
    // must keep the mode as well as the number.
    original->main().startSpeed = engine::MinMaxCurve(80.0f, 120.0f);
    original->collision().collidesWith = 12;
    engine::GameObject* copy = engine::Instantiate(*original->gameObject());
    ParticleSystem* copied = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(copied, nullptr);
    // MakeBurst adds only the system, so the renderer was attached along with it and has to be
    // present on the copy too.
    EXPECT_NE(copy->GetComponent<engine::ParticleSystemRenderer>(), nullptr);
    EXPECT_EQ(copied->main().stopAction, ParticleSystemStopAction::Disable);
    EXPECT_FLOAT_EQ(copied->main().duration, 0.2f);
    EXPECT_EQ(copied->main().startSpeed.mode, engine::ParticleSystemCurveMode::TwoConstants);
    EXPECT_FLOAT_EQ(copied->main().startSpeed.constantMax, 120.0f);
    ASSERT_EQ(copied->emission().bursts.size(), 1u);
    EXPECT_FLOAT_EQ(copied->emission().bursts[0].count.constant, 7.0f);
    EXPECT_EQ(copied->collision().collidesWith, 12);
    // Playing the copy shows that the cloned modules drive emission and are not merely stored.
    copied->Play();
    h.Step();
    EXPECT_EQ(copied->particleCount(), 7);
}

} // namespace
