/*
 * Answers where a blow landed, which way it travels and how it pushes, from the struck collider
 * and the aggressor. Both are held as references and read again on each question, so the answers
 * follow objects that have moved since the hit.
 */
#include "game/core/HitDamage.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/core/DamageUtility.h"
#include "game/core/IMortal.h"
#include "game/core/Script.h"

namespace Vexmoor {

HitDamage::HitDamage(float damageAmount, float forceAmount, engine::Collider* struck, Script* dealer,
                     bool ragdoll)
    : damage(damageAmount), force(forceAmount), collider(struck), aggressor(dealer), isRagdoll(ragdoll)
{
}

engine::Vector3 HitDamage::GetPositon() const
{
    const engine::Collider* struck = collider.get();
    if (struck == nullptr) return engine::Vector3::zero();
    const engine::Transform& transform = *struck->transform();
    // The centre is in the collider's local space: (0, 1, 0) under an unrotated, unscaled
    // transform at (5, 0, 2) gives (5, 1, 2).
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(struck))
        return transform.TransformPoint(capsule->center());
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(struck))
        return transform.TransformPoint(sphere->center());
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(struck))
        return transform.TransformPoint(box->center());
    return transform.position();
}

engine::Vector3 HitDamage::GetDirection() const
{
    return DamageUtility::CalculateDamageDirection(collider.get(), aggressor.get(), 0.0f);
}

Force HitDamage::GetForce(const IMortal& target) const
{
    const engine::Collider* struck = collider.get();
    // The difference is not normalised here: a target at (4, 0, 0) and a collider at (1, 0, 0)
    // give (3, 0, 0).
    const engine::Vector3 direction = struck == nullptr
                                          ? engine::Vector3::zero()
                                          : target.transform()->position() - struck->transform()->position();
    return Force(force, direction, engine::ForceMode::Impulse, false);
}

Script* HitDamage::GetAggressor() const
{
    return aggressor.get();
}

} // namespace Vexmoor
