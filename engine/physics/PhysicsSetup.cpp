/*
 * Copies project settings into a physics world, and gives the render system a callback through
 * which particles query the current physics world.
 */
#include "engine/physics/PhysicsSetup.h"

#include "engine/content/ProjectSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void ApplyPhysicsSettings(PhysicsWorld& world, const PhysicsProjectSettings& settings)
{
    world.SetGravity(settings.gravity);
    world.SetQueriesHitTriggers(settings.queriesHitTriggers);
    // Starting b at a visits each unordered pair once, (2, 5) but not (5, 2), and includes a layer
    // against itself. Colliding pairs are written too, so an ignore set earlier is cleared.
    for (int a = 0; a < ProjectSettings::LAYER_COUNT; ++a)
        for (int b = a; b < ProjectSettings::LAYER_COUNT; ++b)
            world.IgnoreLayerCollision(a, b, !settings.LayersCollide(a, b));
}

void InstallParticleCollisions(Runtime& runtime)
{
    runtime.Get<RenderSystem>().SetParticleCollisionQuery(
        [](const Vector3& from, const Vector3& to, std::int32_t layerMask, ParticleCollisionHit& hit) {
            RaycastHit physicsHit;
            // Passing Ignore overrides the world's queriesHitTriggers setting. On a miss the
            // caller's hit is left untouched.
            if (!Physics::Linecast(from, to, physicsHit, layerMask, QueryTriggerInteraction::Ignore))
                return false;
            hit.point = physicsHit.point;
            hit.normal = physicsHit.normal;
            hit.collider = physicsHit.collider;
            return true;
        });
}

} // namespace engine
