#include "game/player/PlayerHandler.h"

#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"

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

} // namespace Vexmoor
