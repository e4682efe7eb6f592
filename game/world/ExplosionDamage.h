#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/IZombieDamage.h"

namespace engine {
class Collider;
}

namespace Vexmoor {

// The blow an explosion deals to one collider found in its sphere: the full damage whatever the distance
// (no fall-off), never critical or brutal, a ragdoll throw for every bone when it pushes at all, and an
// impulse at the centre away from it with a slight lift (FORCE_ROTATION). A value that lives for the call
// of ApplyDamage; the melee weapons that knock targets down build one too.
class ExplosionDamage final : public IZombieDamage
{
public:
    // A force above this throws the character into its ragdoll.
    static constexpr float RAGDOLL_FORCE = 0.000001f;
    // The lift angle (whole degrees about the world X axis) is drawn from this range, upper end excluded.
    static constexpr int MIN_LIFT_ANGLE = -50;
    static constexpr int MAX_LIFT_ANGLE = 50;

    float damage = 0.0f;
    float force = 0.0f;
    float radius = 0.0f;
    engine::Vector3 position; // the explosion's centre
    engine::Ref<engine::Collider> collider;
    engine::Ref<Script> aggressor;

    ExplosionDamage(float damageAmount, float forceAmount, float explosionRadius,
                    const engine::Vector3& centre, engine::Collider* found, Script* source);

    // World up turned about the world X axis by a whole-number angle of -50 to 49 degrees, normalised:
    // drawn once per run, the first time an explosion pushes.
    static const engine::Vector3& FORCE_ROTATION();

    DamageType GetDamageType() const override { return DamageType::Explosion; }
    float GetDamage(const IMortal&) const override { return damage; }
    bool IsRagdoll(RagdollBones) const override { return force > RAGDOLL_FORCE; }
    bool IsBrutality() const override { return false; }
    bool IsCritical() const override { return false; }
    // The world position of the found collider's transform (zero once it is gone).
    engine::Vector3 GetPositon() const override;
    // The aggressor's backward axis when it sits at the centre, else the horizontal direction from the
    // centre towards it; zero without an aggressor.
    engine::Vector3 GetDirection() const override;
    // A Position push of `force`, impulse mode, at the centre, along normalise(normalise(the target's
    // position - the centre) + FORCE_ROTATION).
    Force GetForce(const IMortal& target) const override;
    Script* GetAggressor() const override { return aggressor.get(); }
};

} // namespace Vexmoor
