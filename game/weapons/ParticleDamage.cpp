/*
 * Works out the push, place and direction of one particle's blow when they are asked for, from the
 * struck object's collider, looked up once in the constructor, and the dealer. HitDamage and
 * DamageUtility do the vector work.
 */
#include "game/weapons/ParticleDamage.h"

#include "engine/scene/GameObject.h"
#include "game/core/DamageUtility.h"
#include "game/core/HitDamage.h"
#include "game/core/IMortal.h"
#include "game/core/Script.h"

namespace Vexmoor::Weapons {

ParticleDamage::ParticleDamage(float damageAmount, float forceAmount, float rotationOffset,
                               const engine::GameObject& struck, Script* dealer)
    : damage(damageAmount), force(forceAmount), forceRotationOffset(rotationOffset),
      collider(struck.GetComponent<engine::Collider>()), aggressor(dealer)
{
}

Force ParticleDamage::GetForce(const IMortal& target) const
{
    // The push of a plain hit on the same collider.
    return HitDamage(damage, force, collider.get(), aggressor.get(), false).GetForce(target);
}

engine::Vector3 ParticleDamage::GetPositon() const
{
    const engine::Collider* struck = collider.get();
    // A struck object without a collider yields the zero vector, which a caller cannot tell from a
    // hit at the world origin.
    return struck != nullptr ? struck->transform()->position() : engine::Vector3::zero();
}

engine::Vector3 ParticleDamage::GetDirection() const
{
    return DamageUtility::CalculateDamageDirection(collider.get(), aggressor.get(), forceRotationOffset);
}

} // namespace Vexmoor::Weapons
