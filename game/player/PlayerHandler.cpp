#include "game/player/PlayerHandler.h"

#include "engine/scene/Transform.h"
#include "game/ui/HudMenu.h"

namespace Vexmoor {

engine::Routine PlayerHandler::GameStart(int /*health*/, int /*shield*/, bool /*isChangeScene*/,
                                         engine::Vector3 position, engine::Quaternion rotation,
                                         LevelSettings* /*level*/, SceneSettings* /*scene*/)
{
    transform()->SetPositionAndRotation(position, rotation);
    co_return;
}

void PlayerHandler::SetHud(UI::Hud::HudMenu* hud)
{
    m_hud = hud;
}

} // namespace Vexmoor
