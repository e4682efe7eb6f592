#pragma once

#include "engine/core/Ref.h"
#include "game/core/IZombieDamage.h"

namespace engine {
class Collider;
}

namespace Vexmoor {

// The plain blow of a melee attack, an impact or a damaging particle: one amount for every target,
// a push away from the struck collider.
class HitDamage : public IZombieDamage
{
public:
    float damage = 0.0f;
    float force = 0.0f;
    engine::Ref<engine::Collider> collider; // the collider that was struck
    engine::Ref<Script> aggressor;
    bool isRagdoll = false;

    HitDamage(float damageAmount, float forceAmount, engine::Collider* struck, Script* dealer, bool ragdoll);

    bool IsRagdoll(RagdollBones) const override { return isRagdoll; }
    bool IsBrutality() const override { return false; }
    bool IsCritical() const override { return false; }
    DamageType GetDamageType() const override { return DamageType::Hit; }
    float GetDamage(const IMortal&) const override { return damage; }
    // The world centre of the collider (capsule, sphere or box centre, else its transform's position);
    // zero when the collider is gone.
    engine::Vector3 GetPositon() const override;
    // The horizontal direction from the aggressor to the collider; zero when either is gone.
    engine::Vector3 GetDirection() const override;
    // An impulse of `force` from the collider towards the target; zero direction when the collider is gone
    // or sits at the target's position.
    Force GetForce(const IMortal& target) const override;
    Script* GetAggressor() const override;
};

} // namespace Vexmoor
