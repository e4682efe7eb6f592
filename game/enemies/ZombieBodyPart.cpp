/*
 * Runs a severed limb as a physics prop that can be used again and again. Creation prepares its
 * own material and its centre of mass, and each activation refills its health. Damage then either
 * goes on to the base class or ends in a burst and deactivation, after which the next activation
 * starts it afresh.
 */
#include "game/enemies/ZombieBodyPart.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "game/core/LayersAndTags.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

ZombieBodyPart::ZombieBodyPart() = default;
ZombieBodyPart::~ZombieBodyPart() = default;

void ZombieBodyPart::VisitFields(engine::FieldVisitor& visitor)
{
    AttackablePhysicProp::VisitFields(visitor);
    engine::Field(visitor, "m_health", m_health);
    engine::Field(visitor, "m_explosionParticle", m_explosionParticle);
    // The working health and the material copy are left out, as activation and creation set them
    // up again.
    engine::Field(visitor, "m_renderer", m_renderer);
}

void ZombieBodyPart::OnEditorReset()
{
    AttackablePhysicProp::OnEditorReset();
    m_renderer = GetComponent<engine::Renderer>();
    gameObject()->SetLayer(LayersAndTags::Layers::ZOMBIE_BODY_PART);
}

void ZombieBodyPart::OnCreate()
{
    AttackablePhysicProp::OnCreate();
    if (m_renderer.isUnset()) m_renderer = GetComponent<engine::Renderer>();
    engine::Renderer* renderer = m_renderer.get();
    if (renderer == nullptr) return;
    if (const engine::Material* shared = renderer->sharedMaterial()) {
        m_ownMaterial = std::make_unique<engine::Material>(*shared);
        m_ownMaterial->SetName(shared->name() + " (Instance)");
        m_material = m_ownMaterial.get();
        renderer->SetSharedMaterial(m_ownMaterial.get());
    }
    if (engine::Rigidbody* body = m_rigidbody.get())
        body->SetCenterOfMass(transform()->InverseTransformPoint(renderer->bounds().center));
}

void ZombieBodyPart::OnActivate()
{
    AttackablePhysicProp::OnActivate();
    m_internalHealth = m_health;
}

void ZombieBodyPart::Preload()
{
    ParticleManager::Load(m_explosionParticle.get());
}

void ZombieBodyPart::SetMainTexture(engine::Texture* texture)
{
    // This writes to the part's own copy, even after SetMaterial has put another material on the
    // renderer.
    if (engine::Material* material = m_material.get()) material->SetMainTexture(texture);
}

void ZombieBodyPart::SetMaterial(engine::Material* material)
{
    if (engine::Renderer* renderer = m_renderer.get()) renderer->SetMaterial(material);
}

void ZombieBodyPart::ApplyDamage(const IDamage& damageInfo)
{
    // Health drops before the check, so the fatal hit never reaches the base. With 50 health, a
    // first hit of 30 leaves 20 and is passed on; a second leaves -10 and bursts the part.
    m_internalHealth -= damageInfo.GetDamage(*this);
    if (!IsDead()) {
        AttackablePhysicProp::ApplyDamage(damageInfo);
        return;
    }
    if (ParticleSettings* burst = m_explosionParticle.get())
        ParticleManager::Spawn(burst, transform()->position(),
                               engine::Quaternion::LookRotation(damageInfo.GetDirection()));
    // Runs with or without a burst effect, and deactivates the object without destroying it, so
    // the same copy can be activated again.
    gameObject()->SetActive(false);
}

} // namespace Vexmoor
