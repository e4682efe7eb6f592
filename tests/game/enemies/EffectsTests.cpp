// Enemy-side effects: bullet tracers, material sets, the spawn fade-in, and the kill volume.

#include "EnemyTestSupport.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/CharacterSpawnAnimation.h"
#include "game/enemies/EnemyKiller.h"
#include "game/enemies/MaterialSet.h"
#include "game/enemies/TraceShotParticle.h"

namespace {

using namespace enemytest;
using Vexmoor::TraceShotParticle;

// Each test builds its own tracer or character; for tracers, the fixture remembers the particle
// system of the latest one, and that is what the tests count and inspect.
class EffectsTest : public EnemyTest
{
protected:
    TraceShotParticle* Tracer(const engine::MinMaxCurve& speed, const Vector3& position = {0, 1, 0})
    {
        engine::GameObject* object = engine::GameObject::Create("Tracer");
        // The object stays inactive until the particle settings below are written, so it becomes
        // active with those values in place and not with defaults.
        object->SetActive(false);
        object->transform()->SetPosition(position);
        auto* tracer = object->AddComponent<TraceShotParticle>();
        // Nothing here adds a particle system explicitly: adding the tracer component has to bring
        // one along, or the next line would use a null pointer.
        engine::ParticleSystem* system = object->GetComponent<engine::ParticleSystem>();
        system->main().playOnAwake = false;
        system->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
        system->main().startSpeed = speed;
        system->main().startSize = 0.05f;
        system->main().startColor = engine::Color(1, 0.5f, 0, 1);
        // With emission off, the particles counted by the tests can come only from Add().
        system->emission().enabled = false;
        object->SetActive(true);
        particles = system;
        return tracer;
    }

    engine::ParticleSystem* particles = nullptr;
};

TEST_F(EffectsTest, ATracerFliesOneParticleStraightAtTheHitPointForTwiceTheFlightTime)
{
    TraceShotParticle* tracer = Tracer(100.0f);
    // The hit point is 20 units away, so at speed 100 the flight takes 0.2 s and the doubled
    // lifetime is 0.4 s.
    tracer->Add({0, 1, 20});
    ASSERT_EQ(particles->particleCount(), 1);
    const engine::Particle& particle = particles->particles()[0];
    EXPECT_NEAR(particle.startLifetime, 0.4f, 1e-5f);
    ExpectNear(particle.velocity, {0, 0, 100});
    ExpectNear(particle.position, {0, 1, 0});
    EXPECT_FLOAT_EQ(particle.startSize, 0.05f);
    // The half-strength green channel becomes 0.5 * 255 = 127.5, which is rounded up to 128.
    EXPECT_EQ(particle.startColor, engine::Color32(255, 128, 0, 255));
    EXPECT_EQ(particle.angularVelocity, 0.0f);
}

TEST_F(EffectsTest, ASpeedBetweenTwoConstantsIsDrawnAndTheLifetimeFollowsIt)
{
    // A fixed seed makes the drawn speeds the same on every run.
    engine::Random::InitState(3);
    TraceShotParticle* tracer = Tracer(engine::MinMaxCurve(80.0f, 120.0f));
    for (int i = 0; i < 5; ++i)
        tracer->Add({20, 1, 0});
    ASSERT_EQ(particles->particleCount(), 5);
    for (const engine::Particle& particle : particles->particles()) {
        const float speed = particle.velocity.magnitude();
        EXPECT_GE(speed, 80.0f);
        EXPECT_LE(speed, 120.0f);
        // Lifetime times speed is twice the distance of 20 whatever speed was drawn: 100 gives 0.4
        // s, 80 gives 0.5 s, and both products are 40.
        EXPECT_NEAR(particle.startLifetime * speed, 40.0f, 1e-3f);
    }
}

TEST_F(EffectsTest, ATracerWithoutSpeedOrDistanceEmitsNothing)
{
    // Each Tracer() call replaces the particles pointer, so every count below looks at a new
    // system and not at leftovers from the previous case.
    Tracer(0.0f)->Add({0, 1, 20});
    EXPECT_EQ(particles->particleCount(), 0) << "speed 0 would give an endless lifetime";
    Tracer(-5.0f)->Add({0, 1, 20});
    EXPECT_EQ(particles->particleCount(), 0);
    Tracer(100.0f, {3, 1, 3})->Add({3, 1, 3});
    EXPECT_EQ(particles->particleCount(), 0) << "no distance, no direction";
}

TEST_F(EffectsTest, SingleValuesAndColoursAreReadAtTimeZero)
{
    engine::AnimationCurve ramp;
    ramp.AddKey(0.0f, 2.0f);
    ramp.AddKey(1.0f, 8.0f);
    // The curve's value at time 0 is scaled by its multiplier: 2 * 3 = 6. Reading at time 1 would
    // give 24.
    EXPECT_FLOAT_EQ(TraceShotParticle::ReadSingle(engine::MinMaxCurve(3.0f, ramp)), 6.0f);
    EXPECT_FLOAT_EQ(TraceShotParticle::ReadSingle(7.0f), 7.0f);
    engine::Gradient gradient({{engine::Color(1, 0, 0, 1), 0.0f}, {engine::Color(0, 0, 1, 1), 1.0f}}, {});
    const engine::Color red = TraceShotParticle::ReadColor(engine::MinMaxGradient(gradient));
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.b, 0.0f);
    // No gradient is assigned here, so the random mode has nothing to pick from and the reader is
    // expected to fall back to white.
    engine::MinMaxGradient random;
    random.mode = engine::ParticleSystemGradientMode::RandomColor;
    const engine::Color white = TraceShotParticle::ReadColor(random);
    EXPECT_FLOAT_EQ(white.g, 1.0f);
}

TEST_F(EffectsTest, AMaterialSetWritesOneShaderValueOnEveryMaterial)
{
    engine::Material body;
    engine::Material helmet;
    Vexmoor::MaterialSet set;
    set.Add(&body);
    set.Add(&helmet);
    // Adding the same material again is not filtered out. After the helmet is removed the count is
    // still 2, both entries being the body.
    set.Add(&body);
    set.SetFloat("_DissolverAmount", 0.25f);
    EXPECT_FLOAT_EQ(body.GetFloat("_DissolverAmount"), 0.25f);
    EXPECT_FLOAT_EQ(helmet.GetFloat("_DissolverAmount"), 0.25f);
    set.Remove(&helmet);
    // The overload that takes a property id has to reach the same shader value as the one that
    // takes a name.
    set.SetFloat(engine::Shader::PropertyToID("_DissolverAmount"), 0.5f);
    EXPECT_FLOAT_EQ(helmet.GetFloat("_DissolverAmount"), 0.25f);
    EXPECT_FLOAT_EQ(body.GetFloat("_DissolverAmount"), 0.5f);
    EXPECT_EQ(set.Count(), 2);
    set.RemoveAt(1);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_THROW(set.RemoveAt(3), std::out_of_range);
}

TEST_F(EffectsTest, TheSpawnFadeInEndsOnTheFrameItPassesOne)
{
    TestCharacter* character = MakeCharacter({0, 0, 0});
    auto* fade = character->gameObject()->AddComponent<Vexmoor::CharacterSpawnAnimation>();
    fade->SetSpeed(-1.0f);
    EXPECT_FLOAT_EQ(fade->Speed(), 10.0f) << "a speed of 0 or less is ignored";
    fade->StartAnimation();
    EXPECT_FLOAT_EQ(character->lastMaterialFloat, 0.3f);
    int frames = 0;
    // The limit of 20 frames turns a fade that never ends into a failed check instead of a hanging
    // test.
    while (fade->IsActive() && frames < 20) {
        h.Step(1.0f / 60.0f);
        ++frames;
    }
    // Each frame adds 10 / 60, about 0.167. Starting from 0.3, the value is 0.967 after four
    // frames and 1.133 after five, the first above one.
    EXPECT_EQ(frames, 5);
    // The last value written is not clamped to one: it stays at about 1.133.
    EXPECT_NEAR(character->lastMaterialFloat, 0.3f + 5.0f * 10.0f / 60.0f, 1e-4f);
    const int writes = character->materialWrites;
    h.Steps(3);
    EXPECT_EQ(character->materialWrites, writes);
}

TEST_F(EffectsTest, AnEnemyEnteringTheKillVolumeIsKilled)
{
    TestCharacter* enemy = MakeCharacter({0, 0, 0});
    engine::GameObject* volume = engine::GameObject::Create("Kill Zone");
    volume->transform()->SetPosition({0, 1, 0});
    volume->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 4});
    // The editor hook is called by hand here; it is what turns the box into a trigger, as the next
    // check shows.
    volume->AddComponent<Vexmoor::EnemyKiller>()->OnEditorReset();
    EXPECT_TRUE(volume->GetComponent<engine::BoxCollider>()->isTrigger());
    // The box spans heights -1 to 3 around the origin, so the enemy overlaps it from the start and
    // needs no movement, only steps in which the overlap is noticed.
    h.Steps(2);
    EXPECT_TRUE(enemy->dead);
}

} // namespace
