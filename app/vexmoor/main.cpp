// vexmoor: runs the game headless on the sample content. Until the menus exist it starts a sample
// level directly and plays it by a scripted driver over the engine's input, printing the level's
// events, and ends with the level's result and score.

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/vexmoor/Launcher.h"
#include "app/vexmoor/Session.h"
#include "app/vexmoor/StandIns.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/HeapPages.h"
#include "engine/core/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"

namespace {

// A run without a frame count stops at the level's end, or after this many frames.
constexpr int MAX_FRAMES = 60 * 60 * 10;

// A rich text without its markup tags.
std::string PlainText(const std::string& text)
{
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        if (!inTag) plain.push_back(c);
        if (c == '>') inTag = false;
    }
    return plain;
}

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

} // namespace

int main(int argc, char** argv)
{
    // The crowd's objects on large pages, before the heap fills.
    engine::UseLargeHeapPages();
    using Vexmoor::Launcher;
    std::variant<Vexmoor::LaunchOptions, Launcher::Stop> parsed = Launcher::ParseArguments(argc, argv);
    if (const auto* stop = std::get_if<Launcher::Stop>(&parsed)) {
        if (stop->status == 0)
            fmt::print("{}", stop->message);
        else
            fmt::print(stderr, "vexmoor: {}\n", stop->message);
        return stop->status;
    }
    const Vexmoor::LaunchOptions& options = std::get<Vexmoor::LaunchOptions>(parsed);
    if (std::optional<std::string> problem = Launcher::PrepareFolders(options)) {
        fmt::print(stderr, "vexmoor: {}\n", *problem);
        return Launcher::EXIT_USAGE;
    }

    engine::RuntimeSettings settings;
    settings.seed = options.seed;
    settings.dataFolder = options.dataFolder;
    settings.contentFolder = options.contentFolder;
    settings.logToFiles = true;
    engine::Runtime runtime(settings);
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock* manual = clock.get();
    runtime.SetClock(std::move(clock));

    // The content: project settings, then the first scene, built before the first frame; then the
    // session's persistent objects and the level.
    vexmoor::Session session;
    Vexmoor::LevelSettings* level = nullptr;
    try {
        Launcher::Boot(runtime, options);
        engine::ContentSystem& content = runtime.Get<engine::ContentSystem>();
        engine::Scene scene = engine::SceneManager::GetActiveScene();
        fmt::print("vexmoor: content {}: {} scenes listed; loaded scene '{}' ({}) with {} objects\n",
                   content.assets().root().string(), content.project().scenes.size(), scene.name(),
                   scene.path(), runtime.world().objectCount());
        session.Create(runtime, *manual, options.frameRate);
        level = engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(options.level);
    } catch (const engine::ContentException& error) {
        fmt::print(stderr, "vexmoor: {}\n", Launcher::Describe(error, options.contentFolder));
        return Launcher::EXIT_CONTENT;
    } catch (const std::exception& error) {
        fmt::print(stderr, "vexmoor: the game did not start: {}\n", error.what());
        return Launcher::EXIT_CONTENT;
    }
    if (!vexmoor::Session::SetSampleDefaults(runtime, *manual, options.frameRate))
        fmt::print(
            "vexmoor: the remote-configuration defaults were not set; rewards and enemy health are 0\n");

    fmt::print("vexmoor: level {} ({}), {} steps, played by the scripted driver\n", level->name(), level->id,
               level->actions.size());
    vexmoor::Session::BuyLevelWeapons(*level);
    session.manager->StartLevel(level);
    // Without a frame count the run lasts until the level has ended, at most MAX_FRAMES frames.
    Vexmoor::LaunchOptions run = options;
    if (run.frames == 0) run.frames = MAX_FRAMES;
    const bool untilEnd = options.frames == 0;
    const auto framesBefore = runtime.time().frameCount;
    const int counted =
        Launcher::RunFrames(runtime, *manual, run, [&] { return untilEnd && session.LevelEnded(); });
    if (!session.LevelEnded()) {
        session.manager->KillGameManager();
        fmt::print("vexmoor: stopped after {} frames, before the level ended\n", counted);
    }
    if (!session.manager->LevelError().empty())
        fmt::print("vexmoor: content error: {}\n", session.manager->LevelError());
    fmt::print("vexmoor: the player ends with health {:.0f}\n", std::max(session.player->Health(), 0.0f));
    PrintScore(*level);

    const engine::TimeState& time = runtime.time();
    fmt::print(
        "vexmoor: {} frames ({} in the background), {:.2f} s of game time, {} objects, seed {}, data {}\n",
        time.frameCount, counted - static_cast<int>(time.frameCount - framesBefore), time.time,
        runtime.world().objectCount(), options.seed, runtime.dataFolder().string());
    return 0;
}
