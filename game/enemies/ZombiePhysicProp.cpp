/*
 * Keeps a detached object on a bone by recomputing its world pose, and lets go at the first
 * damage. Creation records the parent and the local pose, and Place turns them into world values
 * at activation and in each late frame while m_follow is set. ApplyDamage clears that flag and the
 * next activation sets it again.
 */
#include "game/enemies/ZombiePhysicProp.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace Vexmoor {

ZombiePhysicProp::ZombiePhysicProp() = default;
ZombiePhysicProp::~ZombiePhysicProp() = default;

void ZombiePhysicProp::VisitFields(engine::FieldVisitor& visitor)
{
    AttackablePhysicProp::VisitFields(visitor);
    engine::Field(visitor, "m_meshRenderer", m_meshRenderer);
    engine::Field(visitor, "m_useZombieTexture", m_useZombieTexture);
}

void ZombiePhysicProp::OnEditorReset()
{
    AttackablePhysicProp::OnEditorReset();
    m_meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

void ZombiePhysicProp::OnCreate()
{
    AttackablePhysicProp::OnCreate();
    if (m_meshRenderer.isUnset()) m_meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    engine::Transform& self = *transform();
    m_parent = self.parent();
    m_localPosition = self.localPosition();
    m_localRotaion = self.localRotation();
    m_localScale = self.localScale();
    // Must follow the reads above: once detached, the object no longer knows its bone.
    self.SetParent(nullptr, false);
}

void ZombiePhysicProp::OnActivate()
{
    AttackablePhysicProp::OnActivate();
    Place();
    m_follow = true;
}

void ZombiePhysicProp::OnLateFrame()
{
    if (m_follow) Place();
}

void ZombiePhysicProp::Place()
{
    const engine::Transform* parent = m_parent.get();
    // Without its bone the accessory stays where it is.
    if (parent == nullptr) return;
    engine::Transform& self = *transform();
    self.SetPositionAndRotation(parent->TransformPoint(m_localPosition), parent->rotation() * m_localRotaion);
    // Scales multiply per axis: a bone at 2 with a recorded 0.5 gives 1.
    self.SetLocalScale(engine::Vector3::Scale(parent->lossyScale(), m_localScale));
}

void ZombiePhysicProp::ApplyDamage(const IDamage& damageInfo)
{
    AttackablePhysicProp::ApplyDamage(damageInfo);
    m_follow = false;
}

void ZombiePhysicProp::SetTexture(engine::Texture* texture)
{
    if (!m_useZombieTexture) return;
    if (engine::Renderer* renderer = m_meshRenderer.get())
        if (engine::Material* material = renderer->material()) material->SetMainTexture(texture);
}

} // namespace Vexmoor
