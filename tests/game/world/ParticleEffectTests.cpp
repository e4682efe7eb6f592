// Pooled particle effects: loading over frames, the failures of an early or unknown spawn, pools that
// grow, effects that follow their target, and the small visual components that sit on effects.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "game/world/AnimateProperty.h"
#include "game/world/AutoDisableParticleSystem.h"
#include "game/world/ParticleSettings.h"
#include "game/world/ParticleSystemCallback.h"
#include "tests/game/world/WorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::ParticleManager;

// A burst of a few particles that live `lifetime` seconds.
std::string Burst(const std::string& name, float lifetime)
{
    // The name is pasted into the JSON as it stands, so it must not contain quotes or backslashes.
    // Two particles are born at time 0 and none after, without looping, so the system dies by
    // itself about `lifetime` seconds after Play. It doesn't play on awake, so a pooled copy stays
    // quiet until it's spawned.
    return R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "fields": {
        "main": {"duration": )" +
           std::to_string(lifetime) + R"(, "loop": false, "startLifetime": {"constant": )" +
           std::to_string(lifetime) +
           R"(}, "playOnAwake": false, "maxParticles": 4},
        "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "count": {"constant": 2}}]}}}]})";
}

// Effects are described in code and loaded through the particle manager. The fixture owns their
// settings, whose addresses are what the tests pass to Load and Spawn.
class ParticleEffectTest : public WorldTest
{
protected:
    // An effect of one variant per template description, `copies` of each.
    Vexmoor::ParticleSettings& Effect(const std::string& name, int copies,
                                      std::initializer_list<std::string> variants)
    {
        // Allocated on its own so that the returned reference stays valid when a later effect
        // makes m_effects grow.
        auto settings = std::make_unique<Vexmoor::ParticleSettings>();
        settings->SetName(name);
        settings->instanceCount = copies;
        for (const std::string& variant : variants)
            settings->particleSystem.emplace_back(&TemplateOf(variant));
        m_effects.push_back(std::move(settings));
        return *m_effects.back();
    }
    // For tests that need an effect ready to play. It has one variant, and loading takes one frame
    // more than there are variants, hence the two steps.
    Vexmoor::ParticleSettings& Loaded(const std::string& name, int copies, float lifetime = 0.1f)
    {
        Vexmoor::ParticleSettings& effect = Effect(name, copies, {Burst(name, lifetime)});
        ParticleManager::Load(&effect);
        h.Steps(2);
        EXPECT_TRUE(particles->IsLoaded(effect));
        return effect;
    }
    // The manager places, scales and switches the top object of a copy, so the tests look there
    // and not at the particle system's own transform.
    static engine::Transform& Root(engine::ParticleSystem& system) { return *system.transform()->root(); }

private:
    std::vector<std::unique_ptr<Vexmoor::ParticleSettings>> m_effects;
};

// Three refusals are told apart by type and message: an effect still loading, one never loaded,
// and no effect at all. The try blocks are there because the text is checked as well as the type.
TEST_F(ParticleEffectTest, AnEffectIsBuiltOnceOneVariantAFrameAndPlaysOnlyOnceReady)
{
    Vexmoor::ParticleSettings& effect =
        Effect("Sparks", 3, {Burst("Sparks A", 0.1f), Burst("Sparks B", 0.1f)});
    ParticleManager::Load(&effect);
    // The second request comes while the first is still under way and must not build the pools
    // again. The copy count below would be 12 instead of 6 if it did.
    ParticleManager::Load(&effect);
    const auto spawn = [&] { ParticleManager::Spawn(&effect, Vector3::zero(), Quaternion::identity()); };
    // With two variants the effect is ready after the third step. The spawn is tried before each
    // step, so all three attempts meet an unfinished effect.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        try {
            spawn();
            // Reached only when the spawn didn't throw.
            ADD_FAILURE() << "a loading effect played";
        } catch (const engine::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), "Particle: Sparks Pool is null.");
        }
        h.Step();
    }
    // Ready n + 1 = 3 frames after the load, with its pools built once.
    EXPECT_TRUE(particles->IsLoaded(effect));
    // Two variants with three copies each.
    EXPECT_EQ(particles->CopyCount(effect), 6);
    EXPECT_NO_THROW(spawn());
    EXPECT_EQ(particles->ActiveCount(), 1);

    // Made but never passed to Load, so the manager doesn't know it and answers with another
    // message than for a loading effect.
    Vexmoor::ParticleSettings& unknown = Effect("Smoke", 1, {Burst("Smoke", 0.1f)});
    try {
        ParticleManager::Spawn(&unknown, Vector3::zero(), Quaternion::identity());
        ADD_FAILURE() << "an effect never loaded played";
    } catch (const engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Particle: Smoke is not loading.");
    }
    try {
        ParticleManager::Spawn(nullptr, Vector3::zero(), Quaternion::identity());
        ADD_FAILURE() << "no effect played";
    } catch (const engine::NullReferenceException& error) {
        EXPECT_STREQ(error.what(), "ParticleSettings");
    }
    EXPECT_EQ(particles->ActiveCount(), 1) << "a failed spawn adds nothing";
}

// The pool starts with a single copy and both spawns come in the same frame, so the second can't
// be served by a copy that has finished.
TEST_F(ParticleEffectTest, ABusyPoolGrowsKeepsItsNewCopyAndTakesBackWhatDied)
{
    Vexmoor::ParticleSettings& effect = Loaded("Impact", 1);
    engine::ParticleSystem* first = ParticleManager::Spawn(&effect, {1, 0, 0}, Quaternion::identity());
    engine::ParticleSystem* second = ParticleManager::Spawn(&effect, {2, 0, 0}, Quaternion::identity());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(particles->CopyCount(effect), 2);
    EXPECT_EQ(Root(*second).position(), Vector3(2, 0, 0));

    // The particles live 0.1 s, and thirty frames leave ample time for both copies to die and be
    // taken back.
    ASSERT_TRUE(StepUntil([&] { return particles->ActiveCount() == 0; }, 30));
    // An inactive root marks a copy that is back in its pool and free to play again.
    EXPECT_FALSE(Root(*first).gameObject()->activeSelf());
    EXPECT_FALSE(Root(*second).gameObject()->activeSelf());
    // Both copies are free now, and the pool hands out the older one, not the one used last.
    EXPECT_EQ(ParticleManager::Spawn(&effect, Vector3::zero(), Quaternion::identity()), first)
        << "the first free copy plays again";
    EXPECT_EQ(particles->CopyCount(effect), 2) << "a pool never shrinks";
}

TEST_F(ParticleEffectTest, AnAttachedEffectKeepsItsOffsetFromItsTargetUntilTheTargetGoes)
{
    // A lifetime of a whole second keeps the effect alive through the moves below, so that it can
    // be seen following, and then staying behind.
    Vexmoor::ParticleSettings& effect = Loaded("Flames", 1, 1.0f);
    engine::GameObject* target = engine::GameObject::Create("Torch");
    target->transform()->SetPosition({5, 0, 0});
    // The place is given in world space. With the target at (5, 0, 0) it amounts to an offset of
    // (0, 1, 0), which the effect keeps in the target's own space from then on.
    engine::ParticleSystem* flames =
        ParticleManager::Spawn(&effect, target->transform(), {5, 1, 0}, Quaternion::identity(),
                               ParticleManager::Space::World, {2, 2, 2});
    ASSERT_NE(flames, nullptr);
    EXPECT_EQ(Root(*flames).position(), Vector3(5, 1, 0)) << "placed on its target at once";

    // Moving, turning and scaling at once shows that the whole transform is followed. The offset
    // points straight up, so the turn about Y leaves it alone, and the new place is (0, 0, 3) + 3
    // * (0, 1, 0) = (0, 3, 3).
    target->transform()->SetPositionAndRotation({0, 0, 3}, Quaternion::Euler(0, 90, 0));
    target->transform()->SetLocalScale({3, 3, 3});
    h.Step();
    // One metre above the target in its own space: three metres once the target is three times larger.
    EXPECT_EQ(Root(*flames).position(), Vector3(0, 3, 3));
    // The scale of 2 given at the spawn is multiplied by the target's 3.
    EXPECT_EQ(Root(*flames).localScale(), Vector3(6, 6, 6));
    EXPECT_TRUE(Quaternion::Angle(Root(*flames).rotation(), Quaternion::Euler(0, 90, 0)) < 0.01f);

    // Destroyed at once and not at the end of the frame, so the next step already finds the target
    // gone.
    engine::DestroyImmediate(target);
    h.Step();
    EXPECT_EQ(Root(*flames).position(), Vector3(0, 3, 3)) << "an orphan stays where it was";
    EXPECT_EQ(particles->ActiveCount(), 1);
    // Eighty frames are 1.6 s, more than the second the particles live. An orphan goes back
    // through the same check as other effects.
    ASSERT_TRUE(StepUntil([&] { return particles->ActiveCount() == 0; }, 80)) << "and goes back when it dies";
    EXPECT_FALSE(Root(*flames).gameObject()->activeSelf());
}

// The rotation asks for the target's own space, but there is no target, so it has to be taken as a
// world rotation.
TEST_F(ParticleEffectTest, WithoutATargetThePlacementIsTheWorldsWhateverTheSpaces)
{
    Vexmoor::ParticleSettings& effect = Loaded("Dust", 1);
    const Quaternion turned = Quaternion::Euler(0, 45, 0);
    engine::ParticleSystem* dust =
        ParticleManager::Spawn(&effect, nullptr, {1, 2, 3}, ParticleManager::Space::World, turned,
                               ParticleManager::Space::Self, Vector3::one());
    ASSERT_NE(dust, nullptr);
    h.Step();
    EXPECT_EQ(Root(*dust).position(), Vector3(1, 2, 3));
    EXPECT_TRUE(Quaternion::Angle(Root(*dust).rotation(), turned) < 0.01f);
}

TEST_F(ParticleEffectTest, TheManagerGoingTakesEveryCopyWithIt)
{
    Vexmoor::ParticleSettings& effect = Loaded("Debris", 2);
    // A Ref turns false once its object is destroyed. A plain pointer would dangle here and
    // couldn't be asked.
    engine::Ref<engine::ParticleSystem> playing =
        ParticleManager::Spawn(&effect, Vector3::zero(), Quaternion::identity());
    ASSERT_TRUE(playing);
    // Destroy takes effect during the frame, so the step must come before the checks.
    engine::Destroy(particles);
    h.Step();
    EXPECT_EQ(ParticleManager::Instance(), nullptr);
    EXPECT_FALSE(playing) << "the copies go with the manager";
}

TEST_F(ParticleEffectTest, TheCallbackComponentReportsTheStopOfItsSystem)
{
    engine::GameObject* effect = Spawn(Burst("Flash", 0.1f));
    auto* callback = effect->AddComponent<Vexmoor::ParticleSystemCallback>();
    // The component is added in code, so the reset hook is called by hand. It sets the system's
    // stop action to Callback, the setting by which a stop gets reported.
    callback->OnEditorReset();
    auto* system = effect->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(system->main().stopAction, engine::ParticleSystemStopAction::Callback);
    int stops = 0;
    callback->OnStopped().AddListener([&stops] { ++stops; });
    system->Play();
    ASSERT_TRUE(StepUntil([&] { return stops > 0; }, 30));
    // More frames after the stop, to catch a component that goes on reporting while the system
    // stays stopped.
    h.Steps(5);
    EXPECT_EQ(stops, 1);
}

// The visibility handlers are called directly, so no camera or renderer is needed.
TEST_F(ParticleEffectTest, TheAutoDisablerStopsItsSystemOutOfSightAndPlaysItInSight)
{
    engine::GameObject* effect = Spawn(Burst("Steam", 1.0f));
    auto* disabler = effect->AddComponent<Vexmoor::AutoDisableParticleSystem>();
    auto* system = effect->GetComponent<engine::ParticleSystem>();
    system->Play();
    disabler->OnBecameInvisible();
    EXPECT_FALSE(system->isPlaying());
    disabler->OnBecameVisible();
    EXPECT_TRUE(system->isPlaying());
}

// The expected glow is computed from the engine's clock each frame, so the test follows the whole
// curve and not just its ends.
TEST_F(ParticleEffectTest, TheGlowPingPongsAboveItsOffsetOnTheRenderersOwnMaterial)
{
    engine::Material shared;
    // A maximum of 0.5 and an offset of 0.2 keep the glow between 0.2 and 0.7. At 0.6 s, for
    // example, the value has turned back to 0.4, which gives 0.6.
    engine::GameObject* lamp = Spawn(R"({"name": "Lamp", "components": [{"type": "MeshRenderer"},
        {"type": "AnimateProperty", "fields": {"m_max": 0.5, "m_offset": 0.2}}]})");
    auto* renderer = lamp->GetComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(&shared);
    // Forty frames cover 0.8 s, longer than the 0.5 s of one rise, so the turn at the top is
    // included.
    for (int frame = 0; frame < 40; ++frame) {
        h.Step();
        const float expected = engine::Mathf::PingPong(engine::Time::time(), 0.5f) + 0.2f;
        ASSERT_NEAR(renderer->material()->GetFloat(Vexmoor::AnimateProperty::EMISSION_AMMOUNT_ID), expected,
                    1e-5f)
            << "frame " << frame;
    }
    // Writing to the shared material would make every renderer that uses it glow. The property
    // must not even exist there.
    EXPECT_FALSE(shared.HasProperty(Vexmoor::AnimateProperty::EMISSION_AMMOUNT_ID))
        << "the shared material is untouched";
}

} // namespace
