#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/weapons/MissedShot.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

class MeleeWeaponRaycaster;

// The base of the melee weapons (knife, katana, chainsaw, cat weapon). A press only starts the attack
// animation; the attack clip's event OnMeleeWeaponHit (through the relay) resolves the blow with one box
// overlap in front of the attack point (MeleeWeaponRaycaster on the single variant), so the timing of a
// swing is the timing of its clip. A blow that hits anything plays "Weapons" / the definition's name /
// "Impact".
//
// A swing counts as running (IsAttacking) from the press that starts it until its attack state ends
// (AttackFinished, called by StateMeleeWeaponAttack) or the weapon is put away.
class MeleeWeapon : public Weapon
{
public:
    ~MeleeWeapon() override;

    // The base, then the resolver over the attack point and the definition's meleeSettings (damage and
    // force of that block), its OnAttack bound to AttackCallback, stored as the single variant's resolver.
    // Each kind chooses the attack point first.
    void Initialize() override;
    // The driver (a MeleeWeaponAnimator) fires "Attack"; the swing runs.
    void Shoot() override;
    // AttackCallback(false).
    void ReleaseShoot() override;
    // The impact sound when the blow hit.
    virtual void AttackCallback(bool damaged);
    // The crosshair reacts fully, then the current variant's resolver resolves the blow through the scene
    // camera.
    virtual void OnMeleeWeaponHit();
    // The swing's attack state ended.
    void AttackFinished() { m_isAttacking = false; }
    bool IsAttacking() const { return m_isAttacking; }
    engine::Transform* AttackPoint() const { return attackPoint.get(); }
    MeleeWeaponRaycaster* Raycaster() const { return m_raycaster.get(); }

protected:
    MeleeWeapon();

    void OnDeactivate() override;
    // The first descendant of the weapon whose name contains `part` (case ignored); a model without one
    // is logged as a content error naming the definition's model, and the blows then hit nothing.
    engine::Transform* FindModelPart(std::string_view part) const;

    // The anchor of the hit box.
    engine::Ref<engine::Transform> attackPoint;
    bool m_isAttacking = false;

private:
    std::shared_ptr<MeleeWeaponRaycaster> m_raycaster;
    // A blow reports no missed shots; the resolver's list stays empty.
    std::vector<MissedShot> m_misseds;
};

} // namespace Vexmoor::Weapons
