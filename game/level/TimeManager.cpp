/*
 * Polls each frame until the player's HUD can supply level settings with an enabled time limit,
 * then runs a single timer whose callback ends the level.
 */
#include "game/level/TimeManager.h"

#include "engine/runtime/Time.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"

namespace Vexmoor {

using Player::PlayerHandler;

void TimeManager::OnFrame()
{
    if (!m_timer) {
        const PlayerHandler* player = PlayerHandler::Instance();
        const UI::Hud::HudMenu* hud = player != nullptr ? player->Hud() : nullptr;
        const LevelSettings* level = hud != nullptr ? hud->Data().currentLevel.get() : nullptr;
        // The level's own switch decides whether it ends by time.
        if (level != nullptr && level->maxTime.enable) InitializeTimer(level->maxTime.time);
    }
    // A timer made just above is updated in the same frame. m_timer stays set after it runs out,
    // so the limit does not start a second time.
    if (m_timer) m_timer->Update(engine::Time::deltaTime());
}

void TimeManager::InitializeTimer(float duration)
{
    m_timer = std::make_unique<Timer>(duration, false, [this]() { FinishTime(); });
    m_timer->Start();
}

void TimeManager::FinishTime()
{
    GameManager::EndLevel(UI::Hud::GameScoreResult::Completed, FINISH_REASON);
}

} // namespace Vexmoor
