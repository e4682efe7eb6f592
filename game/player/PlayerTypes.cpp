#include "game/player/PlayerTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/player/AnimatorCallbacks.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerHandler.h"
#include "game/player/PlayerWeaponCameraAnimation.h"

namespace Vexmoor {

void RegisterPlayerTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<PlayerHandler>("PlayerHandler");
    registry.RegisterComponent<CameraController>("CameraController");
    registry.RegisterComponent<PlayerCameraAnimation>("PlayerCameraAnimation");
    registry.RegisterComponent<PlayerWeaponCameraAnimation>("PlayerWeaponCameraAnimation");
    registry.RegisterComponent<AnimatorCallbacks>("AnimatorCallbacks");
}

} // namespace Vexmoor
