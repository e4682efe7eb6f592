#include "game/player/PlayerHandler.h"

#include "engine/scene/Transform.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/ui/HudMenu.h"

namespace Vexmoor {

void PlayerHandler::OnCreate()
{
    Singleton<PlayerHandler>::OnCreate();
    m_crosshairTimer.autoReset = false;
}

bool PlayerHandler::IsUnlimitedAmmo() const
{
    if (m_isUnlimitedAmmo) return true;
    const GameManager* director = GameManager::Instance();
    const LevelSettings* level = director != nullptr ? director->CurrentLevel() : nullptr;
    return level != nullptr && level->unlimitedAmmo;
}

void PlayerHandler::SetCrosshairNormalizedTime(float value)
{
    m_crosshairTimer.SetNormalizedTime(value);
    m_crosshairTimer.UnPause();
}

void PlayerHandler::ChangeWeapon(bool /*enableSwapSound*/) {}

void PlayerHandler::RestorePrevWeapon() {}

void PlayerHandler::DisableScopeMask() {}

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
