#include "app/vexmoor/StandIns.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/runtime/Time.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/services/RemoteEconomy.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/MenuManager.h"

namespace vexmoor {

using Vexmoor::UI::Hud::GameScoreResult;

namespace {
std::string Now()
{
    return fmt::format("[{:6.2f} s]", engine::Time::time());
}

} // namespace

// ---- HUD ----------------------------------------------------------------------------------------

void ConsoleHud::OpenScore(GameScoreResult result, std::string_view reason)
{
    if (m_ended) return;
    m_ended = true;
    m_result = result;
    m_reason = std::string(reason);
    const float clock = ClockSeconds();
    fmt::print("{} level end: {} ({})\n", Now(),
               result == GameScoreResult::Completed ? "completed" : "failed", reason);
    if (Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance()) manager->KillGameManager();
    CreditAndSave(result, clock);
}

void ConsoleHud::CreditAndSave(GameScoreResult result, float clock)
{
    Vexmoor::LevelSettings* level = Data().currentLevel.get();
    const Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance();
    Vexmoor::Data::PlayerSettings* player = manager != nullptr ? manager->PlayerSettings() : nullptr;
    Vexmoor::ServicesManager* services = Vexmoor::ServicesManager::Instance();
    if (level == nullptr || player == nullptr || services == nullptr) {
        fmt::print("{} the level end credits nothing: no level, player settings or services\n", Now());
        return;
    }
    const bool completed = result == GameScoreResult::Completed;
    const Vexmoor::Data::GameDifficultyStats difficulty = manager->GetDifficultyStats();
    const float completedPoints = static_cast<float>(Vexmoor::RemoteEconomy::GetScoreData().completed);
    const auto [boardMoney, boardExperience] =
        level->scoreboard ? level->scoreboard->GetMoneyAndExperience(*level) : std::pair<int, int>{0, 0};
    const int bonusExperience =
        completed ? static_cast<int>(
                        std::floor(difficulty.experience * (level->experienceMultiplier * completedPoints)))
                  : 0;
    const int bonusMoney =
        completed
            ? static_cast<int>(std::floor(difficulty.money * (level->moneyMultiplier * completedPoints)))
            : 0;
    const int experience = bonusExperience + boardExperience;
    const int money = bonusMoney + boardMoney;
    try {
        player->EarnExperience(experience);
        player->EarnMoney(money);
        if (completed) {
            const auto time =
                std::chrono::duration_cast<Vexmoor::TimeSpan>(std::chrono::duration<double>(clock));
            level->Completed(Vexmoor::Data::GameData::Difficulty(), experience, time);
        } else {
            level->UnCompleted();
        }
    } catch (const std::exception& error) {
        fmt::print("{} the level end's record failed: {}\n", Now(), error.what());
    }
    fmt::print("{} the level end credits {} coins and {} experience ({} and {} of them the completed "
               "level's bonus); the game is saved\n",
               Now(), money, experience, bonusMoney, bonusExperience);
    services->Save();
}

float ConsoleHud::ClockSeconds() const
{
    if (m_clockStart < 0.0) return 0.0f;
    const float ticks = static_cast<float>(std::floor(engine::Time::timeAsDouble() - m_clockStart) + 1.0);
    return m_clockFrom > COUNT_DOWN_MIN ? std::max(m_clockFrom - ticks, 0.0f) : m_clockFrom + ticks;
}

void ConsoleHud::StartClock(float seconds)
{
    m_clockFrom = seconds;
    m_clockStart = engine::Time::timeAsDouble();
}

void ConsoleHud::PostNewObjectiveText(std::string_view id, Vexmoor::LanguageKey*, int maxCounter,
                                      bool animated)
{
    if (!animated) return;
    fmt::print("{} objective '{}'{}\n", Now(), id, maxCounter > 0 ? fmt::format(" (0/{})", maxCounter) : "");
}

void ConsoleHud::SetObjectiveComplete(std::string_view id)
{
    fmt::print("{} objective '{}' complete\n", Now(), id);
}

void ConsoleHud::SetObjectiveCounter(std::string_view id, int value)
{
    if (!id.empty()) fmt::print("{} objective '{}' counter {}\n", Now(), id, value);
}

void ConsoleHud::SetMaxTime(float seconds)
{
    fmt::print("{} clock: {:.0f} s\n", Now(), seconds);
    StartClock(seconds);
}

void ConsoleHud::ForceRenderOption(Vexmoor::UI::Hud::HUDRenderElement option, bool status)
{
    fmt::print("{} HUD element {} {}\n", Now(), engine::EnumName(option), status ? "shown" : "hidden");
}

void ConsoleHud::ClearHud(bool isChangeScene)
{
    const Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance();
    const Vexmoor::SceneSettings* scene = manager != nullptr ? manager->GetCurrentScene() : nullptr;
    fmt::print("{} player placed in {} with health {}{}\n", Now(), scene != nullptr ? scene->name() : "?",
               m_health, isChangeScene ? " (scene change)" : "");
    const Vexmoor::LevelSettings* level = Data().currentLevel.get();
    StartClock(level != nullptr && level->maxTime.enable ? level->maxTime.time : 0.0f);
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    engine::Time::SetTimeScale(1.0f);
    Vexmoor::MenuManager::Pop<Vexmoor::LoadingMenu>();
}

void ConsoleHud::SetPlayerHealth(int health, int shield, int, int)
{
    const bool first = m_health < 0;
    if (health == m_health) return;
    m_health = health;
    if (!first)
        fmt::print("{} player health {}{}\n", Now(), health,
                   shield > 0 ? fmt::format(" shield {}", shield) : "");
}

void ConsoleHud::OnPlayerDied()
{
    fmt::print("{} the player is dead\n", Now());
    // The sample levels offer no revival: the HUD's death screen fails the level.
    Vexmoor::GameManager::EndLevel(GameScoreResult::Faild, DEATH_REASON);
}

} // namespace vexmoor
