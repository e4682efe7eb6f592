#pragma once

namespace engine {

class PhysicsWorld;
class Runtime;
struct PhysicsProjectSettings;

// Applies the project's physics settings: gravity, whether queries report triggers, and the layer
// collision matrix (every pair not listed collides).
void ApplyPhysicsSettings(PhysicsWorld& world, const PhysicsProjectSettings& settings);

// Lets the runtime's particle systems with collision on test their particles against the physics world
// (a line from each particle's last position to its new one, against the system's collides-with mask;
// trigger colliders are not hit).
void InstallParticleCollisions(Runtime& runtime);

} // namespace engine
