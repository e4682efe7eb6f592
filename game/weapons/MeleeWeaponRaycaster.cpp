/*
 * Resolves a melee blow in a single call: it places a box from the settings and the attack point,
 * adjusts it to the camera, collects the colliders inside and damages those that are attackable.
 * The settings decide whether distance filters the targets and which kind of damage they receive.
 * OnAttack is raised on each path out, so the listener also hears of misses.
 */
#include "game/weapons/MeleeWeaponRaycaster.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/FPhysics.h"
#include "game/core/HitDamage.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/weapons/MeleeWeaponSettings.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponUtility.h"
#include "game/world/ExplosionDamage.h"

namespace Vexmoor::Weapons {

MeleeWeaponRaycaster::MeleeWeaponRaycaster(Weapon* weapon, engine::Transform* attackPoint,
                                           const MeleeWeaponSettings& settings, float damage, float force)
    : m_attackPoint(attackPoint), m_settings(&settings), m_weapon(weapon), m_damage(damage), m_force(force)
{
}

void MeleeWeaponRaycaster::Raycast(float /*angle*/, const engine::Camera* sceneCamera,
                                   std::vector<MissedShot>& /*misseds*/)
{
    const engine::Transform* attackPoint = m_attackPoint.get();
    if (attackPoint == nullptr) {
        // With no attack point the blow still reports a miss instead of ending silently.
        OnAttack.Invoke(false);
        return;
    }
    engine::Vector3 forward;
    engine::Quaternion rotation;
    engine::Vector3 position;
    // Also fills forward, rotation and position, which the camera adjustment, the overlap and the
    // distance test below rely on.
    engine::Vector3 center =
        WeaponUtility::CalculateMeleeColliderPosition(*m_settings, *attackPoint, forward, rotation, position);
    engine::Vector3 size = m_settings->hitBoxSize;
    // Without a camera the box keeps its unadjusted centre and size.
    if (sceneCamera != nullptr)
        WeaponUtility::CalculeMeleeCollider(*m_settings, *sceneCamera->transform(), forward, center, size);

    auto* aggressor = dynamic_cast<Script*>(m_weapon.get());
    const int count = FPhysics::OverlapBox(center, size, rotation, LayersAndTags::Mask::MEELE_WEAPON);
    float nearest = std::numeric_limits<float>::infinity();
    bool hit = false;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = FPhysics::Get(i);
        IAttackable* attackable = collider != nullptr ? collider->GetComponent<IAttackable>() : nullptr;
        // Colliders without an IAttackable neither take damage nor count as a hit.
        if (attackable == nullptr) continue;
        if (!m_settings->breakThrought) {
            const float distance = (collider->transform()->position() - position).sqrMagnitude();
            // Squared distances order the same way as real ones. For 9, 4 and 6 in buffer order,
            // the first two are struck and the third is skipped, since 6 is not below 4; an equal
            // distance is skipped too.
            if (!(distance < nearest)) continue;
            nearest = distance;
        }
        if (m_settings->ragdoll)
            attackable->ApplyDamage(ExplosionDamage(m_damage, m_force, m_settings->hitBoxClampSize, position,
                                                    collider, aggressor));
        else
            attackable->ApplyDamage(HitDamage(m_damage, m_force, collider, aggressor, false));
        hit = true;
    }
    OnAttack.Invoke(hit);
}

} // namespace Vexmoor::Weapons
