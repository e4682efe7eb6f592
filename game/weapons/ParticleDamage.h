#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/core/IZombieDamage.h"

namespace engine {
class GameObject;
}

namespace Vexmoor::Weapons {

// The blow of one particle of a damaging effect (PlasmaParticleController): one amount for every target,
// never ragdoll, critical or brutal; a push of `force` from the struck object's collider towards the
// target, and a direction from the aggressor to the collider tilted up by forceRotationOffset degrees.
class ParticleDamage final : public IZombieDamage
{
public:
    float damage = 0.0f;
    float force = 0.0f;
    float forceRotationOffset = 0.0f;
    // The collider of the object the particle struck (null when it has none).
    engine::Ref<engine::Collider> collider;
    engine::Ref<Script> aggressor;

    ParticleDamage(float damageAmount, float forceAmount, float rotationOffset,
                   const engine::GameObject& struck, Script* dealer);

    bool IsRagdoll(RagdollBones) const override { return false; }
    bool IsBrutality() const override { return false; }
    bool IsCritical() const override { return false; }
    DamageType GetDamageType() const override { return DamageType::Particle; }
    float GetDamage(const IMortal&) const override { return damage; }
    // An impulse of `force` from the collider towards the target (zero direction without a collider).
    Force GetForce(const IMortal& target) const override;
    // The collider's position; zero without one.
    engine::Vector3 GetPositon() const override;
    // Zero when the collider or the aggressor is missing.
    engine::Vector3 GetDirection() const override;
    Script* GetAggressor() const override { return aggressor.get(); }
};

} // namespace Vexmoor::Weapons
