#include "app/vexmoor/HudConsole.h"

#include <fmt/format.h>

#include "app/vexmoor/RunLog.h"
#include "engine/runtime/Time.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"

namespace vexmoor {

using Vexmoor::UI::Hud::GameScoreResult;
using Vexmoor::UI::Hud::HudMenu;

void HudConsole::OnFrame()
{
    const Vexmoor::Player::PlayerHandler* player = Vexmoor::Player::PlayerHandler::Instance();
    HudMenu* held = player != nullptr ? player->Hud() : nullptr;
    if (held != m_hud.get()) Listen(held);
}

void HudConsole::OnDestroyed()
{
    Forget();
    Vexmoor::Script::OnDestroyed();
}

void HudConsole::Listen(HudMenu* hud)
{
    Forget();
    m_hud = hud;
    if (hud == nullptr) return;
    // The HUD of the level of the last end started again (the score screen had replaced the last one):
    // that end is over. Another level's HUD (the next level of the walk) leaves it as it was.
    const Vexmoor::GameManager* director = Vexmoor::GameManager::Instance();
    if (!hud->IsScoreOpened() && director != nullptr && director->CurrentLevel() == m_endLevel.get())
        m_ended = false;
    hud->OnObjectivePosted.Add(this, &HudConsole::OnObjectivePosted);
    hud->OnObjectiveCounter.Add(this, &HudConsole::OnObjectiveCounter);
    hud->OnObjectiveCompleted.Add(this, &HudConsole::OnObjectiveCompleted);
    hud->OnClockStarted.Add(this, &HudConsole::OnClockStarted);
    hud->OnLevelEnd.Add(this, &HudConsole::OnLevelEnd);
}

void HudConsole::Forget()
{
    HudMenu* hud = m_hud.get();
    m_hud = nullptr;
    if (hud == nullptr) return;
    hud->OnObjectivePosted.Remove(this, &HudConsole::OnObjectivePosted);
    hud->OnObjectiveCounter.Remove(this, &HudConsole::OnObjectiveCounter);
    hud->OnObjectiveCompleted.Remove(this, &HudConsole::OnObjectiveCompleted);
    hud->OnClockStarted.Remove(this, &HudConsole::OnClockStarted);
    hud->OnLevelEnd.Remove(this, &HudConsole::OnLevelEnd);
}

void HudConsole::OnObjectivePosted(std::string_view id, int maxCounter, bool animated)
{
    if (!animated) return;
    fmt::print("{} objective '{}'{}\n", Now(), id, maxCounter > 0 ? fmt::format(" (0/{})", maxCounter) : "");
}

void HudConsole::OnObjectiveCounter(std::string_view id, int value)
{
    fmt::print("{} objective '{}' counter {}\n", Now(), id, value);
}

void HudConsole::OnObjectiveCompleted(std::string_view id)
{
    fmt::print("{} objective '{}' complete\n", Now(), id);
}

void HudConsole::OnClockStarted(float seconds)
{
    fmt::print("{} clock: {:.0f} s\n", Now(), seconds);
}

void HudConsole::OnLevelEnd(const HudMenu::LevelEnd& end)
{
    m_ended = true;
    const Vexmoor::GameManager* director = Vexmoor::GameManager::Instance();
    m_endLevel = director != nullptr ? director->CurrentLevel() : nullptr;
    m_end = end;
    m_reason = std::string(end.reason);
    m_end.reason = m_reason;
    fmt::print("{} level end: {} ({})\n", Now(),
               end.result == GameScoreResult::Completed ? "completed" : "failed", end.reason);
    fmt::print("{} the level end credits {} coins and {} experience ({} and {} of them the completed level's "
               "bonus); the game is saved\n",
               Now(), end.rewardMoney, end.rewardExperience, end.resultMoney, end.resultExperience);
}

} // namespace vexmoor
