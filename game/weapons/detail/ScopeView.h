#pragma once

namespace Vexmoor {
class CameraController;
}

namespace Vexmoor::Weapons {
struct SightSettings;
}

namespace Vexmoor::Weapons::detail {

// The scoped view of a camera pair: the scene camera (the player's view) and the weapon camera take
// the fields of view; a null pair or camera is skipped.
void SetFieldsOfView(const CameraController* cameras, float sceneFieldOfView, float weaponFieldOfView);
// The player shows the sight's scope mask (nothing without a player).
void ShowScopeMask(const SightSettings& sight);
// The unscoped fields of view: the scene camera returns to the player's CameraFieldOfView (it keeps its
// own without a player) and the weapon camera to `weaponFieldOfView`.
void RestoreFieldsOfView(const CameraController* cameras, float weaponFieldOfView);
// The scoped view is left: the player hides the mask, then RestoreFieldsOfView.
void LeaveScopeView(const CameraController* cameras, float weaponFieldOfView);
// The weapon camera's field of view, or 0 without one.
float WeaponFieldOfView(const CameraController* cameras);

} // namespace Vexmoor::Weapons::detail
