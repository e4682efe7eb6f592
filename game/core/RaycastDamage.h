#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/IZombieDamage.h"

namespace Vexmoor {

// The blow of a ray hit: the hit record is copied whole, so the value needs nothing else.
class RaycastDamage : public IZombieDamage
{
public:
    float damage = 0.0f;
    float force = 0.0f;
    engine::RaycastHit hit;
    engine::Ref<Script> aggressor;

    RaycastDamage(float damageAmount, float forceAmount, const engine::RaycastHit& rayHit, Script* dealer);

    bool IsRagdoll(RagdollBones) const override { return true; }
    bool IsBrutality() const override { return false; }
    bool IsCritical() const override { return false; }
    DamageType GetDamageType() const override { return DamageType::Raycast; }
    float GetDamage(const IMortal&) const override { return damage; }
    engine::Vector3 GetPositon() const override { return hit.point; }
    engine::Vector3 GetDirection() const override { return hit.normal; }
    // An impulse of `force` into the surface and slightly upwards: (0, 0.3, 0) minus the normal.
    Force GetForce(const IMortal& target) const override;
    Script* GetAggressor() const override;
};

} // namespace Vexmoor
