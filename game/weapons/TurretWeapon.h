#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

class Turret;

// The carried turret kit. Raised, it shows the turret in the hands (the model's ":weapon" part), levels
// the view and plays its assembly animation, whose progress fills the HUD's power bar; the assembly's
// OnAssembleTurret clip event stands the scene's turret at the model's ":root" point (raised by
// ASSEMBLY_LIFT), hides the carried turret, gives the turret the definition's turretSettings.health and
// puts the kit away. Releasing fire, or a hit on the player, puts the kit away before that without a
// turret. The kit never changes the player's control channels.
//
// Each scene reset (without the base steps) makes the scene's one turret from the current bullet's
// bulletPrefab, inactive, in the scene (the previous scene's turret, if it still exists, goes). A
// definition whose model lacks the ":root" or ":weapon" point fails Initialize, one whose bulletPrefab
// is missing or carries no Turret fails the reset, with an engine::ContentException naming the
// definition and the field.
class TurretWeapon : public Weapon
{
public:
    // How far above the ":root" point the turret stands (world up).
    static constexpr float ASSEMBLY_LIFT = 0.065f;

    TurretWeapon();
    ~TurretWeapon() override;

    void Initialize() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;
    // The base steps, the carried turret shown, the view levelled.
    void Rise() override;
    // Nothing: fire is the release.
    void Shoot() override {}
    // The kit is put away (its weapon-out animation).
    void ReleaseShoot() override;
    // Nothing: the kit holds no trigger, no scope and no control channel to give back.
    void Lower() override {}
    // The assembly clip event (nothing without a turret).
    void OnAssembleTurret();

    // The scene's turret (null before a reset, or once destroyed).
    Turret* TurretInstance() const;
    engine::Transform* TurretPoint() const { return m_turretTransform.get(); }
    engine::Transform* CarriedTurret() const { return m_turretWeapon.get(); }

    // When initialised: the HUD's power bar shows the assembly's progress (the current animation's
    // normalised time).
    void OnFrame() override;

private:
    void ShowCarriedTurret(bool show);

    engine::Ref<Turret> m_turretInstance;
    engine::Ref<engine::Transform> m_turretTransform;
    engine::Ref<engine::Transform> m_turretWeapon;
};

} // namespace Vexmoor::Weapons
