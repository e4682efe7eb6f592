#pragma once

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Timer.h"
#include "game/weapons/TurretController.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {
class ParticleSettings;
}

namespace Vexmoor::Weapons {

// The sentry turret the kit assembles. Its shot is a sphere cast of radius SHOT_RADIUS along the shot
// point's forward axis over the search radius (RAYCAST, triggers ignored): an attackable struck takes a
// RaycastDamage of m_damage without push, the turret as aggressor, and a shot that strikes anything
// flashes the muzzle and throws a shell (one particle each). Every LASER_INTERVAL its laser sight casts
// along its forward axis over the radius and ends its line at the hit (kept where it was on a miss).
// Damage taken shows m_damageParticle at the damage's position. Its death switches the laser and its
// light off, puts the exploded materials on body and head, shows m_explosion and queues an explosion of
// its own values (the turret as aggressor, nothing ignored); the wreck stays where it stands and keeps
// that look until the next scene makes a new turret.
class Turret : public TurretController
{
public:
    static constexpr float SHOT_RADIUS = 0.2f;
    static constexpr float LASER_INTERVAL = 0.4f;

    Turret();
    ~Turret() override;

    void OnShoot() override;
    void ExecuteDamageParticle(const engine::Vector3& position, const engine::Vector3& normal) override;
    // The controller's frame, then the laser timer.
    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

    engine::LineRenderer* Laser() const { return m_laser.get(); }
    engine::GameObject* LaserLight() const { return m_laserLight.get(); }
    engine::ParticleSystem* MuzzleParticle() const { return m_muzzleParticle.get(); }
    engine::ParticleSystem* ShellParticle() const { return m_shellParticle.get(); }
    float ShotDamage() const { return m_damage; }

protected:
    // The laser and its light off, the exploded materials, the explosion effect and the queued explosion.
    void Wreck() override;
    // The controller's creation, the laser timer (started), one muzzle and one shell particle system under
    // their points, the laser light on, the normal materials; the explosion and damage effects are loaded,
    // so that they are ready by the first assembly.
    void OnCreate() override;

private:
    void OnLaserTimer();
    void SetMaterials(engine::Material* body, engine::Material* head);
    engine::ParticleSystem* MakeEffect(const engine::Ref<engine::Template>& prefab,
                                       const engine::Ref<engine::Transform>& parent);

    engine::Ref<engine::LineRenderer> m_laser;
    engine::Ref<engine::GameObject> m_laserLight;
    engine::Ref<engine::Transform> m_muzzleTransform;
    engine::Ref<engine::Transform> m_shellTransform;
    engine::Ref<engine::Template> m_muzzleParticlePrefab;
    engine::Ref<engine::Template> m_shellParticlePrefab;
    engine::Ref<ParticleSettings> m_explosion;
    engine::Ref<ParticleSettings> m_damageParticle;
    float m_damage = 0.0f;
    float m_explosionDamage = 0.0f;
    float m_explosionForce = 0.0f;
    float m_explosionRadius = 0.0f;
    engine::Ref<engine::Renderer> m_bodyMesh;
    engine::Ref<engine::Renderer> m_headMesh;
    engine::Ref<engine::Material> m_bodyMaterial;
    engine::Ref<engine::Material> m_headMaterial;
    engine::Ref<engine::Material> m_bodyMaterialExploded;
    engine::Ref<engine::Material> m_headMaterialExploded;
    Timer m_laserTimer;
    engine::Ref<engine::ParticleSystem> m_muzzleParticle;
    engine::Ref<engine::ParticleSystem> m_shellParticle;
};

} // namespace Vexmoor::Weapons
