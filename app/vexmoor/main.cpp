// vexmoor: runs the game headless on the sample content.

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/vexmoor/Launcher.h"
#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv)
{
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

    // The content: project settings, then the first scene, built before the first frame.
    try {
        Launcher::Boot(runtime, options);
        engine::ContentSystem& content = runtime.Get<engine::ContentSystem>();
        engine::Scene scene = engine::SceneManager::GetActiveScene();
        fmt::print("vexmoor: content {}: {} scenes listed; loaded scene '{}' ({}) with {} objects\n",
                   content.assets().root().string(), content.project().scenes.size(), scene.name(),
                   scene.path(), runtime.world().objectCount());
    } catch (const engine::ContentException& error) {
        fmt::print(stderr, "vexmoor: {}\n", Launcher::Describe(error, options.contentFolder));
        return Launcher::EXIT_CONTENT;
    } catch (const std::exception& error) {
        fmt::print(stderr, "vexmoor: the game did not start: {}\n", error.what());
        return Launcher::EXIT_CONTENT;
    }

    const int counted = Launcher::RunFrames(runtime, *manual, options);

    const engine::TimeState& time = runtime.time();
    fmt::print(
        "vexmoor: {} frames ({} in the background), {:.2f} s of game time, {} objects, seed {}, data {}\n",
        time.frameCount, counted - time.frameCount, time.time, runtime.world().objectCount(), options.seed,
        runtime.dataFolder().string());
    return 0;
}
