/*
 * Passes particle hits on the player on as damage, built from the damage, force and aggressor the
 * component holds at that moment.
 */
#include "game/world/ApplyDamageParticleSystem.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/HitDamage.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"

namespace Vexmoor {

void ApplyDamageParticleSystem::OnParticleCollision(engine::GameObject& other)
{
    if (!other.CompareTag(LayersAndTags::Tags::PLAYER)) return;
    IAttackable* attackable = other.GetComponent<IAttackable>();
    // A tagged object without an IAttackable takes no damage.
    if (attackable == nullptr) return;
    attackable->ApplyDamage(
        HitDamage(m_damage, m_force, other.GetComponent<engine::Collider>(), m_aggressor.get(), false));
}

} // namespace Vexmoor
