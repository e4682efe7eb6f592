#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/weapons/IRaycaster.h"

namespace Vexmoor::Weapons {

class Weapon;
struct MeleeWeaponSettings;

// The hit resolver of a melee blow (the rifle bayonet's): one box overlap in front of the attack
// point, against the enemy hit volumes (LayersAndTags MEELE_WEAPON, triggers ignored), through the
// shared collider buffer. The box: the attack point's position moved by hitBoxCenter along its own
// right, up and forward axes, of half extents hitBoxSize, turned as the attack point; with a
// hitBoxClampSize it moves forward and grows along hitBoxDirection as the scene camera looks up or
// down (WeaponUtility).
//
// With breakThrought every attackable in the box is hit; without it, the first attackable in buffer
// order is hit and so is every later one nearer to the attack point than all those before it. Each
// hit is a HitDamage of the resolver's damage and force from the struck collider with the weapon as
// aggressor; with the settings' ragdoll it is instead an explosion-style blow (ExplosionDamage of radius
// hitBoxClampSize centred on the attack point), which knocks characters over away from the attack point.
// OnAttack(hit anything) is raised once at the end of every blow. The recoil angle and the missed-shot list
// are not used.
class MeleeWeaponRaycaster final : public IRaycaster
{
public:
    // `settings` lives in the weapon definition and must outlive the resolver.
    MeleeWeaponRaycaster(Weapon* weapon, engine::Transform* attackPoint, const MeleeWeaponSettings& settings,
                         float damage, float force);

    engine::Event<bool> OnAttack;

    void Raycast(float angle, const engine::Camera* sceneCamera, std::vector<MissedShot>& misseds) override;

private:
    engine::Ref<engine::Transform> m_attackPoint;
    const MeleeWeaponSettings* m_settings;
    engine::Ref<engine::Component> m_weapon;
    float m_damage = 0.0f;
    float m_force = 0.0f;
};

} // namespace Vexmoor::Weapons
