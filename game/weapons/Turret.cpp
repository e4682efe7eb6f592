/*
 * Supplies the turret's shot, laser sight, effects and wrecked look, while the base class picks
 * targets, turns the head and times the shots. Control arrives through overrides: the base's shot
 * timer calls OnShoot, ApplyDamage calls ExecuteDamageParticle, and the first Kill calls Wreck.
 * The laser runs on a timer of its own, whether or not there is a target. Both the shot and the
 * laser cast as far as the base's m_radius.
 */
#include "game/weapons/Turret.h"

#include <exception>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "game/core/IAttackable.h"
#include "game/core/Log.h"
#include "game/core/RaycastDamage.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons {

namespace {

// A missing effect is skipped and a std::exception from the spawn is only logged, so the caller
// carries on; in Wreck the explosion's damage is still queued when its effect fails.
void SpawnEffect(ParticleSettings* effect, const engine::Vector3& position,
                 const engine::Quaternion& rotation)
{
    if (effect == nullptr) return;
    try {
        ParticleManager::Spawn(effect, position, rotation);
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

void EmitOne(engine::ParticleSystem* particles)
{
    if (particles != nullptr) particles->Emit(1);
}

} // namespace

Turret::Turret() = default;
Turret::~Turret() = default;

void Turret::VisitFields(engine::FieldVisitor& visitor)
{
    TurretController::VisitFields(visitor);
    engine::Field(visitor, "m_laser", m_laser);
    engine::Field(visitor, "m_laserLight", m_laserLight);
    engine::Field(visitor, "m_muzzleTransform", m_muzzleTransform);
    engine::Field(visitor, "m_shellTransform", m_shellTransform);
    engine::Field(visitor, "m_muzzleParticlePrefab", m_muzzleParticlePrefab);
    engine::Field(visitor, "m_shellParticlePrefab", m_shellParticlePrefab);
    engine::Field(visitor, "m_explosion", m_explosion);
    engine::Field(visitor, "m_damageParticle", m_damageParticle);
    engine::Field(visitor, "m_damage", m_damage);
    engine::Field(visitor, "m_explosionDamage", m_explosionDamage);
    engine::Field(visitor, "m_explosionForce", m_explosionForce);
    engine::Field(visitor, "m_explosionRadius", m_explosionRadius);
    engine::Field(visitor, "m_bodyMesh", m_bodyMesh);
    engine::Field(visitor, "m_headMesh", m_headMesh);
    engine::Field(visitor, "m_bodyMaterial", m_bodyMaterial);
    engine::Field(visitor, "m_headMaterial", m_headMaterial);
    engine::Field(visitor, "m_bodyMaterialExploded", m_bodyMaterialExploded);
    engine::Field(visitor, "m_headMaterialExploded", m_headMaterialExploded);
}

// Returns null when the prefab or its parent point is missing, or when the copy has no particle
// system. EmitOne accepts that null, so a turret set up without these effects still shoots.
engine::ParticleSystem* Turret::MakeEffect(const engine::Ref<engine::Template>& prefab,
                                           const engine::Ref<engine::Transform>& parent)
{
    if (!prefab || !parent) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab, parent.get(), false);
    copy->transform()->SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    return copy->GetComponent<engine::ParticleSystem>();
}

void Turret::OnCreate()
{
    TurretController::OnCreate();
    m_laserTimer.duration = LASER_INTERVAL;
    m_laserTimer.autoReset = true;
    // The handler is attached before the start, and autoReset keeps the sight refreshing at each
    // interval instead of once.
    m_laserTimer.OnElapsed.Add(this, &Turret::OnLaserTimer);
    m_laserTimer.Start();
    m_muzzleParticle = MakeEffect(m_muzzleParticlePrefab, m_muzzleTransform);
    m_shellParticle = MakeEffect(m_shellParticlePrefab, m_shellTransform);
    if (engine::GameObject* light = m_laserLight.get()) light->SetActive(true);
    SetMaterials(m_bodyMaterial.get(), m_headMaterial.get());
    ParticleManager::Load(m_explosion.get());
    ParticleManager::Load(m_damageParticle.get());
}

void Turret::SetMaterials(engine::Material* body, engine::Material* head)
{
    if (engine::Renderer* renderer = m_bodyMesh.get()) renderer->SetSharedMaterial(body);
    if (engine::Renderer* renderer = m_headMesh.get()) renderer->SetSharedMaterial(head);
}

void Turret::OnFrame()
{
    TurretController::OnFrame();
    // Runs after the base's frame even for a dead turret, because the base's early return ends
    // only its own method.
    m_laserTimer.Update(engine::Time::deltaTime());
}

void Turret::OnLaserTimer()
{
    // The sight's own transform gives both the ray and the space of the line's points.
    engine::LineRenderer* laser = m_laser.get();
    if (laser == nullptr) return;
    const engine::Transform& sight = *laser->transform();
    engine::RaycastHit hit;
    // Point 1 is stored in the laser's local space, so the world hit is converted: at unit scale,
    // a wall 6 units ahead gives (0, 0, 6).
    if (engine::Physics::Raycast(sight.position(), sight.forward(), hit, m_radius,
                                 LayersAndTags::Mask::RAYCAST, engine::QueryTriggerInteraction::Ignore))
        laser->SetPosition(1, sight.InverseTransformPoint(hit.point));
}

void Turret::OnShoot()
{
    const engine::Transform* shot = m_shotTransform.get();
    if (shot == nullptr) return;
    engine::RaycastHit hit;
    // A sphere instead of a thin ray lets a shot touch bodies slightly off the axis. A miss
    // returns here, before the muzzle flash and the shell.
    if (!engine::Physics::SphereCast(shot->position(), SHOT_RADIUS, shot->forward(), hit, m_radius,
                                     LayersAndTags::Mask::RAYCAST, engine::QueryTriggerInteraction::Ignore))
        return;
    // Only a component on the struck collider's own object counts; scenery has none, takes no
    // damage and still leads to the two particles below.
    if (IAttackable* attackable =
            hit.collider != nullptr ? hit.collider->GetComponent<IAttackable>() : nullptr)
        attackable->ApplyDamage(RaycastDamage(m_damage, 0.0f, hit, this));
    EmitOne(m_muzzleParticle.get());
    EmitOne(m_shellParticle.get());
}

void Turret::ExecuteDamageParticle(const engine::Vector3& position, const engine::Vector3& normal)
{
    // Turns the effect so that its forward axis follows the given normal.
    SpawnEffect(m_damageParticle.get(), position, engine::Quaternion::LookRotation(normal));
}

// Kill sets m_killed before it calls this, so the explosion queued below cannot bring about a
// second death of the same turret.
void Turret::Wreck()
{
    if (engine::LineRenderer* laser = m_laser.get()) laser->SetEnabled(false);
    if (engine::GameObject* light = m_laserLight.get()) light->SetActive(false);
    SetMaterials(m_bodyMaterialExploded.get(), m_headMaterialExploded.get());
    const engine::Vector3 position = transform()->position();
    SpawnEffect(m_explosion.get(), position, engine::Quaternion::identity());
    ExplosionManager::Explosion(m_explosionDamage, m_explosionForce, m_explosionRadius, position, this, {});
}

} // namespace Vexmoor::Weapons
