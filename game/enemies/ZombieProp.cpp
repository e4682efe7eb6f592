/*
 * Keeps a detached object on a bone by recomputing its world pose from an offset recorded once at
 * creation. Activation and the post-late update both go through Place, and the registration with
 * LogicManager lasts only while the object is active.
 */
#include "game/enemies/ZombieProp.h"

#include "engine/scene/GameObject.h"
#include "game/core/LogicManager.h"

namespace Vexmoor {

ZombieProp::ZombieProp() = default;
ZombieProp::~ZombieProp() = default;

void ZombieProp::OnCreate()
{
    Script::OnCreate();
    // The search upwards and the reading of the bone and offset must come before SetParent below,
    // since afterwards the prop has no parent.
    if (ISceneMobable* mobable = GetComponentInParent<ISceneMobable>(true)) {
        m_mobable = mobable;
        m_sceneToken = mobable->OnChangeScene.Add([this](engine::Scene scene) { OnChangeScene(scene); });
    }
    engine::Transform& self = *transform();
    m_parent = self.parent();
    m_localPosition = self.localPosition();
    m_localRotaion = self.localRotation();
    m_localScale = self.localScale();
    self.SetParent(nullptr, false);
}

void ZombieProp::OnActivate()
{
    Script::OnActivate();
    LogicManager::Add(this);
    // Placed at once, so that it does not keep an outdated pose until the next post-late phase.
    Place();
}

void ZombieProp::OnDeactivate()
{
    LogicManager::Remove(this);
    Script::OnDeactivate();
}

void ZombieProp::OnDestroyed()
{
    if (ISceneMobable* mobable = m_mobable.get()) mobable->OnChangeScene.Remove(m_sceneToken);
    Script::OnDestroyed();
}

void ZombieProp::OnChangeScene(engine::Scene scene)
{
    engine::SceneManager::MoveGameObjectToScene(gameObject(), scene);
}

void ZombieProp::ProcessPostLateUpdate()
{
    Place();
}

void ZombieProp::Place()
{
    const engine::Transform* parent = m_parent.get();
    // With the bone gone the prop keeps its last pose.
    if (parent == nullptr) return;
    engine::Transform& self = *transform();
    self.SetPositionAndRotation(parent->TransformPoint(m_localPosition), parent->rotation() * m_localRotaion);
    // At the root, local scale is world scale: a bone at 0.5 with a recorded 2 gives 1 on that
    // axis.
    self.SetLocalScale(engine::Vector3::Scale(parent->lossyScale(), m_localScale));
}

} // namespace Vexmoor
