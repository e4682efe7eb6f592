#pragma once

#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "game/core/RagdollBones.h"
#include "game/weapons/WeaponDamage.h"

namespace Vexmoor::Weapons {

// The packet of a hitscan hit: the weapon packet plus the hit being applied and the body parts that
// fall as ragdoll on a ragdoll shot (None stands for every part).
class WeaponRaycastDamage final : public WeaponDamage
{
public:
    WeaponRaycastDamage(Weapon* weapon, std::vector<RagdollBones> bones);

    // The hit being applied; its pointers are valid while the hit's damage is handed over.
    void SetHit(const engine::RaycastHit& hit) { m_hit = hit; }
    const engine::RaycastHit& Hit() const { return m_hit; }

    // False unless the shot rolled the ragdoll; then whether the bone (or None) is listed.
    bool IsRagdoll(RagdollBones bone) const override;
    DamageType GetDamageType() const override { return DamageType::Raycast; }
    // The hit's point and normal.
    engine::Vector3 GetPositon() const override { return m_hit.point; }
    engine::Vector3 GetDirection() const override { return m_hit.normal; }
    // The horizontal direction from the weapon to the struck collider, tilted upwards by the
    // bullet's forceRotationOffset degrees.
    engine::Vector3 GetForceDirection() const override;

private:
    engine::RaycastHit m_hit;
    std::vector<RagdollBones> m_bones;
};

} // namespace Vexmoor::Weapons
