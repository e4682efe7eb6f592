/*
 * Switches one weapon model variant on or off as a unit, tolerating a variant that lacks some of
 * its parts.
 */
#include "game/weapons/InnerWeapon.h"

#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons {

void InnerWeapon::SetActive(bool active)
{
    if (cameraController) cameraController->gameObject()->SetActive(active);
    if (model) model->SetActive(active);
    if (animation) animation->gameObject()->SetActive(active);
}

} // namespace Vexmoor::Weapons
