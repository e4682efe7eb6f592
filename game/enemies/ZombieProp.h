#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/ai/ISceneMobable.h"
#include "game/core/IQuorvelUpdates.h"
#include "game/core/Script.h"

namespace Vexmoor {

// An accessory of a zombie (a hat, a helmet, a bag) that is not part of the skinned hierarchy but follows
// one bone. At creation it records its parent bone and its local position, rotation and scale, leaves the
// hierarchy (keeping those values) and follows the scene moves of the character above it. While active it
// is placed on the bone in the update loop's post-late phase, after animation and ragdoll: position = the
// bone's transform of the local position, rotation = the bone's rotation × the local rotation, scale = the
// bone's world scale × the local scale per axis (so it shrinks with a severed bone). Main thread only.
class ZombieProp final : public Script, public IQuorvelPostLateUpdate
{
public:
    ZombieProp();
    ~ZombieProp() override;

    engine::Transform* Parent() const { return m_parent.get(); }

    // Moves the accessory's object into the scene.
    void OnChangeScene(engine::Scene scene);
    void ProcessPostLateUpdate() override;

protected:
    void OnCreate() override;
    // Registers with the post-late phase and places the accessory.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    void Place();

    engine::Vector3 m_localPosition;
    engine::Quaternion m_localRotaion = engine::Quaternion::identity();
    engine::Vector3 m_localScale = engine::Vector3::one();
    engine::Ref<engine::Transform> m_parent;
    engine::Ref<ISceneMobable> m_mobable;
    engine::EventToken m_sceneToken;
};

} // namespace Vexmoor
