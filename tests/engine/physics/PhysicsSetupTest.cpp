/*
 * Drives two routes into the physics world: project settings copied onto it by
 * ApplyPhysicsSettings, and particle collisions connected by InstallParticleCollisions. The
 * fixture supplies the runtime and scene helpers, so the tests act on the current world and read
 * the result back from it or from a listener component.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/content/ProjectSettings.h"
#include "engine/physics/PhysicsSetup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRenderTypes.h"

namespace {

using namespace engine;

class PhysicsSetup : public physics_test::PhysicsTest
{
};

TEST_F(PhysicsSetup, ProjectSettingsReachTheWorld)
{
    PhysicsProjectSettings settings;
    settings.gravity = Vector3(0.0f, -4.0f, 0.0f);
    settings.queriesHitTriggers = false;
    settings.ignoredCollisions.push_back(LayerPair{8, 9});
    PhysicsWorld& world = PhysicsWorld::Current();
    ApplyPhysicsSettings(world, settings);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(8, 9));
    // The pair was given once, as 8 and 9, yet it must answer in both orders, while 8 against
    // itself still collides.
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(world.queriesHitTriggers());
    EXPECT_FLOAT_EQ(world.gravity().y, -4.0f);
}

class HitListener : public Behaviour
{
public:
    int hits = 0;
    void OnParticleCollision(GameObject&) override { ++hits; }
};

TEST_F(PhysicsSetup, ParticlesCollideWithTheWorldOnceInstalled)
{
    RegisterRenderTypes(TypeRegistry::Global());
    InstallParticleCollisions(harness.runtime());
    Box("wall", Vector3(0, 0, 5), Vector3(10, 10, 1));
    GameObject* emitter = Make("emitter", Vector3::zero());
    auto* system = emitter->AddComponent<ParticleSystem>();
    auto* listener = emitter->AddComponent<HitListener>();
    // Clears the system's own emission first, so the single particle emitted below is the only one
    // that can add to the hit count.
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    system->collision().enabled = true;
    system->collision().sendCollisionMessages = true;
    EmitParams params;
    // At 20 units a second the wall around z 5 is reached in about a quarter of a second, well
    // within the 2 second lifetime, so an empty system at the end means the hit removed the
    // particle.
    params.velocity = Vector3(0, 0, 20);
    params.startLifetime = 2.0f;
    system->Emit(params, 1);
    harness.Steps(30);
    EXPECT_EQ(listener->hits, 1);
    EXPECT_EQ(system->particleCount(), 0) << "a particle that hits ends there";
}

} // namespace
