#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "game/world/AttackablePhysicProp.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// An accessory of a zombie's template (a hat, a bag) that rides on a bone until a hit knocks it off. At
// creation it records its place relative to its parent bone and moves to the scene root; while riding it
// is put back on the bone at every activation and every late frame (so after animation and ragdoll). The
// first damage pushes it and sets it loose; it stays loose until it is activated again (the zombie
// re-activates its accessories with each reuse). Never dead; Kill does nothing.
class ZombiePhysicProp final : public AttackablePhysicProp
{
public:
    ZombiePhysicProp();
    ~ZombiePhysicProp() override;

    // With m_useZombieTexture, the main texture of the accessory's own material; otherwise nothing.
    void SetTexture(engine::Texture* texture);
    bool IsFollowing() const { return m_follow; }
    engine::Transform* Parent() const { return m_parent.get(); }

    void ApplyDamage(const IDamage& damageInfo) override;
    bool IsDead() const override { return false; }
    void Kill() override {}

    // The base reset; the first mesh renderer on the accessory or its children.
    void OnEditorReset();

    void OnLateFrame() override;
    // Following, the late step reads the parent's pose.
    void PrefetchHookData(engine::HookFlags /*hook*/) const override { engine::PrefetchReferent(m_parent); }
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    // Position, rotation and scale from the parent bone and the recorded local values.
    void Place();

    engine::Ref<engine::Renderer> m_meshRenderer;
    bool m_useZombieTexture = true;
    engine::Vector3 m_localPosition;
    engine::Quaternion m_localRotaion = engine::Quaternion::identity();
    engine::Vector3 m_localScale = engine::Vector3::one();
    engine::Ref<engine::Transform> m_parent;
    bool m_follow = false;
};

} // namespace Vexmoor
