#include "app/vexmoor/App.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "app/vexmoor/HudConsole.h"
#include "app/vexmoor/MenuDriver.h"
#include "app/vexmoor/RunLog.h"
#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/menus/MenuManager.h"

namespace vexmoor {

namespace {

void PrintScore(const Vexmoor::LevelSettings& level)
{
    const Vexmoor::Scoreboard* board = level.scoreboard.get();
    if (board == nullptr) return;
    const Vexmoor::Scoreboard::Stats& stats = board->stats();
    fmt::print("vexmoor: score of {}: {} kills, {} headshots, {} of {} shots hit, {:.1f} s played\n",
               level.name(), stats.kills, stats.headshots, stats.succesfulshots, stats.shots, stats.time);
    for (const Vexmoor::Scoreboard::Score& row : board->GetScores(level))
        fmt::print("vexmoor:   {:<16} {:<10} {}\n", row.info ? row.info->name() : std::string("?"),
                   PlainText(row.points), row.experience);
    const auto [money, experience] = board->GetMoneyAndExperience(level);
    fmt::print("vexmoor:   coins {} and experience {} from the score rows\n", money, experience);
}

// The scene of the menu on top of the stack, or "none".
std::string FrontScreen()
{
    const Vexmoor::MenuManager* menus = Vexmoor::MenuManager::Instance();
    const Vexmoor::IMenu* top = menus != nullptr ? menus->Top() : nullptr;
    return top != nullptr ? top->gameObject()->scene().name() : std::string("none");
}

} // namespace

std::string App::Summary() const
{
    const Vexmoor::Data::GameData* game = m_session.game;
    if (game == nullptr) return "no game";
    std::string text;
    if (!m_session.Started()) {
        text = "no level played";
    } else {
        const Vexmoor::LevelSettings& level = *m_session.level;
        const HudConsole* hud = m_session.Hud();
        const bool ended = hud != nullptr && hud->Ended();
        text = fmt::format("{} {}", level.name(),
                           !ended                                                          ? "not ended"
                           : hud->Result() == Vexmoor::UI::Hud::GameScoreResult::Completed ? "completed"
                                                                                           : "failed");
        const Vexmoor::Data::DifficultyData* record = nullptr;
        if (m_session.game->GetLevel(level.id).TryGetDifficulty(Vexmoor::Data::GameData::Difficulty(),
                                                                record))
            text += fmt::format(", best score {}", record->GetBestScore().first);
    }
    if (const MenuDriver* driver = m_session.driver) {
        if (const std::optional<MenuDriver::Purchase>& bought = driver->StorePurchase())
            text += fmt::format("; bought {} for {} coins", bought->item,
                                bought->coinsBefore - bought->coinsAfter);
        if (driver->LeftByPause())
            text += fmt::format("; {} left by the pause menu", m_session.nextLevel->name());
        else if (driver->NextStarted())
            text += fmt::format("; {} not left", m_session.nextLevel->name());
        if (driver->QuitTapped()) text += "; the game quit";
    }
    return text + fmt::format("; {} coins, rank {}", game->Player().Money(), game->Player().Level());
}

App::App(Vexmoor::LaunchOptions options) : m_options(std::move(options)) {}

App::~App() = default;

int App::Run()
{
    if (m_options.checkContent) return Vexmoor::Launcher::CheckContent(m_options);
    if (std::optional<int> stopped = Start()) return *stopped;
    Play();
    return End();
}

std::optional<int> App::Start()
{
    using Vexmoor::Launcher;
    if (std::optional<std::string> problem = Launcher::PrepareFolders(m_options)) {
        fmt::print(stderr, "vexmoor: {}\n", *problem);
        return Launcher::EXIT_USAGE;
    }
    engine::RuntimeSettings settings;
    settings.seed = m_options.seed;
    settings.dataFolder = m_options.dataFolder;
    settings.contentFolder = m_options.contentFolder;
    settings.logToFiles = true;
    m_runtime = std::make_unique<engine::Runtime>(settings);
    auto clock = std::make_unique<engine::ManualClock>();
    m_clock = clock.get();
    m_runtime->SetClock(std::move(clock));
    if (std::optional<std::string> warning = Launcher::CheckDataFolderWrites(m_runtime->dataFolder()))
        fmt::print(stderr, "vexmoor: {}\n", *warning);

    // The content: project settings, then the first scene with its persistent objects, built before
    // the first frame; then the session on them.
    try {
        Launcher::Boot(*m_runtime, m_options);
        engine::ContentSystem& content = m_runtime->Get<engine::ContentSystem>();
        engine::Scene scene = engine::SceneManager::GetActiveScene();
        fmt::print("vexmoor: content {}: {} scenes listed; loaded scene '{}' ({}) with {} objects\n",
                   content.assets().root().string(), content.project().scenes.size(), scene.name(),
                   scene.path(), m_runtime->world().objectCount());
        m_session.Create(*m_runtime, m_options.level, m_options.nextLevel, m_options.autoplay);
    } catch (const engine::ContentException& error) {
        fmt::print(stderr, "vexmoor: {}\n", Launcher::Describe(error, m_options.contentFolder));
        return Launcher::EXIT_CONTENT;
    } catch (const std::exception& error) {
        fmt::print(stderr, "vexmoor: the game did not start: {}\n", error.what());
        return Launcher::EXIT_CONTENT;
    }
    return std::nullopt;
}

int App::Play()
{
    Vexmoor::LaunchOptions run = m_options;
    const bool untilEnd = run.frames == 0;
    if (untilEnd) run.frames = Vexmoor::Launcher::MAX_FRAMES;
    m_counted = Vexmoor::Launcher::RunFrames(*m_runtime, *m_clock, run, [this, untilEnd] {
        return m_session.Finished() && (untilEnd || !m_session.ContentError().empty());
    });
    return m_counted;
}

int App::End()
{
    if (!m_options.autoplay)
        fmt::print("vexmoor: no driver: stopped after {} frames {}, the screen in front: {}\n", m_counted,
                   m_runtime->quitRequested() ? "at the game's quit" : "at the frame limit", FrontScreen());
    else if (!m_session.Started())
        fmt::print("vexmoor: stopped after {} frames, before the level started\n", m_counted);
    else if (m_session.manager->IsLevelRunning()) {
        // The first level before its end, or the next one before the driver left it.
        const Vexmoor::LevelSettings* running = m_session.manager->CurrentLevel();
        m_session.manager->KillGameManager();
        fmt::print("vexmoor: stopped after {} frames, before {} ended\n", m_counted,
                   running != nullptr ? running->name() : std::string("the level"));
    }
    if (const Vexmoor::Player::PlayerHandler* player = m_session.Started() ? m_session.Player() : nullptr)
        fmt::print("vexmoor: the player ends with health {:.0f}\n", std::max(player->Health(), 0.0f));
    if (m_session.Started()) PrintScore(*m_session.level);

    const engine::TimeState& time = m_runtime->time();
    fmt::print(
        "vexmoor: {} frames ({} in the background), {:.2f} s of game time, {} objects, seed {}, data {}\n",
        m_counted, m_counted - static_cast<int>(time.frameCount), time.time, m_runtime->world().objectCount(),
        m_options.seed, m_runtime->dataFolder().string());

    fmt::print("vexmoor: summary: {}; {} frames, {:.2f} s of game time\n", Summary(), m_counted, time.time);

    const std::string error = m_session.ContentError();
    if (error.empty()) return 0;
    if (!m_session.BootError().empty()) {
        fmt::print(stderr, "vexmoor: the boot stopped: {}\n", error);
        return Vexmoor::Launcher::EXIT_CONTENT;
    }
    // The director's error names the level by its content path: the app names it by its full path, as
    // it does every content error.
    const std::string level =
        std::filesystem::absolute(m_options.contentFolder / m_options.level).lexically_normal().string();
    std::string text = error;
    if (const std::size_t at = text.find(m_options.level); at != std::string::npos)
        text.replace(at, m_options.level.size(), level);
    else
        text = fmt::format("level {}: {}", level, text);
    fmt::print(stderr, "vexmoor: {}\n", text);
    return Vexmoor::Launcher::EXIT_CONTENT;
}

} // namespace vexmoor
