/*
 * Gives the engine's type registry the player components, pairing each C++ class with the string
 * it is registered under, in one call that keeps no state of its own.
 */
#include "game/player/PlayerTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/player/AnimatorCallbacks.h"
#include "game/player/CameraController.h"
#include "game/player/CursorController.h"
#include "game/player/InputTouchAreaCollection.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerHandler.h"
#include "game/player/PlayerRadar.h"
#include "game/player/PlayerWeaponCameraAnimation.h"
#include "game/player/TouchInputController.h"
#include "game/player/UITouchArea.h"

namespace Vexmoor {

void RegisterPlayerTypes(engine::TypeRegistry& registry)
{
    // The class and the string are separate arguments, so renaming a class leaves its registered
    // name unchanged.
    registry.RegisterComponent<Player::PlayerHandler>("PlayerHandler");
    registry.RegisterComponent<Player::PlayerRadar>("PlayerRadar");
    registry.RegisterComponent<Player::CursorController>("CursorController");
    // From here on the classes live directly in Vexmoor, not in Player; the registered names carry
    // no namespace in either case.
    registry.RegisterComponent<CameraController>("CameraController");
    registry.RegisterComponent<PlayerCameraAnimation>("PlayerCameraAnimation");
    registry.RegisterComponent<PlayerWeaponCameraAnimation>("PlayerWeaponCameraAnimation");
    registry.RegisterComponent<AnimatorCallbacks>("AnimatorCallbacks");
    registry.RegisterComponent<InputTouchAreaCollection>("InputTouchAreaCollection");
    registry.RegisterComponent<TouchInputController>("TouchInputController");
    registry.RegisterComponent<UITouchArea>("UITouchArea");
}

} // namespace Vexmoor
